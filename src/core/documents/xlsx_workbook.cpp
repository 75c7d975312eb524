/*
 * Writes a one-sheet Excel workbook through libxlsxwriter and turns every library error code into
 * an ExportError. The constructor opens the workbook in constant-memory mode, puts its temporary
 * files under the application's temp directory and prepares the header format. writeHeader and
 * writeRow each fill the current row and then move m_row on. close writes the file and leaves the
 * pointer null, so the destructor does not free the workbook a second time.
 */
#include "documents/xlsx_workbook.h"

#include "documents/export_error.h"
#include "documents/export_service.h"
#include "util/paths.h"

#include <QFile>

#include <xlsxwriter.h>

namespace velmora {

namespace {
QString reason(lxw_error error) { return QString::fromUtf8(lxw_strerror(error)); }
} // namespace

XlsxWorkbook::XlsxWorkbook(const QString& path)
    : m_path(QFile::encodeName(path))
    , m_tmpDir(QFile::encodeName(Paths::tempDir()))
{
    lxw_workbook_options options {};
    // In constant-memory mode rows can only be written in order: once a later row is started, an
    // earlier one cannot be reached again.
    options.constant_memory = LXW_TRUE;
    options.tmpdir = m_tmpDir.data();
    m_workbook = workbook_new_opt(m_path.constData(), &options);
    if (!m_workbook)
        throw ExportError(QStringLiteral("impossible de créer le classeur"));
    // A null name lets the library choose the sheet's default name.
    m_sheet = workbook_add_worksheet(m_workbook, nullptr);
    m_headerFormat = workbook_add_format(m_workbook);
    if (!m_sheet || !m_headerFormat) {
        // The workbook is freed here because the destructor does not run when a constructor
        // throws.
        lxw_workbook_free(m_workbook);
        throw ExportError(QStringLiteral("impossible de créer la feuille"));
    }
    format_set_bold(m_headerFormat);
    format_set_align(m_headerFormat, LXW_ALIGN_CENTER);
    format_set_bg_color(m_headerFormat, 0xE8F5E8);
}

XlsxWorkbook::~XlsxWorkbook()
{
    if (m_workbook)
        lxw_workbook_free(m_workbook);
}

void XlsxWorkbook::check(int error, int column) const
{
    if (error == LXW_NO_ERROR)
        return;
    // Only this error names its cell. The 0-based row and column are shown 1-based, as Excel
    // counts them: row 0, column 2 reads "ligne 1, colonne 3".
    if (error == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED)
        throw ExportError(
            QStringLiteral("texte trop long pour une cellule Excel (ligne %1, colonne %2)").arg(m_row + 1).arg(column + 1));
    throw ExportError(reason(static_cast<lxw_error>(error)));
}

void XlsxWorkbook::writeHeader(const QStringList& names)
{
    for (int c = 0; c < names.size(); ++c)
        check(
            worksheet_write_string(m_sheet, m_row, static_cast<lxw_col_t>(c), names[c].toUtf8().constData(), m_headerFormat), c);
    ++m_row;
}

void XlsxWorkbook::writeRow(const QVariantList& values)
{
    for (int c = 0; c < values.size(); ++c) {
        const QString text = ExportService::cellText(values[c]);
        // An empty text is not written, so the cell stays blank, but the row still moves on.
        if (text.isEmpty())
            continue;
        check(worksheet_write_string(m_sheet, m_row, static_cast<lxw_col_t>(c), text.toUtf8().constData(), nullptr), c);
    }
    ++m_row;
}

void XlsxWorkbook::close()
{
    lxw_workbook* workbook = m_workbook;
    // The member is cleared before the call, so the destructor skips the free even when close
    // throws.
    m_workbook = nullptr; // workbook_close frees it whatever the outcome
    const lxw_error error = workbook_close(workbook);
    if (error != LXW_NO_ERROR)
        throw ExportError(reason(error));
}

} // namespace velmora
