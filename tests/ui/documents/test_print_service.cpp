/*
 * Drives the print preview that ui::PrintService::print opens, using Qt Test and queued callbacks
 * that wait for the next modal dialog and act on it. print only returns once that dialog closes,
 * and the checks after each call rely on this. longInvoice builds a 60-line invoice that runs to
 * two pages. The tests check the preview's title, toolbar and page count, save a PDF through the
 * file dialog, force a landscape Letter printer and still expect an A4 portrait result, and
 * confirm that rejecting the preview writes no PDF. Each test opens a test::TestEnv and schedules
 * its callback before calling print.
 */
#include "documents/print_module.h"
#include "support/pdf_probe.h"
#include "support/test_env.h"
#include "ui/documents/print_service.h"
#include "ui/ui_setup.h"

#include <QAction>
#include <QApplication>
#include <QDirIterator>
#include <QFileDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

using namespace velmora;

namespace {

PrintModule::Document longInvoice()
{
    Boutique b;
    b.nom = QStringLiteral("Quincaillerie Wendkuuni");
    b.adresse = QStringLiteral("Secteur 15, Koudougou");
    b.taxe = 18;
    Client c;
    c.nom = QStringLiteral("Françoise Kaboré");
    Vente v;
    v.id = 42;
    v.date = QDateTime(QDate(2026, 12, 14), QTime(16, 30));
    v.total = 6000;
    QList<Produit> produits;
    QList<VenteDetail> lines;
    for (int i = 1; i <= 60; ++i) {
        Produit p;
        p.id = i;
        // Pads the number to two digits with '0', so 1 becomes "Article 01" and 60 stays "Article
        // 60".
        p.nom = QStringLiteral("Article %1").arg(i, 2, 10, QLatin1Char('0'));
        produits << p;
        lines << VenteDetail { std::nullopt, 42, i, 1, 100, 100 };
    }
    return PrintModule::buildInvoice(b, v, c, lines, {}, produits);
}

// Runs action on the next modal widget of type T once it is shown.
template <typename T> void onNextModal(std::function<void(T*)> action)
{
    // The zero-delay timer queues the lookup so it runs inside the event loop that the modal
    // dialog starts. QTRY_VERIFY_WITH_TIMEOUT polls for up to 10000 ms until the active modal
    // widget casts to T. On failure it returns from the lambda without calling action.
    QTimer::singleShot(0, [action] {
        T* widget = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((widget = qobject_cast<T*>(QApplication::activeModalWidget())) != nullptr, 10000);
        action(widget);
    });
}

} // namespace

