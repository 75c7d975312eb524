/*
 * Exercises the expense screen DepenseManagement end to end under Qt Test. It covers adding,
 * editing and deleting through DepenseFormDialog, validation, keyboard shortcuts, the four KPI
 * figures, filters, date range and sort, printing, CSV/XLSX export, and the toasts shown when
 * database writes fail. Helpers seed rows straight through DepenseDB, type into named fields and
 * read rows back, so assertions compare what the widgets show with what is stored. Each test opens
 * a test::TestEnv and reads or advances time through Clock. init clears Dialogs before every test,
 * because confirm answers and file names are scripted through it.
 */
#include "database/sql.h"
#include "documents/print_module.h"
#include "expenses/depense_db.h"
#include "support/pdf_probe.h"
#include "support/test_env.h"
#include "support/xlsx_probe.h"
#include "ui/catalogue/catalogue_gui.h"
#include "ui/components/date_range_button.h"
#include "ui/components/dialogs.h"
#include "ui/expenses/depense_form_dialog.h"
#include "ui/expenses/depense_management.h"
#include "ui/ui_setup.h"
#include "util/clock.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace velmora;
using namespace velmora::ui;
using velmora::test::clickTableAction;
using velmora::test::columnTexts;
using velmora::test::kpiValue;
using velmora::test::labelText;
using velmora::test::shownMessage;
using velmora::test::toastText;
using velmora::test::visibleDialog;

namespace {
// Column indexes of depenseTable in display order, as read by cellText, columnTexts and
// clickTableAction.
enum { ColId, ColDate, ColDescription, ColMontant, ColCreatedAt, ColActions };

// A time on the given day of the test month; hour defaults to midnight.
QDateTime at(int day, int hour = 0) { return QDateTime(QDate(2026, 12, day), QTime(hour, 0)); }

// Writes an expense straight to the database, bypassing the form, and returns the id that
// DepenseDB::create assigns. date and createdAt are set separately because the default list order
// follows createdAt while the date range filters on date.
qint64 addDepense(double montant, const QString& description, const QDateTime& date, const QDateTime& createdAt)
{
    Depense d;
    d.montant = montant;
    d.description = description;
    d.date = date;
    d.createdAt = createdAt;
    return DepenseDB().create(d);
}

// Finds one row by id with a linear scan over all rows and returns nullopt if it is absent.
// Dereferencing the result in a test assumes the row exists.
std::optional<Depense> stored(qint64 id)
{
    for (const Depense& d : DepenseDB().getAllDepenses())
        if (d.id == id)
            return d;
    return std::nullopt;
}

// Clears the named line edit and types the text key by key, so the form reacts as it would to a
// person. A missing field fails with its name and returns early.
void typeInto(QWidget* root, const QString& name, const QString& text)
{
    auto* edit = root->findChild<QLineEdit*>(name);
    QVERIFY2(edit, qPrintable(name));
    edit->clear();
    QTest::keyClicks(edit, text);
}

void typeDescription(QWidget* root, const QString& text)
{
    auto* edit = root->findChild<QPlainTextEdit*>(QStringLiteral("descriptionField"));
    QVERIFY(edit);
    edit->clear();
    QTest::keyClicks(edit, text);
}

// Collects the four KPI card texts in this fixed order, which matches the four-element lists the
// tests compare against.
QStringList kpis(QWidget* screen)
{
    QStringList out;
    for (const char* name : { "kpiTotal", "kpiNombre", "kpiMoyenne", "kpiPlusElevee" })
        out << kpiValue(screen, QLatin1String(name));
    return out;
}

// Chooses day in the calendar that the popup shows, with Enter as a person would.
void pickInPopup(const QDate& day)
{
    QWidget* popup = QApplication::activePopupWidget();
    QVERIFY(popup);
    auto* calendar = popup->findChild<QCalendarWidget*>();
    QVERIFY(calendar);
    calendar->setSelectedDate(day);
    // Enter goes to whichever widget holds focus in the popup, and the wait below confirms the
    // popup closed on that choice.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(!QApplication::activePopupWidget());
}
} // namespace

