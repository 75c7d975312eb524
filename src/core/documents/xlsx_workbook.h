#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace velmora {

// A workbook with the one sheet "Sheet1", written row after row in libxlsxwriter's
// constant-memory mode (each row goes to a temporary file as soon as the next one starts).
// Nothing is written at the path before close(); a workbook destroyed unclosed is dropped.
class XlsxWorkbook {
public:
    explicit XlsxWorkbook(const QString& path); // throws ExportError
    ~XlsxWorkbook();
    XlsxWorkbook(const XlsxWorkbook&) = delete;
    XlsxWorkbook& operator=(const XlsxWorkbook&) = delete;

    // Bold, centred names on #E8F5E8.
    void writeHeader(const QStringList& names);
    // One text cell per value (null and empty texts leave the cell empty).
    void writeRow(const QVariantList& values);
    void close(); // throws ExportError

private:
    void check(int error, int column) const;

    QByteArray m_path;
    QByteArray m_tmpDir;
    lxw_workbook* m_workbook = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    lxw_format* m_headerFormat = nullptr;
    unsigned m_row = 0;
};

} // namespace velmora
