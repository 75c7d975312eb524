/*
 * Connects document printing to Qt's print preview and saves sale receipts. print() opens a modal
 * preview whose page layout is fixed to the document's own, and adds a save-as-PDF action to the
 * preview's toolbar. printTicket either sends a receipt straight to the configured printer or
 * writes it as a PDF under the documents folder. Its work runs inside run(), which turns any
 * std::exception into a log entry and a red toast.
 */
#include "ui/documents/print_service.h"

#include "documents/print_module.h"
#include "ui/components/toast.h"
#include "util/error.h"
#include "util/log.h"
#include "util/paths.h"
#include "util/service_error.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QToolBar>
#include <QUrl>

namespace velmora::ui {

namespace {

// Writes bytes to a file chosen by the user; false (after telling the user) when it fails.
bool savePdf(QWidget* parent, const QString& suggestedName, const QByteArray& bytes)
{
    // An empty path means the dialog was cancelled, and the function returns false without any
    // message.
    QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("Enregistrer en PDF"),
        Paths::documentsDir() + QLatin1Char('/') + suggestedName, QStringLiteral("Documents PDF (*.pdf)"));
    if (path.isEmpty())
        return false;
    // Adds the extension when it is missing: "recu" becomes "recu.pdf", while "RECU.PDF" is kept
    // as it is.
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    QSaveFile file(path);
    // QSaveFile replaces the target only on commit(), so a failed or short write leaves any
    // existing file untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        QMessageBox::warning(parent, QStringLiteral("Enregistrer en PDF"),
            QStringLiteral("Erreur lors de l'enregistrement: %1").arg(file.errorString()));
        return false;
    }
    return true;
}

void imposePage(QPrinter& printer, const documents::Document& document)
{
    // Full-page mode makes the document's page layout, margins included, govern the whole sheet.
    printer.setFullPage(true);
    printer.setPageLayout(document.pageLayout());
}

} // namespace

void PrintService::install()
{
    // The handler passes no parent, so the preview is parented to the active window.
    PrintModule::setPrintHandler([](const documents::Document& document) { print(document); });
}

void PrintService::print(const documents::Document& document, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    imposePage(printer, document);
    printer.setDocName(document.title());
    printer.setCreator(QStringLiteral("Velmora"));

    QPrintPreviewDialog dialog(&printer, parent ? parent : QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("printPreviewDialog"));
    dialog.setWindowTitle(QStringLiteral("Aperçu avant impression - %1").arg(document.title()));
    // The lambda holds the document by reference. This is valid because exec() below keeps the
    // dialog inside this call.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&document](QPrinter* target) {
        // the page is always the document's, whatever format or orientation was chosen since
        imposePage(*target, document);
        document.paint(*target);
    });
    // nothing to choose about the page in the preview
    for (QAction* action : dialog.findChildren<QAction*>()) {
        const QString text = action->text();
        // Matches the preview's actions by their translated text, so it works with whichever
        // translation of QPrintPreviewDialog is loaded.
        for (const char* locked : { "Portrait", "Landscape", "Page setup" })
            if (text == QCoreApplication::translate("QPrintPreviewDialog", locked))
                action->setEnabled(false);
    }

    // When the preview has no toolbar, no PDF action is added.
    if (auto* toolbar = dialog.findChild<QToolBar*>()) {
        auto* save = new QAction(QStringLiteral("Enregistrer en PDF"), &dialog);
        save->setObjectName(QStringLiteral("savePdfAction"));
        save->setToolTip(QStringLiteral("Enregistrer le document en PDF"));
        toolbar->addSeparator();
        toolbar->addAction(save);
        QObject::connect(save, &QAction::triggered, &dialog, [&] { savePdf(&dialog, document.fileName(), document.toPdf()); });
    }
    dialog.resize(900, 1000);
    dialog.exec();
}

QString PrintService::printTicket(QWidget* anchor, qint64 venteId)
{
    const documents::TicketSettings settings = documents::TicketSettings::load();
    QString saved;
    bool printerMissing = false;
    const bool done = run(anchor, [&] {
        const documents::Document ticket = PrintModule::ticket(venteId, settings.largeurMm);
        // With no receipt printer configured, the code goes straight to the PDF branch.
        if (!settings.imprimante.isEmpty()) {
            const QPrinterInfo info = QPrinterInfo::printerInfo(settings.imprimante);
            if (!info.isNull()) {
                QPrinter printer(info, QPrinter::HighResolution);
                imposePage(printer, ticket);
                printer.setDocName(ticket.title());
                printer.setCreator(QStringLiteral("Velmora"));
                ticket.paint(printer);
                Toast::success(anchor, QStringLiteral("Ticket envoyé à l'imprimante %1").arg(settings.imprimante));
                // The printed path returns without setting saved, so printTicket returns an empty
                // string.
                return;
            }
            // Records the missing printer so that the PDF toast below is an orange warning rather
            // than a success.
            printerMissing = true;
            Log::warning(QStringLiteral("PrintService"),
                QStringLiteral("Imprimante de tickets introuvable: %1, ticket enregistré en PDF").arg(settings.imprimante));
        }
        const QString folder = Paths::documentsDir() + QStringLiteral("/Tickets");
        // A throw here or below is caught by run(), which shows the error; printTicket then
        // returns an empty string.
        if (!QDir().mkpath(folder))
            throw std::runtime_error(QStringLiteral("impossible de créer le dossier %1").arg(folder).toStdString());
        // The file name comes from the ticket, so a reprint of the same sale overwrites the
        // earlier PDF.
        const QString path = folder + QLatin1Char('/') + ticket.fileName();
        const QByteArray bytes = ticket.toPdf();
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            throw std::runtime_error(file.errorString().toStdString());
        saved = path;
        const QString where = QDir::toNativeSeparators(path);
        Toast* toast = printerMissing
            ? Toast::warning(anchor,
                QStringLiteral("Imprimante « %1 » introuvable : ticket enregistré en PDF (%2)").arg(settings.imprimante, where),
                8000)
            : Toast::success(anchor, QStringLiteral("Ticket enregistré : %1").arg(where), 8000);
        // The toast is null when anchor is null, so the check is required before adding the
        // action.
        if (toast)
            toast->setAction(QStringLiteral("Ouvrir"), [path] { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); });
    });
    return done ? saved : QString();
}

bool PrintService::run(QWidget* anchor, const std::function<void()>& print)
{
    // The message is kept outside the catch so that logging and the toast happen after the handler
    // ends. Exceptions not derived from std::exception are not caught and propagate to the caller.
    QString error;
    try {
        print();
        return true;
    } catch (const std::exception& e) {
        error = errorMessage(e);
    }
    Log::error(QStringLiteral("PrintService"), QStringLiteral("Erreur lors de l'impression: %1").arg(error));
    Toast::failure(anchor, QStringLiteral("Erreur lors de l'impression"), error);
    return false;
}

} // namespace velmora::ui