class TestPrintService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs the application set-up once before all tests; the next test expects a print handler to
    // be registered by then.
    void initTestCase() { ui::setupApplication(*qApp); }

    void installedAsThePrintServiceOfDocuments() { QVERIFY(PrintModule::hasPrintHandler()); }

    void previewShowsEveryPageAndSavesThePdf()
    {
        test::TestEnv env;
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("facture"));
        bool previewChecked = false;
        int previewPages = 0;
        QStringList actions;

        // Runs while print is blocked on the preview. It records the page count and toolbar texts
        // into locals captured by reference, saves through the PDF action, then rejects the
        // dialog.
        onNextModal<QPrintPreviewDialog>([&](QPrintPreviewDialog* dialog) {
            QCOMPARE(dialog->objectName(), QStringLiteral("printPreviewDialog"));
            QVERIFY(dialog->windowTitle().contains(QStringLiteral("FACTURE N° 000042")));
            auto* preview = dialog->findChild<QPrintPreviewWidget*>();
            QVERIFY(preview);
            QTRY_VERIFY(preview->pageCount() > 0);
            previewPages = preview->pageCount();
            for (QAction* a : dialog->findChild<QToolBar*>()->actions())
                actions << a->text();
            auto* save = dialog->findChild<QAction*>(QStringLiteral("savePdfAction"));
            QVERIFY(save);
            // Triggering savePdfAction opens a modal QFileDialog, so this nested callback must be
            // queued before the trigger. It checks that the suggested name carries the invoice
            // number, then redirects the save to target, which has no extension.
            onNextModal<QFileDialog>([&](QFileDialog* files) {
                QVERIFY(files->selectedFiles().value(0).endsWith(QStringLiteral("facture_000042.pdf")));
                files->selectFile(target);
                static_cast<QDialog*>(files)->accept(); // as the Save button does
            });
            save->trigger();
            previewChecked = true;
            // Rejecting closes the preview, so print returns and the checks below can run.
            dialog->reject();
        });
        ui::PrintService::print(longInvoice());

        QVERIFY(previewChecked);
        // Sixty article lines fill two pages, and the saved PDF must match the preview's page
        // count.
        QCOMPARE(previewPages, 2);
        QVERIFY2(actions.contains(QStringLiteral("Enregistrer en PDF")), qPrintable(actions.join(QLatin1Char('|'))));
        QVERIFY2(actions.contains(QStringLiteral("Imprimer")), qPrintable(actions.join(QLatin1Char('|')))); // Qt in French
        // target was selected without a suffix, and the saved file is expected with ".pdf"
        // appended.
        QVERIFY(QFile::exists(target + QStringLiteral(".pdf")));
        QFile saved(target + QStringLiteral(".pdf"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const test::PdfProbe pdf(saved.readAll());
        QCOMPARE(pdf.pages().size(), 2);
        QVERIFY(pdf.text().contains(QStringLiteral("Article 60")));
    }

    void printingKeepsA4Portrait()
    {
        test::TestEnv env;
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("imprime.pdf"));
        QStringList enabledPageChoices;
        // Starts as Landscape, so the comparison below only passes if the preview really reports
        // Portrait.
        QPageLayout::Orientation shown = QPageLayout::Landscape;
        bool printed = false;

        onNextModal<QPrintPreviewDialog>([&](QPrintPreviewDialog* dialog) {
            auto* preview = dialog->findChild<QPrintPreviewWidget*>();
            QVERIFY(preview);
            QTRY_VERIFY(preview->pageCount() > 0);
            // the preview offers no choice of orientation or page set-up
            for (QAction* action : dialog->findChildren<QAction*>())
                for (const char* choice : { "Portrait", "Landscape", "Page setup" })
                    if (action->text() == QCoreApplication::translate("QPrintPreviewDialog", choice) && action->isEnabled())
                        enabledPageChoices << action->text();
            // landscape asked for anyway is painted portrait again
            preview->setLandscapeOrientation();
            // Read right after the landscape request, so this shows what the preview keeps rather
            // than what was asked for.
            shown = preview->orientation();
            // as the printer's own dialog may choose: landscape Letter paper, then print
            QPrinter* printer = dialog->printer();
            // Letter in landscape is set on the printer itself, yet the checks on the output still
            // expect A4 with no rotation.
            printer->setPageSize(QPageSize(QPageSize::Letter));
            printer->setPageOrientation(QPageLayout::Landscape);
            printer->setOutputFileName(target);
            preview->print();
            printed = true;
            dialog->reject();
        });
        ui::PrintService::print(longInvoice());

        QVERIFY(printed);
        QVERIFY2(enabledPageChoices.isEmpty(), qPrintable(enabledPageChoices.join(QLatin1Char('|'))));
        QCOMPARE(shown, QPageLayout::Portrait);
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const test::PdfProbe pdf(file.readAll());
        // 595 by 841 or 842 points, with optional fractional digits, is the A4 size as the probe
        // reports it.
        QVERIFY2(pdf.info().contains(QRegularExpression("Page size: +595(\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)")),
            qPrintable(pdf.info()));
        QVERIFY2(pdf.info().contains(QRegularExpression("Page rot: +0\\n")), qPrintable(pdf.info()));
        const QStringList pages = pdf.pages();
        QCOMPARE(pages.size(), 2);
        for (const QString& page : pages) // nothing cut: each page down to its footer
            QVERIFY2(page.contains(QStringLiteral("Koudougou - BURKINA FASO")), qPrintable(page));
        QVERIFY(pages.last().contains(QStringLiteral("Total TTC")));
    }

    // Rejects the preview of a one-row table, then looks for any .pdf under the env root, both at
    // the top level and in every subdirectory.
    void closingWithoutSavingWritesNothing()
    {
        test::TestEnv env;
        onNextModal<QPrintPreviewDialog>([](QPrintPreviewDialog* dialog) { dialog->reject(); });
        PrintModule::printData({ { QStringLiteral("Issa") } }, { QStringLiteral("Nom") }, QStringLiteral("1 utilisateur"));
        QVERIFY(QDir(env.root()).entryList({ QStringLiteral("*.pdf") }, QDir::Files).isEmpty());
        QDirIterator it(env.root(), { QStringLiteral("*.pdf") }, QDir::Files, QDirIterator::Subdirectories);
        QVERIFY(!it.hasNext());
    }
};

QTEST_MAIN(TestPrintService)
#include "test_print_service.moc"
