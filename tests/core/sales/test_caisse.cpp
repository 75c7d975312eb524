// The counter's paper: the receipt's lines and sums on both roll widths, and the day's closing
// over a small shop (modes, a partial payment, an expense, one cashier or all), closed once.
#include "accounts/user.h"
#include "backups/backup_extractor.h"
#include "backups/backup_restorer.h"
#include "database/database_service.h"
#include "database/schema.h"
#include "database/sql.h"
#include "devtools/demo_generator.h"
#include "documents/document_style.h"
#include "documents/export_service.h"
#include "documents/ticket.h"
#include "expenses/depense_service.h"
#include "sales/cloture.h"
#include "sales/counter_sale.h"
#include "sales/sales_service.h"
#include "sales/vente_recording.h"
#include "support/db_snapshot.h"
#include "support/exact.h"
#include "support/shell_driver.h"
#include "support/test_env.h"
#include "ui/sales/sales_gui.h"

#include <QFontMetricsF>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace velmora;
using documents::TicketRow;

namespace {

// The day every closing figure is computed for; at() builds times on it.
const QDate kDay(2026, 12, 15);

// A time on the hour of the given day.
QDateTime at(const QDate& day, int hour) { return QDateTime(day, QTime(hour, 0)); }

// The long shop name and product name force the rows to wrap on both roll widths.
documents::Ticket sampleTicket()
{
    documents::Ticket t;
    t.boutique = QStringLiteral("Quincaillerie et Alimentation Générale du Grand Marché de Bobo-Dioulasso");
    t.adresse = QStringLiteral("Avenue de la Nation, secteur 4");
    t.telephone = QStringLiteral("70 00 00 01");
    t.ifu = QStringLiteral("00012345X");
    t.rccm = QStringLiteral("BF-BBD-2024-B-123");
    t.venteId = 42;
    t.date = at(kDay, 10);
    t.caissier = QStringLiteral("Awa Ouédraogo");
    // The first line is 2 × 12500 = 25000 before discount but totals 22500, which shows as "Remise
    // 10 % | -2 500". The lines sum to 22500 + 1500 = 24000.
    t.lignes = { { QStringLiteral("Riz parfumé long grain de la vallée du Sourou, sac de 25 kg"), 2, 12500, 22500 },
        { QStringLiteral("Huile"), 3, 500, 1500 } };
    t.total = 24000;
    // 25000 handed over for 24000 paid leaves 1000 in change.
    t.montantVerse = 25000;
    t.paye = 24000;
    t.modePaiement = QStringLiteral("Espèces");
    return t;
}

// The rows as "left | right" texts (a lone text for the others, "---" for a rule).
QStringList texts(const QList<TicketRow>& rows)
{
    QStringList out;
    // Each row kind becomes one text, so the rows can be compared as plain strings.
    for (const TicketRow& r : rows)
        out << (r.kind == TicketRow::Kind::Trait   ? QStringLiteral("---")
                : r.kind == TicketRow::Kind::Paire ? r.gauche + QStringLiteral(" | ") + r.droite
                                                   : r.gauche);
    return out;
}

// The sale's createdAt is its date. The cashier is user, and a payment is attached only when paid
// > 0. The payment note carries the mode that paymentModeOf reads, such as "Paiement Espèces".
qint64 sale(qint64 client, double total, const QDateTime& date, std::optional<qint64> user, double paid, const QString& note)
{
    sales::NewVente v;
    v.vente = Vente { std::nullopt, client, date, total, date.toMSecsSinceEpoch(), std::nullopt };
    v.caisse.userId = user;
    if (paid > 0)
        v.payment = Payment { std::nullopt, 0, paid, date.toMSecsSinceEpoch(), std::nullopt, note };
    return sales::recordVente(v);
}

// The expense is dated and created at the same moment.
void expense(double montant, const QDateTime& date)
{
    Depense d;
    d.montant = montant;
    d.description = QStringLiteral("Transport");
    d.date = date;
    d.createdAt = date;
    depenses::saveDepense(d);
}

// The tables of a backup as an older program sent it: the twelve business tables, without the
// closings and without the columns added since.
QJsonObject olderBackup(QSqlDatabase& db)
{
    QJsonObject tables;
    for (const BackupData& t : BackupExtractor::extractAllData(db)) {
        QJsonArray list = QJsonDocument::fromJson(t.rowsJson).array();
        // Assigning to the QJsonValueRef writes the stripped row back into list.
        for (QJsonValueRef row : list) {
            QJsonObject o = row.toObject();
            o.remove(QStringLiteral("userId"));
            o.remove(QStringLiteral("montantVerse"));
            row = o;
        }
        // The clotures table is left out, so the backup holds the twelve business tables.
        if (t.tableName != QLatin1String("clotures"))
            tables.insert(t.tableName, list);
    }
    return tables;
}

} // namespace

