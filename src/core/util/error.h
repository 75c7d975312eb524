#pragma once

#include <QString>

#include <exception>
#include <stdexcept>

namespace velmora {

// The base of this program's failures: the message a person reads (French, or the engine's own
// text where that is what is shown) and, apart, the technical detail that only the log needs
// (an engine's code, the driver's text). what() is the message in UTF-8.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message, const QString& detail = {})
        : std::runtime_error(message.toStdString())
        , m_message(message)
        , m_detail(detail)
    {
    }
    const QString& message() const { return m_message; }
    const QString& detail() const { return m_detail; }

private:
    QString m_message;
    QString m_detail;
};

// The text to show for any failure: an Error's message, what() read as UTF-8 otherwise.
QString errorMessage(const std::exception& error);

} // namespace velmora
