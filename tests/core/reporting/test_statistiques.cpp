/*
 * Tests the statistics reports, mostly on records built in memory. The helpers make sales,
 * expenses, products, stock entries and sale lines. stats() wraps them in an Activite inside a
 * StatistiquesSource and calls calculerStatistiques for a period kind and the date of now. The
 * cases check which records fall in the day, month and year, and the changes against the previous
 * period. They also check purchase costs taken from stock entries with a 0.6 fallback, inventory
 * counts, progress text and client receivables. The last case reads the same figures back from a
 * TestEnv database through chargerSource.
 */
#include "catalogue/categorie_db.h"
#include "catalogue/fournisseur_db.h"
#include "catalogue/produit_db.h"
#include "catalogue/stock_db.h"
#include "expenses/depense_db.h"
#include "reporting/statistiques.h"
#include "sales/client_db.h"
#include "sales/payment_db.h"
#include "sales/vente_db.h"
#include "support/test_env.h"
#include "util/clock.h"
#include "util/format.h"

#include <QTest>

using namespace velmora;
using namespace velmora::reporting;
using velmora::test::TestEnv;

// Registers Vente and Depense with Qt's meta-type system so they can be held in a QVariant.
Q_DECLARE_METATYPE(velmora::Vente)
Q_DECLARE_METATYPE(velmora::Depense)

namespace {

// Tuesday 15 December 2026, 10:15 local time.
const QDateTime kNow(QDate(2026, 12, 15), QTime(10, 15));

// Local date-time; the defaults give midnight, and the milliseconds let rows sit at 23:59:59.999,
// just before a day boundary.
QDateTime at(int y, int m, int d, int h = 0, int min = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s, ms));
}

Vente vente(const QDateTime& date, double total, qint64 clientId = 1)
{
    // The counter is static, so ids keep rising across every call in the whole run and are never
    // reset between test functions.
    static qint64 nextId = 1;
    return Vente { nextId++, clientId, date, total, std::nullopt, std::nullopt };
}

// Expense with its creation time equal to its date.
Depense depense(const QDateTime& date, double montant)
{
    Depense d;
    d.montant = montant;
    d.description = QStringLiteral("Loyer");
    d.date = date;
    d.createdAt = date;
    return d;
}

// Product named after its quantity, in category 1.
Produit produit(qint64 quantite)
{
    Produit p;
    p.nom = QStringLiteral("P") + QString::number(quantite);
    p.description = QStringLiteral("-");
    p.quantiteEnStock = quantite;
    p.categorieId = 1;
    return p;
}

// Stock entry of quantite units at unit price prix for produitId, carrying its date both as a
// QDateTime and in milliseconds since the epoch.
Stock entree(qint64 produitId, qint64 quantite, qint64 prix, const QDateTime& date)
{
    return Stock { std::nullopt, 1, produitId, quantite, prix, date, date.toMSecsSinceEpoch(), std::nullopt };
}

// Sale line whose total is passed separately from quantite × prix, so a line can be discounted
// (realMargin passes 1 × 500 with a total of 450).
VenteDetail ligne(qint64 venteId, qint64 produitId, qint64 quantite, double prix, double total)
{
    return VenteDetail { std::nullopt, venteId, produitId, quantite, prix, total };
}

// The statistics of records, the chosen period of the given kind.
StatistiquesData stats(const QList<Vente>& ventes, const QList<Depense>& depenses, PeriodKind kind = PeriodKind::Jour,
    const QDateTime& now = kNow, const DetailsParVente& details = {}, const QList<Stock>& entrees = {})
{
    StatistiquesSource source;
    source.activite = std::make_shared<Activite>(ventes, details, entrees, depenses);
    // Only the date of now is passed, so its time never matters: a record at 23:59:59.999 today
    // counts in the day although it is after 10:15.
    return calculerStatistiques(source, kind, now.date());
}

} // namespace