class TestCaisse : public QObject {
    Q_OBJECT

private slots:
    // Roll widths in millimetres.
    void receiptRowsFitTheRoll_data()
    {
        QTest::addColumn<int>("largeur");
        QTest::newRow("80 mm") << 80;
        QTest::newRow("58 mm") << 58;
    }
    void receiptRowsFitTheRoll()
    {
        QFETCH(int, largeur);
        const QList<TicketRow> rows = documents::ticketRows(sampleTicket(), largeur);
        const double width = documents::ticketPrintableWidth(largeur);
        for (const TicketRow& r : rows) {
            const QFontMetricsF m(documents::documentFont(r.taille, r.gras));
            // A row uses its left text plus, when it has one, its right text and a gap of 4.
            const double used = m.horizontalAdvance(r.gauche) + (r.droite.isEmpty() ? 0 : m.horizontalAdvance(r.droite) + 4);
            // The small margin allows for floating-point rounding.
            QVERIFY2(used <= width + 0.01, qPrintable(r.gauche + QLatin1Char(' ') + r.droite));
        }
        const QStringList t = texts(rows);
        // The long product name takes several lines, ending with the line's sums beside it.
        const qsizetype name = t.indexOf(QStringLiteral("Riz parfumé long grain de la vallée du Sourou, sac de 25 kg"));
        // The long name never stands alone as a row, yet its words all appear once the rows are
        // joined.
        QCOMPARE(name, -1);
        QVERIFY(t.join(QLatin1Char(' ')).contains(QStringLiteral("Riz parfumé long grain de la vallée du Sourou, sac de 25 kg")));
        // The ticket number is padded to six digits (42 becomes 000042). The discount row follows
        // the line's "quantity x price | gross" row.
        for (const QString& expected : { QStringLiteral("Ticket N° 000042"), QStringLiteral("Date : 15/12/2026 10:00"),
                 QStringLiteral("Caissier : Awa Ouédraogo"), QStringLiteral("Tél : 70 00 00 01"),
                 QStringLiteral("IFU : 00012345X"), QStringLiteral("RCCM : BF-BBD-2024-B-123"),
                 QStringLiteral("2 x 12 500 | 25 000"), QStringLiteral("Remise 10 % | -2 500"), QStringLiteral("3 x 500 | 1 500"),
                 QStringLiteral("TOTAL | 24 000 FCFA"), QStringLiteral("Montant versé | 25 000 FCFA"),
                 QStringLiteral("Monnaie rendue | 1 000 FCFA"), QStringLiteral("Mode de paiement | Espèces") })
            QVERIFY2(t.contains(expected), qPrintable(expected));
        // The sale is fully paid, so there is no amount owed row.
        QVERIFY(!t.join(QLatin1Char('\n')).contains(QStringLiteral("Reste dû")));
        QCOMPARE(t.last(), documents::ticketThanks());
        // One line of 1 500 has no discount row.
        QCOMPARE(t.at(t.indexOf(QStringLiteral("3 x 500 | 1 500")) + 1), QStringLiteral("---"));

        const documents::Document doc = documents::buildTicket(sampleTicket(), largeur);
        QCOMPARE(doc.pageCount(), 1);
        // The page width, converted from points (×25.4/72), gives back the roll width in
        // millimetres.
        QCOMPARE(qRound(doc.pageSize().width() * 25.4 / 72), largeur);
        QVERIFY(doc.pageSize().height() > 200);
    }

