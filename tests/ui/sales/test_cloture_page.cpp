// "Clôture de caisse": the day's figures, the difference as the count is typed, a bad count
// refused, the closing recorded and printed once, a second closing refused, the reprint.
#include "accounts/auth_service.h"
#include "documents/print_module.h"
#include "expenses/depense_service.h"
#include "sales/sales_service.h"
#include "support/db_probe.h"
#include "support/pdf_probe.h"
#include "support/shell_driver.h"
#include "support/test_env.h"
#include "ui/catalogue/catalogue_gui.h"
#include "ui/components/date_button.h"
#include "ui/components/dialogs.h"
#include "ui/components/drop_down.h"
#include "ui/sales/cloture_page.h"
#include "ui/sales/sales_gui.h"
#include "ui/ui_setup.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace velmora;
using namespace velmora::ui;
using velmora::test::toastText;

namespace {

// The page shown at 1366 x 768 once its day is read.
struct Shown {
    // The page member is built before this body runs, so the body can show it and wait for it.
    Shown()
    {
        page.resize(1366, 768);
        page.show();
        // Waits up to 5 s for the page's day figures. A timeout leaves loaded false for the test
        // to check.
        loaded = QTest::qWaitFor([this] { return page.etat().has_value(); }, 5000);
    }
    // Returns the text of the named label. The label must exist, because the pointer is not
    // checked.
    QString text(const char* name) const { return page.findChild<QLabel*>(QString::fromLatin1(name))->text(); }
    QLineEdit* compte() const { return page.findChild<QLineEdit*>(QStringLiteral("clotureCompte")); }
    QPushButton* button(const char* name) const { return page.findChild<QPushButton*>(QString::fromLatin1(name)); }

    // Each Shown owns its own page, so two of them act as two tills open at the same time.
    CloturePage page;
    bool loaded = false;
};

// Replaces the count with new text, typed key by key, so the difference updates the way it does
// for a user.
void typeCount(QLineEdit* field, const QString& text)
{
    field->setFocus(Qt::OtherFocusReason);
    // Select-all then Delete empties the field first. Without this, the new text would be appended
    // to the old count.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

} // namespace

class TestCloturePage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { setupApplication(*qApp); }
    // QtTest runs this before each test function, so answers queued and requests recorded for
    // dialogs start empty.
    void init() { Dialogs::clear(); }