class TestDepenseManagement : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setupApplication(*qApp); }
    void init() { Dialogs::clear(); }

    void recordEditAndDelete()
    {
        test::TestEnv env;
        DepenseManagement screen;
        QVERIFY(test::showLoaded(screen, { 1300, 900 }));
        auto* table = screen.findChild<DataTable*>(QStringLiteral("depenseTable"));
        QCOMPARE(labelText(table, QStringLiteral("emptyTitle")), QStringLiteral("Aucune dépense enregistrée"));
        // With no rows, all four figures read zero.
        QCOMPARE(kpis(&screen), (QStringList { "0 F", "0", "0 F", "0 F" }));

        QTest::mouseClick(screen.findChild<QPushButton*>(QStringLiteral("addDepenseButton")), Qt::LeftButton);
        auto* dialog = visibleDialog<DepenseFormDialog>();
        QVERIFY(dialog);
        QCOMPARE(labelText(dialog, QStringLiteral("dialogTitle")), QStringLiteral("Ajouter une dépense"));
        QCOMPARE(dialog->saveButton()->text(), QStringLiteral("Ajouter"));
        // The form's date starts at the test clock's current day.
        QCOMPARE(labelText(dialog, QStringLiteral("dateValue")), QStringLiteral("15/12/2026"));

        // Nothing is written while a field is refused.
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QCOMPARE(shownMessage(dialog, QStringLiteral("montantError")), QStringLiteral("Le montant est requis"));
        QCOMPARE(shownMessage(dialog, QStringLiteral("descriptionError")), QStringLiteral("La description est requise"));
        // A comma decimal is refused as invalid while the padded description passes. Only
        // montantError is shown, the dialog stays open and nothing is written.
        typeInto(dialog, QStringLiteral("montantField"), QStringLiteral("12,5"));
        typeDescription(dialog, QStringLiteral("  Loyer du mois "));
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QCOMPARE(shownMessage(dialog, QStringLiteral("montantError")), QStringLiteral("Montant invalide"));
        QCOMPARE(shownMessage(dialog, QStringLiteral("descriptionError")), QString());
        QVERIFY(visibleDialog<DepenseFormDialog>());
        QCOMPARE(DepenseDB().getAllDepenses().size(), 0);

        // Spaces around the amount are accepted, and the description's surrounding spaces are
        // trimmed, as the Description cell shows.
        typeInto(dialog, QStringLiteral("montantField"), QStringLiteral(" 2500 "));
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!visibleDialog<DepenseFormDialog>());
        QCOMPARE(toastText(&screen), QStringLiteral("Dépense ajoutée avec succès"));
        QCOMPARE(table->rowCount(), 1);
        // The first row created gets id 1, shown with a '#' prefix.
        QCOMPARE(table->cellText(0, ColId), QStringLiteral("#1"));
        QCOMPARE(table->cellText(0, ColDate), QStringLiteral("15/12/2026"));
        QCOMPARE(table->cellText(0, ColDescription), QStringLiteral("Loyer du mois"));
        QCOMPARE(table->cellText(0, ColMontant), QStringLiteral("2500 F"));
        QCOMPARE(table->cellText(0, ColCreatedAt), QStringLiteral("15/12/2026"));
        QCOMPARE(kpis(&screen), (QStringList { "2500 F", "1", "2500 F", "2500 F" }));
        const Depense created = *stored(1);
        QCOMPARE(created.date, at(15, 10).addSecs(15 * 60)); // an unchanged date keeps the time of day
        // createdAt is stamped from the test clock, and updatedAt stays empty until an edit.
        QCOMPARE(created.createdAt, Clock::now());
        QVERIFY(!created.updatedAt);

        // Advances the test clock so the updatedAt set by the edit can be told apart from
        // createdAt.
        Clock::advance(3600 * 1000);
        QVERIFY(clickTableAction(table, 0, ColActions, QStringLiteral("edit")));
        dialog = visibleDialog<DepenseFormDialog>();
        QVERIFY(dialog);
        QCOMPARE(labelText(dialog, QStringLiteral("dialogTitle")), QStringLiteral("Modifier la dépense"));
        QCOMPARE(labelText(dialog, QStringLiteral("dialogSubtitle")), QStringLiteral("Modifiez les informations de la dépense"));
        QCOMPARE(dialog->saveButton()->text(), QStringLiteral("Modifier"));
        // The edit form shows the stored amount formatted as 2500.0, not the text that was typed.
        QCOMPARE(dialog->findChild<QLineEdit*>(QStringLiteral("montantField"))->text(), QStringLiteral("2500.0"));
        typeInto(dialog, QStringLiteral("montantField"), QStringLiteral("3000.5"));
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!visibleDialog<DepenseFormDialog>());
        QCOMPARE(toastText(&screen), QStringLiteral("Dépense modifiée avec succès"));
        // 3000.5 is stored exactly but shown in the table rounded to a whole number, 3001 F.
        QCOMPARE(table->cellText(0, ColMontant), QStringLiteral("3001 F"));
        const Depense edited = *stored(1);
        QCOMPARE(edited.montant, 3000.5);
        // Changing the amount leaves createdAt and date untouched and stamps updatedAt with the
        // advanced clock.
        QCOMPARE(edited.createdAt, created.createdAt);
        QCOMPARE(edited.date, created.date);
        QCOMPARE(edited.updatedAt, Clock::now());

        // The first confirmation is scripted to be refused, so the row must survive; the second is
        // accepted and deletes it.
        Dialogs::setNextAnswer(false);
        QVERIFY(clickTableAction(table, 0, ColActions, QStringLiteral("delete")));
        QCOMPARE(Dialogs::lastRequest()->title, QStringLiteral("Suppression"));
        QCOMPARE(Dialogs::lastRequest()->message, QStringLiteral("Voulez-vous vraiment supprimer cette dépense ?"));
        QCOMPARE(Dialogs::lastRequest()->confirmLabel, QStringLiteral("Supprimer"));
        QCOMPARE(table->rowCount(), 1);
        Dialogs::setNextAnswer(true);
        QVERIFY(clickTableAction(table, 0, ColActions, QStringLiteral("delete")));
        QCOMPARE(toastText(&screen), QStringLiteral("Dépense supprimée avec succès"));
        QCOMPARE(DepenseDB().getAllDepenses().size(), 0);
        QCOMPARE(labelText(table, QStringLiteral("emptyTitle")), QStringLiteral("Aucune dépense enregistrée"));
    }

    void pickedDateIsAtMidnightFromTheKeyboard()
    {
        test::TestEnv env;
        DepenseManagement screen;
        QVERIFY(test::showLoaded(screen, { 1300, 900 }));
        // Ctrl+N on the screen opens the same add form as the button.
        QTest::keyClick(&screen, Qt::Key_N, Qt::ControlModifier);
        auto* dialog = visibleDialog<DepenseFormDialog>();
        QVERIFY(dialog);
        typeInto(dialog, QStringLiteral("montantField"), QStringLiteral("1500"));
        typeDescription(dialog, QStringLiteral("Sachets"));
        QTest::mouseClick(dialog->chooseDateButton(), Qt::LeftButton);
        pickInPopup(QDate(2026, 12, 3));
        QCOMPARE(labelText(dialog, QStringLiteral("dateValue")), QStringLiteral("03/12/2026"));
        // Back in the amount box, Enter saves.
        auto* montant = dialog->findChild<QLineEdit*>(QStringLiteral("montantField"));
        montant->setFocus();
        QTest::keyClick(montant, Qt::Key_Return);
        QTRY_VERIFY(!visibleDialog<DepenseFormDialog>());
        const QList<Depense> all = DepenseDB().getAllDepenses();
        QCOMPARE(all.size(), 1);
        // A date picked from the calendar is stored at midnight, unlike an unchanged default date,
        // which keeps the time of day.
        QCOMPARE(all.first().date, at(3));
        QCOMPARE(all.first().createdAt, Clock::now());

        // Escape leaves the form without writing.
        QTest::keyClick(&screen, Qt::Key_N, Qt::ControlModifier);
        dialog = visibleDialog<DepenseFormDialog>();
        QVERIFY(dialog);
        typeInto(dialog, QStringLiteral("montantField"), QStringLiteral("99"));
        // Escape in the amount field closes the form. The count stays at 1, so the typed 99 was
        // discarded.
        QTest::keyClick(dialog->findChild<QLineEdit*>(QStringLiteral("montantField")), Qt::Key_Escape);
        QTRY_VERIFY(!visibleDialog<DepenseFormDialog>());
        QCOMPARE(DepenseDB().getAllDepenses().size(), 1);
    }

    void figuresFiltersAndDateRange()
    {
        test::TestEnv env;
        const qint64 a = addDepense(1000, QStringLiteral("Électricité"), at(3, 9), at(3, 9));
        const qint64 b = addDepense(2500, QStringLiteral("Transport"), at(12, 14), at(12, 15));
        // c has an early date but the latest createdAt, which puts it first in the default order
        // and inside the date range below.
        const qint64 c = addDepense(6000, QStringLiteral("Loyer"), at(7), at(14, 8));
        const auto id = [](qint64 v) { return QStringLiteral("#%1").arg(v); };
        DepenseManagement screen;
        QVERIFY(test::showLoaded(screen, { 1300, 900 }));
        auto* table = screen.findChild<DataTable*>(QStringLiteral("depenseTable"));
        const auto ids = [&] { return columnTexts(table, ColId); };
        QCOMPARE(ids(), (QStringList { id(c), id(b), id(a) })); // newest recorded first
        // 9500 F is 1000 + 2500 + 6000 over 3 rows. 9500 / 3 = 3166.67 is shown rounded as 3167 F,
        // and 6000 F is the largest.
        QCOMPARE(kpis(&screen), (QStringList { "9500 F", "3", "3167 F", "6000 F" }));
        QCOMPARE(labelText(&screen, QStringLiteral("countLabel")), QStringLiteral("3 dépense(s) trouvée(s)"));
        QVERIFY(!screen.findChild<QFrame*>(QStringLiteral("activeFiltersChip"))->isVisible());

        QTest::mouseClick(screen.findChild<QToolButton*>(QStringLiteral("advancedFiltersButton")), Qt::LeftButton);
        QTRY_VERIFY(screen.findChild<QFrame*>(QStringLiteral("advancedFilters"))->height() > 50);
        typeInto(&screen, QStringLiteral("minAmountField"), QStringLiteral("2000"));
        // A minimum of 2000 drops a (1000), giving 2500 + 6000 = 8500 over 2 rows, an average of
        // 4250 and a highest value of 6000.
        QCOMPARE(kpis(&screen), (QStringList { "8500 F", "2", "4250 F", "6000 F" }));
        QCOMPARE(labelText(&screen, QStringLiteral("countLabel")), QStringLiteral("2 dépense(s) trouvée(s)"));
        QVERIFY(screen.findChild<QFrame*>(QStringLiteral("activeFiltersChip"))->isVisible());
        // The search is applied on top of the minimum amount and leaves only b.
        QTest::keyClicks(screen.findChild<QLineEdit*>(QStringLiteral("searchField")), QStringLiteral("2500"));
        QCOMPARE(ids(), QStringList { id(b) });
        // Clearing the filters restores all three rows and empties the amount field.
        QTest::mouseClick(screen.findChild<QToolButton*>(QStringLiteral("clearFiltersButton")), Qt::LeftButton);
        QCOMPARE(ids(), (QStringList { id(c), id(b), id(a) }));
        QCOMPARE(screen.findChild<QLineEdit*>(QStringLiteral("minAmountField"))->text(), QString());

        // A range from the 7th to the 12th lists the expense of the 7th at midnight and the one of the 12th.
        auto* range = screen.findChild<DateRangeButton*>(QStringLiteral("dateRangeButton"));
        QCOMPARE(range->text(), QStringLiteral("Sélectionner dates"));
        QTest::mouseClick(range, Qt::LeftButton);
        QVERIFY(range->picker());
        // The end calendar cannot go past the clock's current day.
        QCOMPARE(range->endCalendar()->maximumDate(), QDate(2026, 12, 15));
        range->startCalendar()->setSelectedDate(QDate(2026, 12, 7));
        range->endCalendar()->setSelectedDate(QDate(2026, 12, 12));
        QTest::mouseClick(range->picker()->findChild<QPushButton*>(QStringLiteral("rangeValidateButton")), Qt::LeftButton);
        QTRY_VERIFY(!range->picker());
        QCOMPARE(range->text(), QStringLiteral("07/12/2026 - 12/12/2026"));
        // The range keys on date, not createdAt. c falls on the 7th at midnight and b on the 12th
        // in the afternoon, so both start and end days count whole, while a is out. The figures
        // match the minimum-amount case by coincidence of the same two rows.
        QCOMPARE(ids(), (QStringList { id(c), id(b) }));
        QCOMPARE(kpis(&screen), (QStringList { "8500 F", "2", "4250 F", "6000 F" }));
        QVERIFY(screen.findChild<QFrame*>(QStringLiteral("activeFiltersChip"))->isVisible());

        // The sort changes the order only.
        auto* sort = screen.findChild<QComboBox*>(QStringLiteral("sortCombo"));
        QCOMPARE(sort->itemText(1), QStringLiteral("Date de dépense"));
        // Sorting by date puts b (the 12th) before c (the 7th), newest first. The order button
        // reverses this, and the total does not change.
        sort->setCurrentIndex(sort->findData(QStringLiteral("date")));
        QCOMPARE(ids(), (QStringList { id(b), id(c) }));
        QTest::mouseClick(screen.findChild<QToolButton*>(QStringLiteral("sortOrderButton")), Qt::LeftButton);
        QCOMPARE(ids(), (QStringList { id(c), id(b) }));
        QCOMPARE(kpiValue(&screen, QStringLiteral("kpiTotal")), QStringLiteral("8500 F"));

        // Nothing matches, so the table shows its empty state with the filtered-list title and all
        // figures drop to zero.
        QTest::keyClicks(screen.findChild<QLineEdit*>(QStringLiteral("searchField")), QStringLiteral("zzz"));
        QVERIFY(table->isShowingEmptyState());
        QCOMPARE(labelText(table, QStringLiteral("emptyTitle")), QStringLiteral("Aucune dépense trouvée"));
        QCOMPARE(kpis(&screen), (QStringList { "0 F", "0", "0 F", "0 F" }));
        auto* reset = table->findChild<QPushButton*>(QStringLiteral("emptyButton"));
        QCOMPARE(reset->text(), QStringLiteral("Réinitialiser les filtres"));
        // The empty state's button also clears the date range. The reversed date sort remains,
        // giving ascending dates a, c, b.
        QTest::mouseClick(reset, Qt::LeftButton);
        QCOMPARE(range->text(), QStringLiteral("Sélectionner dates"));
        QCOMPARE(ids(), (QStringList { id(a), id(c), id(b) })); // the sort stays
    }

    // The list as filtered and sorted prints as a document and saves for a spreadsheet.
    void printAndExportTheListShown()
    {
        test::TestEnv env;
        addDepense(75000, QStringLiteral("Loyer de la boutique"), at(1, 9), at(1, 9));
        addDepense(2500, QStringLiteral("Transport des marchandises"), at(10, 8), at(10, 8));
        addDepense(1500, QStringLiteral("Sachets et emballages"), at(12, 17), at(12, 17));
        DepenseManagement screen;
        QVERIFY(test::showLoaded(screen, { 1366, 768 }));
        // A maximum of 3000 leaves only the two smaller expenses.
        typeInto(&screen, QStringLiteral("maxAmountField"), QStringLiteral("3000"));
        QCOMPARE(screen.shownCount(), 2);

        QList<PrintModule::Document> handed;
        // The handler replaces the print service so documents are captured instead of shown. The
        // button and Ctrl+P each hand over one, and the handler is reset right after so the
        // capture does not outlive this block.
        PrintModule::setPrintHandler([&](const PrintModule::Document& d) { handed << d; });
        QTest::mouseClick(screen.findChild<QPushButton*>(QStringLiteral("printDepensesButton")), Qt::LeftButton);
        QTest::keyClick(&screen, Qt::Key_P, Qt::ControlModifier);
        PrintModule::setPrintHandler({});
        QCOMPARE(handed.size(), 2);
        // The title carries the current day from the test clock.
        QCOMPARE(handed.first().title(), QStringLiteral("LISTE DES DÉPENSES 15/12/2026"));
        const QString text = test::PdfProbe(handed.first().toPdf()).text();
        QVERIFY(text.contains(QStringLiteral("Filtres : Montant max : 3000")));
        QVERIFY(text.contains(QStringLiteral("Sachets et emballages")));
        // 4000 F is the sum of the two listed amounts, 1500 + 2500.
        QVERIFY(text.contains(QStringLiteral("4000 F")));
        QVERIFY(!text.contains(QStringLiteral("Loyer de la boutique")));

        QTemporaryDir dir;
        const QString csv = dir.filePath(QStringLiteral("depenses.csv"));
        // Dialogs supplies the scripted file name instead of asking, and the toast then confirms
        // the path that was written.
        Dialogs::setNextFileName(csv);
        QTest::mouseClick(screen.findChild<QPushButton*>(QStringLiteral("csvDepensesButton")), Qt::LeftButton);
        QTRY_COMPARE(toastText(&screen), QStringLiteral("Export réussi ! Fichier sauvegardé: %1").arg(csv));
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The CSV holds the same filtered rows in the default order, id 3 before id 2. Every field
        // is quoted and amounts carry one decimal.
        QCOMPARE(QString::fromUtf8(file.readAll()),
            QStringLiteral("\"ID\",\"Date\",\"Description\",\"Montant (FCFA)\",\"Créé le\"\n"
                           "\"3\",\"12/12/2026\",\"Sachets et emballages\",\"1500.0\",\"12/12/2026\"\n"
                           "\"2\",\"10/12/2026\",\"Transport des marchandises\",\"2500.0\",\"10/12/2026\"\n"));
        const QString xlsx = dir.filePath(QStringLiteral("depenses.xlsx"));
        Dialogs::setNextFileName(xlsx);
        QTest::mouseClick(screen.findChild<QPushButton*>(QStringLiteral("excelDepensesButton")), Qt::LeftButton);
        QTRY_COMPARE(toastText(&screen), QStringLiteral("Export Excel réussi ! Fichier sauvegardé: %1").arg(xlsx));
        // Three grid rows: the header and the two filtered expenses.
        QCOMPARE(test::XlsxProbe(xlsx).grid().size(), 3);
    }

    void databaseErrorsAreShown()
    {
        test::TestEnv env;
        addDepense(1000, QStringLiteral("Loyer"), at(3), at(3));
        DepenseManagement screen;
        QVERIFY(test::showLoaded(screen, { 1300, 900 }));
        // These triggers make every insert and delete on depenses abort with a given message, so
        // the screen's error paths run against the real database.
        sql::exec(QStringLiteral(
            "CREATE TRIGGER full_insert BEFORE INSERT ON depenses BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
        sql::exec(QStringLiteral(
            "CREATE TRIGGER full_delete BEFORE DELETE ON depenses BEGIN SELECT RAISE(ABORT, 'base verrouillée'); END"));

        screen.showDepenseDialog(std::nullopt);
        auto* dialog = visibleDialog<DepenseFormDialog>();
        QVERIFY(dialog);
        typeInto(dialog, QStringLiteral("montantField"), QStringLiteral("500"));
        typeDescription(dialog, QStringLiteral("Eau"));
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        // The insert error appears as a toast on the dialog itself, and the dialog stays open.
        QCOMPARE(toastText(dialog), QStringLiteral("Erreur: disque plein"));
        QVERIFY(visibleDialog<DepenseFormDialog>());
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!visibleDialog<DepenseFormDialog>());

        auto* table = screen.findChild<DataTable*>(QStringLiteral("depenseTable"));
        Dialogs::setNextAnswer(true);
        QVERIFY(clickTableAction(table, 0, ColActions, QStringLiteral("delete")));
        // The delete error is shown with a prefix on the screen's toast, and the row stays in the
        // table.
        QCOMPARE(toastText(&screen), QStringLiteral("Erreur lors de la suppression: base verrouillée"));
        QCOMPARE(table->rowCount(), 1);
    }
};

QTEST_MAIN(TestDepenseManagement)
#include "test_depense_management.moc"