    void narrowRollWrapsMore()
    {
        QVERIFY(documents::ticketRows(sampleTicket(), 58).size() > documents::ticketRows(sampleTicket(), 80).size());
    }

    // What the receipt says of the money: change, what is owed, a sale on credit, an old sale
    // without the amount handed over; odd discounts.
    void receiptMoney_data()
    {
        QTest::addColumn<double>("total");
        // verse is the amount handed over; it is empty for an older sale that never stored it.
        QTest::addColumn<std::optional<double>>("verse");
        QTest::addColumn<double>("paye");
        QTest::addColumn<std::optional<QString>>("mode");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("exact") << 24000.0 << std::optional<double>(24000) << 24000.0 << std::optional<QString>("Mobile Money")
                               << QStringList { "Monnaie rendue | 0 FCFA", "Mode de paiement | Mobile Money" }
                               << QStringList { "Reste dû" };
        // 24000 − 10000 leaves 14000 owed, and since less than the total was handed over, the
        // change is 0.
        QTest::newRow("partly paid") << 24000.0 << std::optional<double>(10000) << 10000.0 << std::optional<QString>("Espèces")
                                     << QStringList { "Montant versé | 10 000 FCFA", "Monnaie rendue | 0 FCFA",
                                            "Reste dû | 14 000 FCFA" }
                                     << QStringList {};
        // With no mode and nothing paid, the mode reads "À crédit", and no handed-over or change
        // row appears.
        QTest::newRow("on credit") << 24000.0 << std::optional<double>(0) << 0.0 << std::optional<QString>()
                                   << QStringList { "Reste dû | 24 000 FCFA", "Mode de paiement | À crédit" }
                                   << QStringList { "Montant versé", "Monnaie rendue" };
        // With no mode and no amount handed over but the sale fully paid, the mode reads "Autre",
        // and only that money row appears.
        QTest::newRow("older sale") << 24000.0 << std::optional<double>() << 24000.0 << std::optional<QString>()
                                    << QStringList { "Mode de paiement | Autre" }
                                    << QStringList { "Montant versé", "Monnaie rendue", "Reste dû" };
    }
    void receiptMoney()
    {
        QFETCH(double, total);
        QFETCH(std::optional<double>, verse);
        QFETCH(double, paye);
        QFETCH(std::optional<QString>, mode);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        documents::Ticket t = sampleTicket();
        t.total = total;
        t.montantVerse = verse;
        t.paye = paye;
        t.modePaiement = mode;
        const QString all = texts(documents::ticketRows(t, 80)).join(QLatin1Char('\n'));
        for (const QString& p : present)
            QVERIFY2(all.contains(p), qPrintable(p));
        for (const QString& a : absent)
            QVERIFY2(!all.contains(a), qPrintable(a));
    }

