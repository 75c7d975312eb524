#pragma once

#include <QString>

#include <stdexcept>

namespace velmora {

// A failed export: unknown model, unwritable file, a cell the workbook cannot hold.
class ExportError : public std::runtime_error {
public:
    explicit ExportError(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

} // namespace velmora