class TestStatistiques : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // One sale of 10 000 and one expense of 1 000 at the same instant: the day, the month and the
    // year hold exactly the records dated in them, sums and profits alike.
    void calendarPeriods_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QString>("periods"); // D, M, Y: in the day's, month's, year's figures
        QTest::newRow("now") << kNow << kNow << "DMY";
        QTest::newRow("today 00:00:00.000") << kNow << at(2026, 12, 15) << "DMY";
        QTest::newRow("today 23:59:59.999") << kNow << at(2026, 12, 15, 23, 59, 59, 999) << "DMY";
        QTest::newRow("yesterday 23:59:59.999") << kNow << at(2026, 12, 14, 23, 59, 59, 999) << "MY";
        QTest::newRow("yesterday 15:00") << kNow << at(2026, 12, 14, 15) << "MY";
        // A record dated after now still counts in its month and year; only the day is bounded by
        // the date.
        QTest::newRow("tomorrow 00:00, dated ahead") << kNow << at(2026, 12, 16) << "MY";
        QTest::newRow("1st: 00:00 of the 1st") << at(2026, 12, 1, 8) << at(2026, 12, 1) << "DMY";
        QTest::newRow("1st: the day before at 23:59:59.999") << at(2026, 12, 1, 8) << at(2026, 11, 30, 23, 59, 59, 999) << "Y";
        QTest::newRow("1st: the day before at 10:00") << at(2026, 12, 1, 8) << at(2026, 11, 30, 10) << "Y";
        // On 1 January the whole previous year falls outside every period, yet ventesTotal below
        // still counts it.
        QTest::newRow("1 January: 31 December at 23:59:59.999") << at(2027, 1, 1, 8) << at(2026, 12, 31, 23, 59, 59, 999) << "";
        QTest::newRow("1 January: 00:00") << at(2027, 1, 1, 8) << at(2027, 1, 1) << "DMY";
        QTest::newRow("31 December of last year") << kNow << at(2025, 12, 31, 18) << "";
    }
    void calendarPeriods()
    {
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, date);
        QFETCH(QString, periods);
        // Each row has one sale of 10 000 and one expense of 1 000, both at the row's date.
        const StatistiquesData s = stats({ vente(date, 10000) }, { depense(date, 1000) }, PeriodKind::Jour, now);
        // The Jour kind gives three periods in this order: day, month, year.
        QCOMPARE(s.periodes.size(), 3);
        const QString titles
            = s.periodes[0].titre + QLatin1Char('|') + s.periodes[1].titre + QLatin1Char('|') + s.periodes[2].titre;
        QCOMPARE(titles, QStringLiteral("CHIFFRES DE LA JOURNÉE|CHIFFRES DU MOIS|CHIFFRES DE L'ANNÉE"));
        const char keys[] = { 'D', 'M', 'Y' };
        for (int i = 0; i < 3; ++i) {
            const bool in = periods.contains(QLatin1Char(keys[i]));
            const ChiffresPeriode& c = s.periodes[i].actuel;
            QCOMPARE(c.ventes, in ? 10000.0 : 0.0);
            QCOMPARE(c.depenses, in ? 1000.0 : 0.0);
            // Profit and margin of the same records: sales less 0.6 of them, less the expenses.
            QCOMPARE(c.margeBrute, in ? 4000.0 : 0.0);
            QCOMPARE(c.benefices, in ? 3000.0 : 0.0);
            QCOMPARE(c.tauxMarge, in ? 40.0 : 0.0);
        }
        // The totals cover every record whatever its date, so they hold even for rows in no
        // period.
        QCOMPARE(s.ventesTotal, 10000.0);
        QCOMPARE(s.beneficesGlobal, 3000.0);
    }

    // The owner's case: 50 000 sold yesterday and 10 000 today; the day's margin is the margin
    // of today's 10 000, not of 60 000.
    void theDayIsTheDay()
    {
        // No expenses, so only sales and margins move.
        const StatistiquesData s = stats({ vente(at(2026, 12, 14, 18), 50000), vente(at(2026, 12, 15, 9), 10000) }, {});
        const StatistiquesPeriode& day = s.periodes.first();
        QCOMPARE(day.ventesLabel, QStringLiteral("Ventes Aujourd'hui"));
        QCOMPARE(format::truncatedF(day.actuel.ventes), QStringLiteral("10000 F"));
        QCOMPARE(format::truncatedF(day.actuel.margeBrute), QStringLiteral("4000 F"));
        QCOMPARE(format::truncatedF(day.precedent.ventes), QStringLiteral("50000 F"));
        // (10 000 − 50 000) / 50 000 = −80.0 %.
        QCOMPARE(day.ventes.texte, QStringLiteral("-80.0%"));
    }

    // Every figure beside its change against the period before of the same kind.
    void changesAgainstThePreviousPeriod_data()
    {
        QTest::addColumn<PeriodKind>("kind");
        QTest::addColumn<QString>("libelles");
        QTest::addColumn<QStringList>("changes"); // ventes, dépenses, bénéfices, marge, marge réelle, taux
        // Today 11 250 against 10 000 gives +12.5 %; expenses 500 against 1 000 give −50 %; profit
        // 4 500 − 500 = 4 000 against 4 000 − 1 000 = 3 000 gives +33.3 %; the rate is 40 % both
        // days, hence 0.0 pt.
        QTest::newRow("today against yesterday") << PeriodKind::Jour << "15/12/2026 / 14/12/2026"
                                                 << QStringList { "+12.5%", "-50.0%", "+33.3%", "+12.5%", "+12.5%", "0.0 pt" };
        // December sales are 21 250 against 10 000 (+112.5 %) and expenses 1 500 against 1 000;
        // profit is 8 500 − 1 500 = 7 000 against 3 000, which is +133.3 %.
        QTest::newRow("this month against November")
            << PeriodKind::Mois << "01/12/2026 - 31/12/2026 / 01/11/2026 - 30/11/2026"
            << QStringList { "+112.5%", "+50.0%", "+133.3%", "+112.5%", "+112.5%", "0.0 pt" };
        // With a zero base every change, the rate included, shows a dash rather than a percentage.
        QTest::newRow("last month against October, which had nothing")
            << PeriodKind::MoisPrecedent << "01/11/2026 - 30/11/2026 / 01/10/2026 - 31/10/2026"
            << QStringList { "—", "—", "—", "—", "—", "—" };
    }
    void changesAgainstThePreviousPeriod()
    {
        QFETCH(PeriodKind, kind);
        QFETCH(QStringList, changes);
        const StatistiquesData s = stats(
            {
                vente(at(2026, 12, 15, 9), 11250),
                vente(at(2026, 12, 14, 9), 10000),
                vente(at(2026, 11, 20, 9), 10000),
            },
            { depense(at(2026, 12, 15, 8), 500), depense(at(2026, 12, 14, 8), 1000), depense(at(2026, 11, 3, 8), 1000) }, kind);
        const StatistiquesPeriode& p = s.periodes.first();
        // Days print as dd/MM/yyyy and months as their first and last day joined by " - ".
        QTEST(p.libelle + QStringLiteral(" / ") + p.libellePrecedent, "libelles");
        QCOMPARE((QStringList { p.ventes.texte, p.depenses.texte, p.benefices.texte, p.margeBrute.texte, p.margeReelle.texte,
                     p.tauxMarge.texte }),
            changes);
    }

    // Real purchase prices where the shop recorded them: the weighted average of the product's
    // entries dated on or before the day of the sale; 0.6 of the price for a product without any.
    void realMargin()
    {
        const qint64 riz = 1;
        const qint64 huile = 2;
        // Rice entries: 10 at 600 on 1 December at 09:00 and 10 at 900 on 10 December at 17:00;
        // their weighted average is (6 000 + 9 000) / 20 = 750.
        const QList<Stock> entrees { entree(riz, 10, 600, at(2026, 12, 1, 9)), entree(riz, 10, 900, at(2026, 12, 10, 17)) };
        const QList<Vente> ventes {
            Vente { 1, 1, at(2026, 12, 10, 9), 2450, std::nullopt, std::nullopt }, // both entries count (same day)
            Vente { 2, 1, at(2026, 12, 5, 9), 1000, std::nullopt, std::nullopt }, // the first entry only
            Vente { 3, 1, at(2026, 11, 28, 9), 1000, std::nullopt, std::nullopt }, // before any entry
            Vente { 4, 1, at(2026, 12, 11, 9), 500, std::nullopt, std::nullopt }, // no lines
        };
        // The oil has no entries, so its cost is 0.6 of the unit price 500, not of the line total
        // 450.
        const DetailsParVente details {
            { 1, { ligne(1, riz, 2, 1000, 2000), ligne(1, huile, 1, 500, 450) } }, // 2 x 750 + 0.6 x 500
            { 2, { ligne(2, riz, 1, 1000, 1000) } }, // 600
            { 3, { ligne(3, riz, 1, 1000, 1000) } }, // 0.6 x 1000
        };
        const Activite a(ventes, details, entrees, {});
        const auto real = [&](int day) { return a.sommes(Period::day(QDate(2026, 12, day))); };
        QCOMPARE(real(10).coutReel, 2 * 750.0 + 0.6 * 500);
        // couvert is the sales amount costed from real entries: only the rice line's 2 000.
        QCOMPARE(real(10).couvert, 2000.0);
        QCOMPARE(real(5).coutReel, 600.0);
        // The 28 November sale precedes every entry, so it falls back to 0.6 × 1 000 and covers
        // nothing.
        QCOMPARE(a.sommes(Period::day(QDate(2026, 11, 28))).coutReel, 600.0);
        QCOMPARE(a.sommes(Period::day(QDate(2026, 11, 28))).couvert, 0.0);
        QCOMPARE(real(11).coutReel, 300.0); // a sale without lines: 0.6 of its total

        // December holds sales 1, 2 and 4: 2 450 + 1 000 + 500 = 3 950, with real margin 3 950 − 2
        // 400 − 300 = 1 250.
        const ChiffresPeriode december = chiffresPeriode(a.sommes(Period::month(QDate(2026, 12, 1))));
        QCOMPARE(december.ventes, 3950.0);
        QCOMPARE(december.margeReelle, 3950.0 - 1800 - 600 - 300);
        QCOMPARE(december.margeBrute, 3950.0 * 0.4);
        // Covered 2 000 + 1 000 = 3 000 of 3 950 is 75.9 %, shown cut to 75 %; zero coverage
        // switches to the estimated wording.
        QCOMPARE(couvertureText(december.couverture), QStringLiteral("Prix d'achat réels : 75 % du CA"));
        QCOMPARE(couvertureText(0), QStringLiteral("Prix d'achat estimés"));
    }

    void weightedAverageOfTwoEntries()
    {
        // Two entries of 10 at 600 and 10 at 900: a unit sold after both costs 750.
        const Activite a({ Vente { 7, 1, at(2026, 12, 15, 9), 1000, std::nullopt, std::nullopt } },
            { { 7, { ligne(7, 3, 1, 1000, 1000) } } },
            { entree(3, 10, 600, at(2026, 12, 1)), entree(3, 10, 900, at(2026, 12, 2)) }, {});
        // toutes() sums every record whatever its date; one unit at 750.
        QCOMPARE(a.toutes().coutReel, 750.0);
        const Activite none({ Vente { 7, 1, at(2026, 12, 15, 9), 1000, std::nullopt, std::nullopt } },
            { { 7, { ligne(7, 3, 1, 1000, 1000) } } }, {}, {});
        // Without any entry the same sale costs 0.6 × 1 000.
        QCOMPARE(none.toutes().coutReel, 600.0);
    }

    void benefitsMapKeys()
    {
        // Worked: sale 1 000, cost 0.6 × 1 000 = 600, expense 100, so margin 400, profit 300 and
        // rate 40 %; the map has exactly these six keys.
        const Activite a({ vente(at(2026, 12, 15, 9), 1000) }, {}, {}, { depense(at(2026, 12, 15, 9), 100) });
        const QVariantMap m = calculerBenefices(a.sommes(Period::day(kNow.date()))).toMap();
        QCOMPARE(m.value(QStringLiteral("ventes")).toDouble(), 1000.0);
        QCOMPARE(m.value(QStringLiteral("coutsAchats")).toDouble(), 600.0);
        QCOMPARE(m.value(QStringLiteral("depenses")).toDouble(), 100.0);
        QCOMPARE(m.value(QStringLiteral("margeBrute")).toDouble(), 400.0);
        QCOMPARE(m.value(QStringLiteral("benefices")).toDouble(), 300.0);
        QCOMPARE(m.value(QStringLiteral("tauxMarge")).toDouble(), 40.0);
        QCOMPARE(m.size(), 6);
    }

    // The chosen period comes first; the month and the year follow unless one of them is chosen.
    void chosenPeriodAndTheOthers()
    {
        // No records: only the list of titles is checked.
        const QList<Vente> none;
        const auto titles = [&](PeriodKind kind) {
            QStringList out;
            for (const StatistiquesPeriode& p : stats(none, {}, kind).periodes)
                out << p.titre;
            return out;
        };
        // A chosen month or year is not repeated among the periods that follow it.
        QCOMPARE(titles(PeriodKind::Mois), (QStringList { "CHIFFRES DU MOIS", "CHIFFRES DE L'ANNÉE" }));
        QCOMPARE(titles(PeriodKind::Annee), (QStringList { "CHIFFRES DE L'ANNÉE", "CHIFFRES DU MOIS" }));
        QCOMPARE(titles(PeriodKind::Personnalisee),
            (QStringList { "CHIFFRES DE LA PÉRIODE", "CHIFFRES DU MOIS", "CHIFFRES DE L'ANNÉE" }));
    }

    void stockCounts_data()
    {
        QTest::addColumn<QList<qint64>>("quantites");
        QTest::addColumn<qint64>("enStock");
        QTest::addColumn<qint64>("faible");
        QTest::newRow("none") << QList<qint64>() << 0LL << 0LL;
        // In stock means above 0; low means 10 or less, including 0 and negatives.
        QTest::newRow("0 is low, not in stock") << QList<qint64> { 0 } << 0LL << 1LL;
        QTest::newRow("10 is in stock and low") << QList<qint64> { 10 } << 1LL << 1LL;
        QTest::newRow("11 is in stock, not low") << QList<qint64> { 11 } << 1LL << 0LL;
        QTest::newRow("negative is low") << QList<qint64> { -3 } << 0LL << 1LL;
        // 10, 9 and 11 are in stock (3); 0, 10, 9 and −3 are low (4).
        QTest::newRow("mixed") << QList<qint64> { 0, 10, 9, -3, 11 } << 3LL << 4LL;
    }
    void stockCounts()
    {
        QFETCH(QList<qint64>, quantites);
        QList<Produit> produits;
        for (qint64 q : quantites)
            produits << produit(q);
        const Inventaire i = inventaire(produits);
        QCOMPARE(i.produits, qint64(quantites.size()));
        QTEST(i.enStock, "enStock");
        QTEST(i.stockFaible, "faible");

        // The database counts the same.
        TestEnv env;
        for (const Produit& p : produits)
            ProduitDB().create(p);
        const Inventaire read = chargerInventaire();
        QCOMPARE(read.produits, i.produits);
        QCOMPARE(read.enStock, i.enStock);
        QCOMPARE(read.stockFaible, i.stockFaible);
    }

    void progress_data()
    {
        QTest::addColumn<qint64>("part");
        QTest::addColumn<qint64>("whole");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QString>("text");
        QTest::newRow("1 of 4") << 1LL << 4LL << 0.25 << "25%";
        // 2 / 3 is 66.67 %, cut to 66 %.
        QTest::newRow("cut, not rounded") << 2LL << 3LL << 2.0 / 3 << "66%";
        // A zero whole gives 0, not a division by zero.
        QTest::newRow("empty catalogue") << 0LL << 0LL << 0.0 << "0%";
        QTest::newRow("all") << 7LL << 7LL << 1.0 << "100%";
    }
    void progress()
    {
        QFETCH(qint64, part);
        QFETCH(qint64, whole);
        QTEST(progressRatio(part, whole), "ratio");
        QTEST(progressPercentText(part, whole), "text");
    }

    // What clients owe: the remaining of each sale not settled (payments added in their order),
    // the clients who owe counted once.
    void creancesClients()
    {
        const QList<Vente> ventes {
            Vente { 1, 7, kNow, 10000, std::nullopt, std::nullopt }, // 4 000 paid: 6 000 owed
            Vente { 2, 7, kNow, 2000, std::nullopt, std::nullopt }, // nothing paid: 2 000 owed, same client
            Vente { 3, 8, kNow, 5000, std::nullopt, std::nullopt }, // paid in full
            Vente { 4, 9, kNow, 1000, std::nullopt, std::nullopt }, // overpaid: owes nothing, takes nothing off
            Vente { 5, 10, kNow, 0.3, std::nullopt, std::nullopt }, // 0.1 + 0.2 paid: not above 0.3 left
            Vente { 6, 99, kNow, 700, std::nullopt, std::nullopt }, // a client since deleted still owes
        };
        // In doubles, 0.1 + 0.2 is slightly above 0.3, so sale 5 leaves nothing owed.
        const sales::PaidAmounts paid { { 1, 4000 }, { 3, 5000 }, { 4, 1500 }, { 5, 0.1 + 0.2 } };
        const sales::Creances c = sales::creances(ventes, paid);
        // Owed 6 000 + 2 000 + 700 = 8 700 over sales 1, 2 and 6, by clients 7 and 99; the 500
        // overpaid on sale 4 is not subtracted.
        QCOMPARE(c.montant, 8700.0);
        QCOMPARE(c.ventes, 3);
        QCOMPARE(c.clients, 2);
        // No sales means nothing owed, whatever the payments.
        QCOMPARE(sales::creances(QList<Vente>(), paid).montant, 0.0);
    }

    // The figures from the database: every table read, the counts are table sizes.
    void loadedFromTheDatabase()
    {
        // The environment is built with kNow, the same date passed to calculerStatistiques below.
        TestEnv env(kNow);
        VenteDB ventes;
        // Sale a falls in the day; the 14 December sale only in the month and year; the June 2025
        // sale only in ventesTotal.
        const qint64 a = ventes.createVente(vente(at(2026, 12, 15, 8), 10000));
        ventes.createVente(vente(at(2026, 12, 14, 15), 5000, 2));
        ventes.createVente(vente(at(2025, 6, 1, 12), 2000, 3));
        DepenseDB().create(depense(at(2026, 12, 15, 9), 1500));
        Payment p;
        p.venteId = a;
        p.amount = 4000;
        PaymentDB().create(p);
        QList<qint64> ids;
        for (qint64 q : { 0, 5, 20 })
            ids << ProduitDB().create(produit(q));
        // Ten units of the third product against entries of 10 at 600 and 10 at 900: 10 × 750 = 7
        // 500 of cost, and the line covers the whole 10 000.
        ventes.createVenteDetail(ligne(a, ids[2], 10, 1000, 10000));
        StockDB().create(entree(ids[2], 10, 600, at(2026, 12, 1)));
        StockDB().create(entree(ids[2], 10, 900, at(2026, 12, 2)));
        for (int i = 0; i < 2; ++i) {
            Categorie c;
            c.nom = QStringLiteral("Cat %1").arg(i);
            CategorieDB().create(c);
        }
        for (int i = 0; i < 3; ++i) {
            Client c;
            c.nom = QStringLiteral("Client %1").arg(i);
            c.createdAt = kNow;
            ClientDB().create(c);
        }
        Fournisseur f;
        f.nom = QStringLiteral("Sahel");
        f.createdAt = kNow;
        FournisseurDB().create(f);

        const StatistiquesData s = calculerStatistiques(chargerSource(), PeriodKind::Jour, kNow.date());
        const ChiffresPeriode& day = s.periodes[0].actuel;
        QCOMPARE(day.ventes, 10000.0);
        QCOMPARE(day.depenses, 1500.0);
        QCOMPARE(day.benefices, 10000 * 0.4 - 1500);
        QCOMPARE(day.margeReelle, 10000.0 - 10 * 750);
        QCOMPARE(day.couverture, 100.0);
        // The June 2025 sale is outside the year, so month and year both hold 10 000 + 5 000.
        QCOMPARE(s.periodes[1].actuel.ventes, 15000.0);
        QCOMPARE(s.periodes[2].actuel.ventes, 15000.0);
        QCOMPARE(s.ventesTotal, 17000.0);
        QCOMPARE(s.totalProduits, 3); // 0, 5, and 20 - 10 sold + 20 entered
        // Quantities 0, 5 and 30: two are above 0, and 0 and 5 are low.
        QCOMPARE(s.produitsEnStock, 2);
        QCOMPARE(s.produitsStockFaible, 2);
        QCOMPARE(s.totalCategories, 2);
        QCOMPARE(s.totalClients, 3);
        QCOMPARE(s.totalFournisseurs, 1);
        // Sale a owes 10 000 − 4 000; the two unpaid sales owe 5 000 and 2 000, by clients 1, 2
        // and 3.
        QCOMPARE(s.creances, 6000.0 + 5000 + 2000);
        QCOMPARE(s.clientsDebiteurs, 3);
    }
};

QTEST_GUILESS_MAIN(TestStatistiques)
#include "test_statistiques.moc"