    // A stored sale read back: names in line order, a product gone, payments added in id order,
    // the first payment's mode.
    void receiptOfAStoredSale()
    {
        Boutique b;
        b.nom = QStringLiteral("Boutique Awa");
        // Sale 7, with a stored total of 2750.
        const Vente v { 7, 1, at(kDay, 9), 2750, std::nullopt, std::nullopt };
        // The second line is 2 × 1000 = 2000 gross but totals 1750, which shows as a 12.5 %
        // discount of 250.
        const QList<VenteDetail> lines { { 1, 7, 3, 1, 1000, 1000 }, { 2, 7, 9, 2, 1000, 1750 } };
        // The payments come in reverse id order.
        const QList<Payment> payments { { 2, 7, 0.25, 2, std::nullopt, QStringLiteral("acompte") },
            { 1, 7, 1000.5, 1, std::nullopt, QStringLiteral("Paiement Carte bancaire • reçu") } };
        // Only product 3 has a name, so product 9 is shown as "Produit #9". The cashier's name
        // comes from the VenteCaisse.
        const documents::Ticket t = documents::ticketDeVente(
            b, v, lines, payments, { { 3, QStringLiteral("Sucre") } }, VenteCaisse { 4, 3000, QStringLiteral("Issa") });
        QCOMPARE(t.lignes.size(), 2);
        QCOMPARE(t.lignes.at(0).nom, QStringLiteral("Sucre"));
        QCOMPARE(t.lignes.at(1).nom, QStringLiteral("Produit #9"));
        // paye is the sum of both payments, compared exactly.
        QCOMPARE(test::exact(t.paye), test::exact(1000.5 + 0.25));
        // The mode comes from payment id 1, the first by id: its note loses the "Paiement " prefix
        // and the text after "•".
        QCOMPARE(t.modePaiement, std::optional<QString>(QStringLiteral("Carte bancaire")));
        QCOMPARE(t.caissier, QStringLiteral("Issa"));
        const QStringList rows = texts(documents::ticketRows(t, 58));
        // The percentage is written with a decimal comma.
        QVERIFY(rows.contains(QStringLiteral("Remise 12,5 % | -250")));
    }

    void paymentModes_data()
    {
        // A note counts only when "Paiement", in any case, is followed by a known mode. Text after
        // " • " is ignored, and "chèque" comes back in its canonical form "Chèque". A bare mode
        // word, or an unknown word after the prefix, gives no mode.
        QTest::addColumn<std::optional<QString>>("note");
        QTest::addColumn<std::optional<QString>>("mode");
        using O = std::optional<QString>;
        QTest::newRow("counter") << O("Paiement Espèces") << O("Espèces");
        QTest::newRow("with a note") << O("Paiement Mobile Money • livré") << O("Mobile Money");
        QTest::newRow("other case") << O("paiement chèque") << O("Chèque");
        QTest::newRow("longer word") << O("Paiement Virementx") << O();
        QTest::newRow("editor") << O("Paiement initial") << O();
        QTest::newRow("free note") << O("Espèces") << O();
        QTest::newRow("none") << O() << O();
    }
    void paymentModes()
    {
        QFETCH(std::optional<QString>, note);
        QFETCH(std::optional<QString>, mode);
        QCOMPARE(sales::paymentModeOf(note), mode);
    }

