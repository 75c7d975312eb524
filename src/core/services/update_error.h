#pragma once

#include <QString>

#include <stdexcept>

namespace velmora {

// A failure of the update check, download or installation, with its French text.
class UpdateError : public std::runtime_error {
public:
    explicit UpdateError(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }

    const QString& message() const { return m_message; }

private:
    QString m_message;
};

} // namespace velmora
