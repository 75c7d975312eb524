/*
 * Tests the supplier rules. activityStatus ranks a supplier by the age of its last update, and
 * fournisseurFigures counts those ranks over a list. accountAge and lastActivity turn elapsed time
 * into French text, and validateEmail and validateFournisseurForm give one message per field.
 * filterFournisseurs searches the list and orders it by name, and buildFournisseur turns form text
 * into a supplier. Every time is measured against the one fixed instant kNow, passed to each rule,
 * so no result depends on the clock.
 */
#include "catalogue/fournisseur_rules.h"

#include <QTest>

using namespace velmora;
using namespace velmora::catalogue;

namespace {

const QDateTime kNow(QDate(2026, 12, 15), QTime(10, 15));
// Seconds in a day; ages below are given in days and turned into seconds with this.
constexpr qint64 kDay = 86400;

// The email comes from the lower-cased name and every supplier gets the same address, so an
// address search matches every supplier built here.
Fournisseur fournisseur(
    qint64 id, const QString& nom, const QString& telephone, qint64 createdDaysAgo, std::optional<qint64> updatedDaysAgo)
{
    Fournisseur f;
    f.id = id;
    f.nom = nom;
    f.email = nom.toLower() + QStringLiteral("@exemple.bf");
    f.telephone = telephone;
    f.adresse = QStringLiteral("Ouagadougou");
    f.createdAt = kNow.addSecs(-createdDaysAgo * kDay);
    // Without updatedDaysAgo, updatedAt stays empty, which is the never-modified case.
    if (updatedDaysAgo)
        f.updatedAt = kNow.addSecs(-*updatedDaysAgo * kDay);
    return f;
}

} // namespace

class TestFournisseurRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void status_data()
    {
        QTest::addColumn<qint64>("updatedSecondsAgo"); // -1: never modified
        QTest::addColumn<QString>("status");
        QTest::newRow("just now") << qint64(0) << "Récent";
        QTest::newRow("10 days") << 10 * kDay << "Récent";
        // The bounds are exact: under 30 days is Récent, exactly 30 days is already Actif, and
        // exactly 90 days is already Inactif.
        QTest::newRow("one second inside 30 days") << 30 * kDay - 1 << "Récent";
        QTest::newRow("exactly 30 days") << 30 * kDay << "Actif";
        QTest::newRow("60 days") << 60 * kDay << "Actif";
        QTest::newRow("exactly 90 days") << 90 * kDay << "Inactif";
        QTest::newRow("100 days") << 100 * kDay << "Inactif";
        // A supplier never updated is Inactif, whatever its creation date.
        QTest::newRow("never") << qint64(-1) << "Inactif";
    }
    void status()
    {
        QFETCH(qint64, updatedSecondsAgo);
        QFETCH(QString, status);
        std::optional<QDateTime> updated;
        if (updatedSecondsAgo >= 0)
            updated = kNow.addSecs(-updatedSecondsAgo);
        // Status is decided from updatedAt alone; createdAt takes no part.
        QCOMPARE(activityStatusText(activityStatus(updated, kNow)), status);
    }

    void figures()
    {
        // Supplier 1 is Récent and supplier 3 is Actif. Supplier 2 is Inactif because it was never
        // modified, even though it was created only 45 days ago, and supplier 4 is Inactif at 100
        // days.
        const QList<Fournisseur> list = {
            fournisseur(1, QStringLiteral("Neuf"), QStringLiteral("70"), 0, 0), // created today (saved: updatedAt set)
            fournisseur(2, QStringLiteral("Ancien"), QStringLiteral("71"), 45, std::nullopt), // 45 days, never modified
            fournisseur(3, QStringLiteral("Suivi"), QStringLiteral("72"), 400, 60), // modified 60 days ago
            fournisseur(4, QStringLiteral("Dormant"), QStringLiteral("73"), 400, 100),
        };
        const FournisseurFigures f = fournisseurFigures(list, kNow);
        QCOMPARE(f.total, 4);
        QCOMPARE(f.recents, 1);
        // actifs is 2 because it covers every supplier that is not Inactif, the Récent one
        // included.
        QCOMPARE(f.actifs, 2);
        QCOMPARE(f.inactifs, 2);

        // Figures follow whatever list is passed, so filtering first counts only the one matching
        // supplier.
        const FournisseurFigures one = fournisseurFigures(filterFournisseurs(list, QStringLiteral("ancien")), kNow);
        QCOMPARE(one.total, 1);
        QCOMPARE(one.recents, 0);
        QCOMPARE(one.actifs, 0);
        QCOMPARE(one.inactifs, 1);

        // An empty list leaves every count at zero.
        const FournisseurFigures none = fournisseurFigures({}, kNow);
        QCOMPARE(none.total + none.recents + none.actifs + none.inactifs, 0);
    }

    void newSupplierIsRecentAndActive()
    {
        // Form fields in order are name, email, telephone and address. A new supplier must get
        // updatedAt on creation, since an empty one would rank it Inactif instead of Récent.
        const Fournisseur f = buildFournisseur(
            { QStringLiteral("A"), QStringLiteral("a@b.cd"), QStringLiteral("1"), QStringLiteral("x") }, std::nullopt, kNow);
        const FournisseurFigures figures = fournisseurFigures({ f }, kNow);
        QCOMPARE(figures.recents, 1);
        QCOMPARE(figures.actifs, 1);
        QCOMPARE(activityStatusText(activityStatus(f.updatedAt, kNow)), QStringLiteral("Récent"));
    }

    void accountAge_data()
    {
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("text");
        QTest::newRow("same day") << qint64(3600) << "Aujourd'hui";
        // A creation time in the future reads as today rather than a negative age.
        QTest::newRow("future") << -5 * kDay << "Aujourd'hui";
        QTest::newRow("1 day") << kDay << "1 jour";
        // One day takes the singular and two or more the plural; the same holds for an and ans.
        QTest::newRow("2 days") << 2 * kDay << "2 jours";
        QTest::newRow("30 days") << 30 * kDay << "30 jours";
        // The expected texts fit whole months of 30 days after day 30 (31/30 = 1, 365/30 = 12) and
        // whole years of 365 days after day 365 (400/365 = 1, 800/365 = 2).
        QTest::newRow("31 days") << 31 * kDay << "1 mois";
        QTest::newRow("90 days") << 90 * kDay << "3 mois";
        QTest::newRow("365 days") << 365 * kDay << "12 mois";
        QTest::newRow("366 days") << 366 * kDay << "1 an";
        QTest::newRow("400 days") << 400 * kDay << "1 an";
        QTest::newRow("800 days") << 800 * kDay << "2 ans";
    }
    void accountAge()
    {
        QFETCH(qint64, secondsAgo);
        QFETCH(QString, text);
        QCOMPARE(catalogue::accountAge(kNow.addSecs(-secondsAgo), kNow), text);
    }

    void lastActivity_data()
    {
        QTest::addColumn<qint64>("secondsAgo"); // -1: never
        QTest::addColumn<QString>("text");
        QTest::newRow("never") << qint64(-1) << "Aucune activité";
        // Anything under a minute reads À l'instant, and 60 seconds is the first whole minute.
        QTest::newRow("30 seconds") << qint64(30) << "À l'instant";
        QTest::newRow("1 minute") << qint64(60) << "Il y a 1 minute";
        QTest::newRow("45 minutes") << qint64(45 * 60) << "Il y a 45 minutes";
        QTest::newRow("1 hour") << qint64(3600) << "Il y a 1 heure";
        QTest::newRow("23 hours") << qint64(23 * 3600) << "Il y a 23 heures";
        QTest::newRow("1 day") << kDay << "Il y a 1 jour";
        QTest::newRow("30 days") << 30 * kDay << "Il y a 30 jours";
        // Days keep counting past 30 here, unlike accountAge, which switches to months.
        QTest::newRow("40 days") << 40 * kDay << "Il y a 40 jours";
    }
    void lastActivity()
    {
        QFETCH(qint64, secondsAgo);
        QFETCH(QString, text);
        std::optional<QDateTime> updated;
        if (secondsAgo >= 0)
            updated = kNow.addSecs(-secondsAgo);
        QCOMPARE(catalogue::lastActivity(updated, kNow), text);
    }

    void validateEmail_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("message");
        // All format failures share one message; only an empty email has its own.
        const QString invalid = QStringLiteral("Format d'email invalide");
        QTest::newRow("valid") << "contact@sonapro.bf"
                               << "";
        QTest::newRow("plus, dots, percent") << "a.b+c%d@mail.co.uk"
                                             << "";
        QTest::newRow("empty") << ""
                               << "L'email est requis";
        // The ending after the last dot must be two or more letters, so a single letter or a digit
        // fails.
        QTest::newRow("one-letter ending") << "a@b.c" << invalid;
        QTest::newRow("two-letter ending") << "a@b.cd"
                                           << "";
        // Accented letters fail both before and after the @.
        QTest::newRow("accent before @") << "josé@mail.com" << invalid;
        QTest::newRow("accent in domain") << "a@maïl.com" << invalid;
        QTest::newRow("no @") << "mail.com" << invalid;
        // The address is not trimmed and the whole string must match, so surrounding spaces or a
        // trailing newline fail.
        QTest::newRow("spaces around") << " a@b.cd " << invalid;
        QTest::newRow("trailing newline") << "a@b.cd\n" << invalid;
        QTest::newRow("digits in ending") << "a@b.c1" << invalid;
    }
    void validateEmail()
    {
        QFETCH(QString, email);
        QFETCH(QString, message);
        QCOMPARE(catalogue::validateEmail(email), message);
    }

    void filter_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QList<qint64>>("expected");
        using L = QList<qint64>;
        // Name order goes by code point: capitals A, S and Z come first, and Zénith precedes zeta
        // because Z sorts before z.
        QTest::newRow("empty: all by name") << "" << L { 170, 2, 3, 1 };
        // "70" lies inside supplier 1's telephone and inside id 170, so both match.
        QTest::newRow("telephone fragment and id") << "70" << L { 170, 1 };
        QTest::newRow("e-mail") << "sahel@" << L { 2 };
        QTest::newRow("name any case") << "ZÉNITH" << L { 3 };
        // Every supplier has the same address, so a fragment of it matches them all.
        QTest::newRow("address") << "ouaga" << L { 170, 2, 3, 1 };
        QTest::newRow("nothing") << "bobo" << L {};
    }
    void filter()
    {
        QFETCH(QString, search);
        QFETCH(QList<qint64>, expected);
        const QList<Fournisseur> list = {
            fournisseur(1, QStringLiteral("zeta"), QStringLiteral("+226 70 11 22 33"), 1, 1),
            fournisseur(2, QStringLiteral("Sahel"), QStringLiteral("+226 25 00 00 00"), 1, 1),
            fournisseur(3, QStringLiteral("Zénith"), QStringLiteral("+226 25 11 11 11"), 1, 1),
            fournisseur(170, QStringLiteral("Africa"), QStringLiteral("+226 25 99 99 99"), 1, 1),
        };
        QList<qint64> got;
        for (const Fournisseur& f : filterFournisseurs(list, search))
            got << f.id.value_or(0);
        QCOMPARE(got, expected);
    }

    void formValidation_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("telephone");
        QTest::addColumn<QString>("adresse");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("valid") << "Sahel"
                               << "70"
                               << "Ouaga" << QStringList { "", "", "" };
        QTest::newRow("empty") << ""
                               << ""
                               << "" << QStringList { "Le nom est requis", "Le téléphone est requis", "L'adresse est requise" };
        // Blank text counts as missing in all three fields.
        QTest::newRow("blanks are empty") << "  "
                                          << " "
                                          << "\n"
                                          << QStringList { "Le nom est requis", "Le téléphone est requis",
                                                 "L'adresse est requise" };
    }
    void formValidation()
    {
        QFETCH(QString, nom);
        QFETCH(QString, telephone);
        QFETCH(QString, adresse);
        QFETCH(QStringList, messages);
        // The email is always valid here, so only the three other messages vary.
        const FournisseurFormErrors e = validateFournisseurForm({ nom, QStringLiteral("a@b.cd"), telephone, adresse });
        QCOMPARE((QStringList { e.nom, e.telephone, e.adresse }), messages);
        QVERIFY(e.email.isEmpty());
    }

    void buildEditKeepsCreation()
    {
        const Fournisseur stored = fournisseur(5, QStringLiteral("Sahel"), QStringLiteral("70"), 200, std::nullopt);
        // Name, telephone and address are trimmed. Id and createdAt come from the stored supplier,
        // and updatedAt is set to kNow even though the stored one had none.
        const Fournisseur edited = buildFournisseur(
            { QStringLiteral(" Sahel SA "), QStringLiteral("s@a.bf"), QStringLiteral(" 70 "), QStringLiteral(" Ouaga ") }, stored,
            kNow);
        QCOMPARE(edited.id, 5);
        QCOMPARE(edited.nom, QStringLiteral("Sahel SA"));
        QCOMPARE(edited.telephone, QStringLiteral("70"));
        QCOMPARE(edited.adresse, QStringLiteral("Ouaga"));
        QCOMPARE(edited.createdAt, stored.createdAt);
        QCOMPARE(edited.updatedAt, kNow);
    }
};

QTEST_GUILESS_MAIN(TestFournisseurRules)
#include "test_fournisseur_rules.moc"