    void countedCash_data()
    {
        // lireCompte accepts grouped digits, a decimal comma and zero, and then leaves the message
        // empty. Blank text gets a prompt, while letters or a negative amount are invalid.
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<double>>("montant");
        QTest::addColumn<QString>("message");
        QTest::newRow("grouped") << "125 000" << std::optional<double>(125000) << "";
        QTest::newRow("comma") << "12,5" << std::optional<double>(12.5) << "";
        QTest::newRow("zero") << "0" << std::optional<double>(0) << "";
        QTest::newRow("blank") << "  " << std::optional<double>() << "Saisissez les espèces comptées dans la caisse";
        QTest::newRow("letters") << "douze" << std::optional<double>() << "Montant compté invalide";
        QTest::newRow("negative") << "-500" << std::optional<double>() << "Montant compté invalide";
    }
    void countedCash()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<double>, montant);
        QFETCH(QString, message);
        const sales::CompteLu lu = sales::lireCompte(text);
        QCOMPARE(lu.montant, montant);
        QCOMPARE(lu.message, message);
    }

    // The small shop of one day: two cashiers, every kind of payment, a partial one, a payment
    // for an older sale, an expense; the days around it do not count.
    void closingSums()
    {
        // The environment's clock starts at 19:00 on kDay.
        test::TestEnv env(at(kDay, 19));
        const qint64 awa = test::addUser(QStringLiteral("awa"), QStringLiteral("motdepasse"), UserRole::caissier);
        const qint64 issa = test::addUser(QStringLiteral("issa"), QStringLiteral("motdepasse"), UserRole::vendeur);
        const qint64 client = test::addClient(QStringLiteral("Awa"), QStringLiteral("70"));
        // Yesterday's sale counts in no figure for kDay, but the payments made on it today do.
        const qint64 older = sale(client, 4000, at(kDay.addDays(-1), 17), awa, 1000, QStringLiteral("Paiement Espèces"));
        sale(client, 10000, at(kDay, 8), awa, 10000, QStringLiteral("Paiement Espèces"));
        sale(client, 5000, at(kDay, 9), issa, 2000, QStringLiteral("Paiement Mobile Money • acompte"));
        sale(client, 3000, at(kDay, 10), awa, 3000, QStringLiteral("Paiement Carte bancaire"));
        sale(client, 2500, at(kDay, 11), issa, 2500, QStringLiteral("Paiement Espèces"));
        // Midnight after kDay falls on the next day and is left out.
        sale(client, 900, at(kDay.addDays(1), 0), awa, 900, QStringLiteral("Paiement Espèces"));
        // The clock is pinned at noon, so the two later payments are made on kDay.
        Clock::pin(at(kDay, 12));
        // The note names no mode, so this payment, recorded by awa, goes under "Autres".
        sales::savePayment(
            Payment { std::nullopt, older, 1500.5, Clock::nowMs(), std::nullopt, QStringLiteral("reliquat") }, awa);
        sales::savePayment(
            Payment { std::nullopt, older, 500, Clock::nowMs(), std::nullopt, QStringLiteral("Paiement Chèque") }, issa);
        // Only today's expense counts; yesterday's 700 does not.
        expense(1500, at(kDay, 13));
        expense(700, at(kDay.addDays(-1), 13));

        // A user of 0 means every cashier. For all of them: 4 sales make 10000 + 5000 + 3000 +
        // 2500 = 20500, and the cash is 10000 + 2500 = 12500. The expected cash is 12500 − 1500 of
        // expenses = 11000. For one cashier the expenses are 0, so the expected cash equals that
        // cashier's cash.
        const struct {
            qint64 user;
            qint64 ventes;
            double total, especes, mobile, carte, cheque, autres, depenses, attendu;
        } cases[] = {
            { 0, 4, 20500, 12500, 2000, 3000, 500, 1500.5, 1500, 11000 },
            { awa, 2, 13000, 10000, 0, 3000, 0, 1500.5, 0, 10000 },
            { issa, 2, 7500, 2500, 2000, 0, 500, 0, 0, 2500 },
        };
        for (const auto& c : cases) {
            const sales::EtatCloture etat = sales::loadCloture(kDay, c.user);
            const sales::ClotureFigures& f = etat.figures;
            QVERIFY(!etat.cloture);
            QCOMPARE(f.nombreVentes, c.ventes);
            QCOMPARE(test::exact(f.totalVentes), test::exact(c.total));
            QCOMPARE(test::exact(f.mode(QStringLiteral("Espèces"))), test::exact(c.especes));
            QCOMPARE(test::exact(f.mode(QStringLiteral("Mobile Money"))), test::exact(c.mobile));
            QCOMPARE(test::exact(f.mode(QStringLiteral("Carte bancaire"))), test::exact(c.carte));
            QCOMPARE(test::exact(f.mode(QStringLiteral("Chèque"))), test::exact(c.cheque));
            QCOMPARE(test::exact(f.mode(QStringLiteral("Virement"))), test::exact(0));
            QCOMPARE(test::exact(f.mode(QStringLiteral("Autres"))), test::exact(c.autres));
            // Everything taken in is the sum of all modes: for everyone, 12500 + 2000 + 3000 + 500
            // + 1500.5 = 19500.5.
            QCOMPARE(test::exact(f.encaisse), test::exact(c.especes + c.mobile + c.carte + c.cheque + c.autres));
            QCOMPARE(test::exact(f.depenses), test::exact(c.depenses));
            QCOMPARE(test::exact(f.attendu), test::exact(c.attendu));
        }

        // Closed once, for every cashier; the figures stay as closed when a sale comes later;
        // closing the same day again writes nothing; one cashier's day is closed apart.
        const sales::EtatCloture etat = sales::loadCloture(kDay, 0);
        // The counted 10500 against 11000 expected gives a gap of 10500 − 11000 = −500.
        const Cloture cloture
            = sales::clotureDe(kDay, 0, QString(), etat.figures, 10500, 1, QStringLiteral("Admin"), Clock::nowMs());
        QCOMPARE(cloture.caissier, QStringLiteral("Tous les caissiers"));
        QCOMPARE(test::exact(cloture.ecart), test::exact(-500));
        QCOMPARE(sales::ecartTexte(cloture.ecart), QStringLiteral("-500 FCFA (manquant)"));
        // The first save of the day's closing succeeds.
        QVERIFY(sales::saveCloture(cloture));
        sale(client, 7000, at(kDay, 18), awa, 7000, QStringLiteral("Paiement Espèces"));
        // The same day closed again is refused, and a later sale changes nothing about that.
        QVERIFY(!sales::saveCloture(cloture));
        const sales::EtatCloture closed = sales::loadCloture(kDay, 0);
        QVERIFY(closed.cloture);
        QCOMPARE(closed.cloture->jour, QStringLiteral("2026-12-15"));
        // The closed figures stay as closed, 4 sales and 19500.5, even though a sale came later.
        QCOMPARE(closed.figures.nombreVentes, qint64(4));
        QCOMPARE(test::exact(closed.figures.encaisse), test::exact(19500.5));
        QCOMPARE(test::exact(closed.cloture->compte), test::exact(10500));
        // awa's own day is still open, and her live figures count the 18:00 sale: 3 sales.
        QVERIFY(!sales::loadCloture(kDay, awa).cloture);
        QCOMPARE(sales::loadCloture(kDay, awa).figures.nombreVentes, qint64(3));
        QCOMPARE(sql::scalar(QStringLiteral("SELECT COUNT(*) FROM clotures")).toInt(), 1);

        // Exported like the other records.
        const ExportTable table = ExportService::getModelData(QStringLiteral("clotures"));
        QCOMPARE(table.rows.size(), 1);
        QCOMPARE(table.columns.mid(0, 4), (QStringList { "id", "jour", "userId", "caissier" }));
        // 0.2 shows as 0, so the drawer is right; 1500 shows with a sign as a surplus.
        QCOMPARE(sales::ecartTexte(0.2), QStringLiteral("0 FCFA (caisse juste)"));
        QCOMPARE(sales::ecartTexte(1500), QStringLiteral("+1 500 FCFA (excédent)"));
        // The tone follows the shown franc: a fraction that shows as 0 is a right drawer.
        QCOMPARE(sales::ecartTon(0.2), sales::EcartTon::Juste);
        QCOMPARE(sales::ecartTon(-0.6), sales::EcartTon::Manquant);
        // −0.6 rounds to −1 franc and shows as missing.
        QCOMPARE(sales::ecartTexte(-0.6), QStringLiteral("-1 FCFA (manquant)"));
        QCOMPARE(sales::depensesPortee(0), QStringLiteral("Toute la boutique"));
    }

    // A version-15 file written before the cashier, the amount handed over and the closings
    // existed opens with them added, its sales print a receipt, exports as before, and a backup
    // of it (without the closings or the new columns) restores.
    void olderFileOpensPrintsExportsAndRestores()
    {
        test::TestEnv env;
        {
            // A separate connection named "old" writes the version-15 schema and rows straight
            // into the file. It is closed and removed before DatabaseService opens the same file.
            QSqlDatabase old = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("old"));
            old.setDatabaseName(env.databasePath());
            QVERIFY(old.open());
            for (const QString& statement : { schema::categories(), schema::produits(), schema::clients(), schema::fournisseurs(),
                     schema::ventes(), schema::venteDetails(), schema::demandes(), schema::demandeDetails(), schema::depenses(),
                     schema::boutique(), schema::users(), schema::stocks(), schema::payments(),
                     QStringLiteral("INSERT INTO clients (id, nom) VALUES (1, 'Awa')"),
                     QStringLiteral("INSERT INTO produits (id, nom, prix, quantiteEnStock) VALUES (3, 'Sucre', 750.0, 4)"),
                     QStringLiteral(
                         "INSERT INTO ventes (id, clientId, date, total, createdAt) VALUES (1, 1, 1765793700000, 1500.0, 1)"),
                     QStringLiteral("INSERT INTO vente_details (venteId, produitId, quantite, prixUnitaire, total) VALUES "
                                    "(1, 3, 2, 750.0, 1500.0)"),
                     QStringLiteral("INSERT INTO payments (venteId, amount, createdAt, note) VALUES (1, 1500.0, 1, "
                                    "'Paiement Espèces')"),
                     QStringLiteral("PRAGMA user_version = 15") })
                QVERIFY2(!old.exec(statement).lastError().isValid(), qPrintable(statement));
            old.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("old"));

        // Opening through DatabaseService adds the newer columns and the closings table, while
        // user_version stays 15.
        QSqlDatabase db = DatabaseService().database();
        QCOMPARE(DatabaseService::userVersion(db), 15);
        QVERIFY(sql::columnNames(db, QStringLiteral("ventes")).contains(QStringLiteral("montantVerse")));
        QVERIFY(sql::columnNames(db, QStringLiteral("payments")).contains(QStringLiteral("userId")));
        QVERIFY(sql::tableExists(db, QStringLiteral("clotures")));

        // The old sale's receipt gets the product name and the mode from the note, and has no
        // cashier row since no cashier was stored.
        const QStringList rows = texts(
            documents::ticketRows(documents::ticketDeVente(Boutique {}, *VenteDB().getVente(1), VenteDB().getDetailsForVente(1),
                                      PaymentDB().getPaymentsByVenteId(1), ProduitDB().noms({ 3 }), VenteDB().getCaisse(1)),
                80));
        QVERIFY(rows.contains(QStringLiteral("Sucre")));
        QVERIFY(rows.contains(QStringLiteral("Mode de paiement | Espèces")));
        QVERIFY(!rows.join(QLatin1Char('\n')).contains(QStringLiteral("Caissier")));
        // The ventes export lists only the older columns.
        QCOMPARE(ExportService::getModelData(QStringLiteral("ventes")).columns,
            (QStringList { "id", "clientId", "date", "total", "createdAt", "updatedAt" }));
        // The old sale's stored date falls on this day, so the day's figures count it.
        QCOMPARE(sales::loadCloture(QDate(2025, 12, 15), 0).figures.nombreVentes, qint64(1));

        // A backup as an older program sent it: twelve tables, the sales without the new columns.
        test::addUser(QStringLiteral("admin2"), QStringLiteral("motdepasse"), UserRole::admin);
        const QJsonObject tables = olderBackup(db);
        // Twelve tables, with the closings left out.
        QCOMPARE(tables.size(), 12);
        // A closing written after the backup was taken; the restore leaves none, although the
        // backup has no closings table.
        sql::exec(QStringLiteral("INSERT INTO clotures (jour, userId, compte) VALUES ('2025-12-15', 0, 1500)"));
        const BackupRestorer::Outcome outcome = BackupRestorer::apply(db, QJsonObject { { QStringLiteral("data"), tables } });
        QVERIFY2(outcome.success, qPrintable(outcome.error));
        QCOMPARE(sql::scalar(QStringLiteral("SELECT COUNT(*) FROM clotures")).toInt(), 0);
        QCOMPARE(sql::scalar(QStringLiteral("SELECT total FROM ventes WHERE id = 1")).toDouble(), 1500.0);
        // The restored sale keeps its total, and its cashier is empty since the backup had no such
        // column.
        QVERIFY(sql::scalar(QStringLiteral("SELECT userId FROM ventes WHERE id = 1")).isNull());
    }

    // A generated shop brought back to what a version-15 file was before (the closings table and
    // the three columns dropped) reopens with its rows untouched, and its backup without them
    // restores to the same rows.
    void generatedOlderShopReopensAndRestores()
    {
        test::TestEnv env;
        demo::GeneratorOptions options = demo::GeneratorOptions::small();
        options.ventes = 150;
        demo::generate(options);
        QSqlDatabase db = DatabaseService().database();
        // Dropping the closings table and the three newer columns brings the generated file back
        // to a version-15 layout.
        for (const char* statement : { "DROP TABLE clotures", "ALTER TABLE ventes DROP COLUMN userId",
                 "ALTER TABLE ventes DROP COLUMN montantVerse", "ALTER TABLE payments DROP COLUMN userId" })
            sql::exec(db, QString::fromLatin1(statement));
        // Every business row, the sales and payments by their older columns.
        const auto rows = [](QSqlDatabase d) {
            // The first twelve backup tables are compared whole, except ventes and payments. Those
            // two are compared only by their older columns, since reopening the file adds the new
            // ones back.
            QStringList tables = BackupExtractor::tables().mid(0, 12);
            tables.removeAll(QStringLiteral("ventes"));
            tables.removeAll(QStringLiteral("payments"));
            return test::tableSnapshot(d, tables)
                + sql::scalar(QStringLiteral("SELECT group_concat(r, '|') FROM (SELECT quote(id) || quote(clientId) || "
                                             "quote(date) || quote(total) || quote(createdAt) || quote(updatedAt) AS r "
                                             "FROM ventes ORDER BY id)"))
                      .toString()
                + sql::scalar(QStringLiteral("SELECT group_concat(r, '|') FROM (SELECT quote(id) || quote(venteId) || "
                                             "quote(amount) || quote(createdAt) || quote(updatedAt) || quote(note) AS r "
                                             "FROM payments ORDER BY id)"))
                      .toString();
        };
        const QString before = rows(db);
        // Closing the database makes the next DatabaseService open the file anew.
        env.closeDatabase();

        db = DatabaseService().database();
        QCOMPARE(DatabaseService::userVersion(db), 15);
        QVERIFY(sql::tableExists(db, QStringLiteral("clotures")));
        QVERIFY(sql::columnNames(db, QStringLiteral("payments")).contains(QStringLiteral("userId")));
        QCOMPARE(rows(db), before);
        QCOMPARE(ExportService::getModelData(QStringLiteral("ventes")).columns,
            (QStringList { "id", "clientId", "date", "total", "createdAt", "updatedAt" }));

        const QJsonObject tables = olderBackup(db);
        // A sale is deleted so that the restore has a row to bring back.
        sql::exec(QStringLiteral("DELETE FROM ventes WHERE id = 1"));
        const BackupRestorer::Outcome outcome = BackupRestorer::apply(db, QJsonObject { { QStringLiteral("data"), tables } });
        QVERIFY2(outcome.success, qPrintable(outcome.error));
        QCOMPARE(rows(db), before);
    }
};

// QTEST_MAIN starts a GUI application, which the font metrics in the receipt tests need.
QTEST_MAIN(TestCaisse)
#include "test_caisse.moc"
