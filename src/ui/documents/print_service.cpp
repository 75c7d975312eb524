#include "ui/documents/print_service.h"

#include "documents/print_module.h"
#include "ui/components/toast.h"
#include "util/error.h"
#include "util/log.h"
#include "util/paths.h"
#include "util/service_error.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QToolBar>

namespace velmora::ui {

namespace {

// Writes bytes to a file chosen by the user; false (after telling the user) when it fails.
bool savePdf(QWidget* parent, const QString& suggestedName, const QByteArray& bytes)
{
    QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("Enregistrer en PDF"),
        Paths::documentsDir() + QLatin1Char('/') + suggestedName, QStringLiteral("Documents PDF (*.pdf)"));
    if (path.isEmpty())
        return false;
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        QMessageBox::warning(parent, QStringLiteral("Enregistrer en PDF"),
            QStringLiteral("Erreur lors de l'enregistrement: %1").arg(file.errorString()));
        return false;
    }
    return true;
}

void imposeA4Portrait(QPrinter& printer)
{
    printer.setFullPage(true);
    printer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
}

} // namespace

void PrintService::install()
{
    PrintModule::setPrintHandler([](const documents::Document& document) { print(document); });
}

void PrintService::print(const documents::Document& document, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    imposeA4Portrait(printer);
    printer.setDocName(document.title());
    printer.setCreator(QStringLiteral("Velmora"));

    QPrintPreviewDialog dialog(&printer, parent ? parent : QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("printPreviewDialog"));
    dialog.setWindowTitle(QStringLiteral("Aperçu avant impression - %1").arg(document.title()));
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&document](QPrinter* target) {
        // the page is always A4 portrait, whatever format or orientation was chosen since
        imposeA4Portrait(*target);
        document.paint(*target);
    });
    // nothing to choose about the page in the preview
    for (QAction* action : dialog.findChildren<QAction*>()) {
        const QString text = action->text();
        for (const char* locked : { "Portrait", "Landscape", "Page setup" })
            if (text == QCoreApplication::translate("QPrintPreviewDialog", locked))
                action->setEnabled(false);
    }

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

bool PrintService::run(QWidget* anchor, const std::function<void()>& print)
{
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