    void dayClosedOnce()
    {
        test::TestEnv env; // 15/12/2026 10:15
        test::addUser(
            QStringLiteral("moussa"), QStringLiteral("motdepasse"), UserRole::manager, QStringLiteral("Moussa Sawadogo"));
        QVERIFY(AuthService::login(QStringLiteral("moussa"), QStringLiteral("motdepasse")));
        const qint64 client = test::addClient(QStringLiteral("Awa"), QStringLiteral("70"));
        // Every sale, payment and expense is dated this morning, inside the day the page shows.
        const QDateTime morning(QDate(2026, 12, 15), QTime(8, 30));
        test::addPayment(test::addVente(client, 10000, morning), 10000, morning, QStringLiteral("Paiement Espèces"));
        // A 5 000 sale with only 2 000 paid. Only the 2 000 actually received counts in the
        // figures.
        test::addPayment(test::addVente(client, 5000, morning), 2000, morning, QStringLiteral("Paiement Mobile Money"));
        // An expense saved on the same day is taken from the cash expected.
        Depense d;
        d.montant = 1500;
        d.description = QStringLiteral("Transport");
        d.date = morning;
        d.createdAt = morning;
        depenses::saveDepense(d);

        Shown s;
        QVERIFY(s.loaded);
        Shown other; // a second till, open on the same day before the closing
        QVERIFY(other.loaded);
        QCOMPARE(s.text("clotureStatus"), QStringLiteral("Journée ouverte"));
        QCOMPARE(s.text("mode0"), QStringLiteral("10 000 FCFA"));
        QCOMPARE(s.text("mode1"), QStringLiteral("2 000 FCFA"));
        // The amount received is 10 000 + 2 000 = 12 000.
        QCOMPARE(s.text("clotureEncaisse"), QStringLiteral("12 000 FCFA"));
        QCOMPARE(s.text("clotureDepenses"), QStringLiteral("1 500 FCFA"));
        // The cash expected counts cash only: 10 000 paid in cash − 1 500 of expenses = 8 500.
        // Mobile money does not count toward it.
        QCOMPARE(s.text("clotureAttendu"), QStringLiteral("8 500 FCFA"));

        // A count that does not read is refused with its message; nothing is asked or written.
        typeCount(s.compte(), QStringLiteral("huit mille"));
        // A count that cannot be read shows a dash instead of a difference.
        QCOMPARE(s.text("clotureEcart"), QStringLiteral("—"));
        QTest::keyClick(s.compte(), Qt::Key_Return);
        QCOMPARE(s.text("clotureError"), QStringLiteral("Montant compté invalide"));
        QCOMPARE(Dialogs::requestCount(), 0);
        QCOMPARE(test::rowCount(QStringLiteral("clotures")), qint64(0));

        typeCount(s.compte(), QStringLiteral("8 000"));
        // The difference is 8 000 counted − 8 500 expected = −500, labelled as missing.
        QCOMPARE(s.text("clotureEcart"), QStringLiteral("-500 FCFA (manquant)"));
        QList<PrintModule::Document> printed;
        PrintModule::setPrintHandler([&](const PrintModule::Document& d) { printed << d; });
        // Queues a "yes" for the confirmation that closing asks for.
        Dialogs::setNextAnswer(true);
        QTest::keyClick(s.compte(), Qt::Key_Return);
        // The queued answer was used, which shows the confirmation was asked.
        QCOMPARE(Dialogs::pendingAnswers(), 0);
        QCOMPARE(Dialogs::lastRequest()->title, QStringLiteral("Clôturer la journée"));
        QCOMPARE(test::rowCount(QStringLiteral("clotures")), qint64(1));
        // The status takes the time from the test clock and the full name of the logged-in
        // manager.
        QCOMPARE(s.text("clotureStatus"), QStringLiteral("Journée clôturée le 15/12/2026 à 10:15 par Moussa Sawadogo"));
        QVERIFY(s.button("cloturerButton")->isHidden());
        QVERIFY(!s.button("reimprimerButton")->isHidden());
        // Once the day is closed, the count can no longer be edited.
        QVERIFY(s.compte()->isReadOnly());
        QCOMPARE(printed.size(), 1);
        QCOMPARE(printed.first().title(), QStringLiteral("CLÔTURE DE CAISSE 15/12/2026"));
        const QString pdf = test::PdfProbe(printed.first().toPdf()).text();
        // The closing PDF covers all cashiers, breaks the takings down by mode, and shows the
        // expected cash and the difference.
        for (const char* expected : { "Tous les caissiers", "Mobile Money", "Espèces attendues", "8 500 FCFA", "-500 FCFA" })
            QVERIFY2(pdf.contains(QString::fromUtf8(expected)), expected);

        // The other till tries the same day: refused, and it now shows the closing.
        typeCount(other.compte(), QStringLiteral("9 000"));
        Dialogs::setNextAnswer(true);
        // Called directly, so the refusal comes from the check at closing time and not from the
        // page's earlier state.
        other.page.cloturer();
        QCOMPARE(toastText(&other.page), QStringLiteral("Cette journée est déjà clôturée."));
        QCOMPARE(test::rowCount(QStringLiteral("clotures")), qint64(1));
        QVERIFY(other.page.etat()->cloture);
        // The other till now shows the recorded difference of −500, not the 9 000 typed there.
        QCOMPARE(other.text("clotureEcart"), QStringLiteral("-500 FCFA (manquant)"));

        // Reprinting adds a second document.
        QTest::mouseClick(s.button("reimprimerButton"), Qt::LeftButton);
        QCOMPARE(printed.size(), 2);
        PrintModule::setPrintHandler({});

        // The day before is still open; one cashier's closing is apart from every cashier's.
        s.page.setJour(QDate(2026, 12, 14));
        QCOMPARE(s.text("clotureStatus"), QStringLiteral("Journée ouverte"));
        QVERIFY(!s.button("cloturerButton")->isHidden());

        // Without an account that may close (the session ended), nothing is asked or written.
        AuthService::resetForTests();
        typeCount(s.compte(), QStringLiteral("0"));
        QTest::keyClick(s.compte(), Qt::Key_Return);
        // The refusal names the roles allowed to close.
        QCOMPARE(toastText(&s.page), QStringLiteral("Seuls les gérants et les administrateurs peuvent clôturer la journée."));
        QCOMPARE(test::rowCount(QStringLiteral("clotures")), qint64(1));
        QCOMPARE(Dialogs::pendingAnswers(), 0);
    }
};

QTEST_MAIN(TestCloturePage)
#include "test_cloture_page.moc"
