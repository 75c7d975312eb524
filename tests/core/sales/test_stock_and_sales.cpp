/*
 * Tests the database classes for products, stock entries, sales, payments, requests, the shop
 * profile and accounts. It covers how stock entries and sale lines move a product's stock, that a
 * multi-step write either completes or leaves every table as it was, and that values which would
 * not read back as written are refused. Each slot builds its own TestEnv, so nothing carries over
 * between slots. The helpers create rows through the DB classes with fixed prices. snapshot
 * renders every row of the touched tables as text, so equal snapshots before and after a failed
 * write show nothing changed.
 */
#include "accounts/user_db.h"
#include "catalogue/produit_db.h"
#include "catalogue/stock_db.h"
#include "catalogue/stock_rules.h"
#include "database/database_error.h"
#include "database/database_service.h"
#include "database/sql.h"
#include "expenses/depense_db.h"
#include "records/record_support.h"
#include "requests/demande_db.h"
#include "sales/balance.h"
#include "sales/client_db.h"
#include "sales/payment_db.h"
#include "sales/vente_db.h"
#include "settings/boutique_db.h"
#include "support/test_env.h"
#include "util/clock.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <functional>
#include <limits>

using namespace velmora;
using velmora::test::LogCapture;
using velmora::test::TestEnv;

namespace {

// Every product gets price 1000 and category 1; the new id is returned.
qint64 addProduit(const char* nom, qint64 quantite)
{
    Produit p;
    p.nom = QString::fromUtf8(nom);
    p.description = QStringLiteral("test");
    p.prix = 1000;
    p.quantiteEnStock = quantite;
    p.categorieId = 1;
    return ProduitDB().create(p);
}

qint64 stockOf(qint64 produitId)
{
    // Reads the stock column straight from the table.
    return sql::scalar(QStringLiteral("SELECT quantiteEnStock FROM produits WHERE id = ?"), { produitId }).toLongLong();
}

Stock entry(qint64 produitId, qint64 quantite)
{
    // Supplier 1, a unit price of 1500 and a fixed entry date; with 10 units the entry's total is
    // 15000.
    return Stock { std::nullopt, 1, produitId, quantite, 1500, QDateTime(QDate(2026, 12, 1), QTime(8, 0)), Clock::nowMs(),
        std::nullopt };
}

qint64 addVente(qint64 clientId, double total)
{
    // A sale dated at the test clock; its lines and payments are added separately.
    return VenteDB().createVente(Vente { std::nullopt, clientId, Clock::now(), total, std::nullopt, std::nullopt });
}

qint64 addLine(qint64 venteId, qint64 produitId, qint64 quantite)
{
    // Unit price 1000, so the line total is the quantity times 1000.
    return VenteDB().createVenteDetail(VenteDetail { std::nullopt, venteId, produitId, quantite, 1000, quantite * 1000.0 });
}

qint64 addPayment(qint64 venteId, double amount)
{
    // A payment timestamped at the test clock.
    return PaymentDB().create(Payment { std::nullopt, venteId, amount, Clock::nowMs(), std::nullopt, std::nullopt });
}

// Every row of the tables a multi-step write touches, as text.
QString snapshot()
{
    QStringList out;
    for (const char* table : { "produits", "stocks", "ventes", "vente_details", "payments", "demandes", "demande_details",
             "clients", "depenses", "boutique", "users" }) {
        // Rows are ordered by id so two snapshots of the same data are equal text.
        QSqlQuery q = sql::exec(QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(QLatin1String(table)));
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
            out << QLatin1String(table) + QLatin1Char(':') + cells.join(QLatin1Char(','));
        }
    }
    return out.join(QLatin1Char('\n'));
}

// What a test does to the stock entry after creating it.
enum class Step { None, Update, Remove };

using Write = std::function<void()>;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

} // namespace

// Lets a std::function be a QTest data column.
Q_DECLARE_METATYPE(Write)

class TestStockAndSales : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Products A (5 in stock) and B (20); one entry of 10 units of A is created, then changed or deleted.
    void stockEntryMovesStock_data()
    {
        // a and b are the stocks expected for A and B after the step. For example, moving the
        // entry to B with 10 gives A 15 - 10 = 5 and B 20 + 10 = 30.
        QTest::addColumn<int>("step");
        QTest::addColumn<char>("product");
        QTest::addColumn<qint64>("quantity");
        QTest::addColumn<qint64>("a");
        QTest::addColumn<qint64>("b");
        QTest::newRow("create") << int(Step::None) << 'A' << qint64(10) << qint64(15) << qint64(20);
        QTest::newRow("update: same product, same quantity")
            << int(Step::Update) << 'A' << qint64(10) << qint64(15) << qint64(20);
        QTest::newRow("update: same product, fewer") << int(Step::Update) << 'A' << qint64(4) << qint64(9) << qint64(20);
        QTest::newRow("update: same product, more") << int(Step::Update) << 'A' << qint64(25) << qint64(30) << qint64(20);
        QTest::newRow("update: other product, same quantity")
            << int(Step::Update) << 'B' << qint64(10) << qint64(5) << qint64(30);
        QTest::newRow("update: other product, other quantity")
            << int(Step::Update) << 'B' << qint64(3) << qint64(5) << qint64(23);
        // The old 10 is taken back and -8 added: 15 - 10 - 8 = -3.
        QTest::newRow("update: to a negative quantity") << int(Step::Update) << 'A' << qint64(-8) << qint64(-3) << qint64(20);
        QTest::newRow("delete") << int(Step::Remove) << 'A' << qint64(0) << qint64(5) << qint64(20);
    }
    void stockEntryMovesStock()
    {
        QFETCH(int, step);
        QFETCH(char, product);
        QFETCH(qint64, quantity);
        QFETCH(qint64, a);
        QFETCH(qint64, b);
        TestEnv env;
        const qint64 idA = addProduit("A", 5);
        const qint64 idB = addProduit("B", 20);
        Stock s = entry(idA, 10);
        // Creating the entry adds its 10 units to A at once: 5 + 10 = 15.
        s.id = StockDB().create(s);
        QCOMPARE(stockOf(idA), qint64(15));

        if (Step(step) == Step::Update) {
            Stock changed = s;
            changed.produitId = product == 'A' ? idA : idB;
            changed.quantite = quantity;
            changed.updatedAt = Clock::nowMs();
            QCOMPARE(StockDB().update(changed), 1);
            // The stored entry must read back equal to the changed record, field by field through
            // toMap.
            QCOMPARE(StockDB().getStockById(*s.id)->toMap(), changed.toMap());
        } else if (Step(step) == Step::Remove) {
            QCOMPARE(StockDB().remove(*s.id), 1);
            QVERIFY(!StockDB().getStockById(*s.id));
        }
        QCOMPARE(stockOf(idA), a);
        QCOMPARE(stockOf(idB), b);
    }

    // The entry adds 5 to an empty stock and the sale of 7 brings it to -2. Deleting the entry
    // takes its 5 out again, giving -7; no step is refused for going below zero.
    void stockMayGoNegative()
    {
        TestEnv env;
        const qint64 p = addProduit("Ciment", 0);
        const qint64 s = StockDB().create(entry(p, 5));
        addLine(addVente(1, 7000), p, 7);
        QCOMPARE(stockOf(p), qint64(-2));
        StockDB().remove(s);
        QCOMPARE(stockOf(p), qint64(-7));
    }

    void unknownEntryFailsBeforeChangingAnything_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("withId");
        QTest::newRow("update of a missing id") << int(Step::Update) << true;
        QTest::newRow("update without id") << int(Step::Update) << false;
        QTest::newRow("delete of a missing id") << int(Step::Remove) << true;
    }
    void unknownEntryFailsBeforeChangingAnything()
    {
        QFETCH(int, step);
        QFETCH(bool, withId);
        TestEnv env;
        const qint64 p = addProduit("A", 5);
        StockDB().create(entry(p, 10));
        const QString before = snapshot();
        Stock ghost = entry(p, 99);
        // 4242 matches no entry; without an id the update has no row to name.
        if (withId)
            ghost.id = 4242;
        if (Step(step) == Step::Update)
            QVERIFY_THROWS_EXCEPTION(DatabaseError, StockDB().update(ghost));
        else
            QVERIFY_THROWS_EXCEPTION(DatabaseError, StockDB().remove(4242));
        QCOMPARE(snapshot(), before);
    }

    // A failure of the later statement of a multi-step write leaves every row as it was.
    void failedWritesChangeNothing_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("operation");
        // Each row gives when a trigger raising boom fires and which operation to run. The WHEN on
        // nom = 'B' lets the move on A pass and fails the later move on B.
        QTest::newRow("stock create: insert fails") << "BEFORE INSERT ON stocks"
                                                    << "stock create";
        QTest::newRow("stock update: entry write fails") << "BEFORE UPDATE ON stocks"
                                                         << "stock update";
        QTest::newRow("stock update to another product: second move fails") << "BEFORE UPDATE ON produits WHEN NEW.nom = 'B'"
                                                                            << "stock update B";
        QTest::newRow("stock delete: delete fails") << "BEFORE DELETE ON stocks"
                                                    << "stock delete";
        QTest::newRow("sale line: insert fails") << "BEFORE INSERT ON vente_details"
                                                 << "sale line";
        QTest::newRow("sale delete: second stock return fails") << "BEFORE UPDATE ON produits WHEN NEW.nom = 'B'"
                                                                << "sale delete";
        QTest::newRow("sale delete: line delete fails") << "BEFORE DELETE ON vente_details"
                                                        << "sale delete";
        QTest::newRow("sale delete: sale delete fails") << "BEFORE DELETE ON ventes"
                                                        << "sale delete";
        QTest::newRow("request delete: request delete fails") << "BEFORE DELETE ON demandes"
                                                              << "request delete";
    }
    void failedWritesChangeNothing()
    {
        QFETCH(QString, trigger);
        QFETCH(QString, operation);
        TestEnv env;
        const qint64 a = addProduit("A", 10);
        const qint64 b = addProduit("B", 20);
        Stock s = entry(a, 4);
        s.id = StockDB().create(s);
        const qint64 vente = addVente(1, 5000);
        addLine(vente, a, 3);
        addLine(vente, b, 2);
        addPayment(vente, 2000);
        Demande d;
        d.clientId = 1;
        d.type = QStringLiteral("devis");
        d.date = Clock::now();
        d.statut = QStringLiteral("en_attente");
        const qint64 demande = DemandeDB().createDemande(d);
        // Two request lines on A and B, so deleting the request has several statements to undo.
        DemandeDB().createDemandeDetail(DemandeDetail { std::nullopt, demande, a, 1, 1000, 1000, std::nullopt });
        DemandeDB().createDemandeDetail(DemandeDetail { std::nullopt, demande, b, 2, 1000, 2000, std::nullopt });

        // The trigger is added after the setup, so only the operation under test is hit.
        sql::exec(QStringLiteral("CREATE TRIGGER boom %1 BEGIN SELECT RAISE(ABORT, 'boom'); END").arg(trigger));
        const QString before = snapshot();
        try {
            if (operation == QLatin1String("stock create")) {
                StockDB().create(entry(a, 6));
            } else if (operation == QLatin1String("stock update")) {
                s.quantite = 9;
                StockDB().update(s);
            } else if (operation == QLatin1String("stock update B")) {
                s.produitId = b;
                StockDB().update(s);
            } else if (operation == QLatin1String("stock delete")) {
                StockDB().remove(*s.id);
            } else if (operation == QLatin1String("sale line")) {
                addLine(vente, a, 1);
            } else if (operation == QLatin1String("sale delete")) {
                VenteDB().deleteVente(vente);
            } else if (operation == QLatin1String("request delete")) {
                DemandeDB().deleteDemande(demande);
            }
            // Reached only if the operation did not throw.
            QFAIL("the write went through");
        } catch (const DatabaseError& e) {
            // The error carries the trigger's message.
            QVERIFY2(e.message().contains(QStringLiteral("boom")), qPrintable(e.message()));
        }
        QCOMPARE(snapshot(), before);
        // A: 10 + 4 from the entry - 3 sold = 11. B: 20 - 2 = 18. These are the stocks before the
        // failed operation.
        QCOMPARE(stockOf(a), qint64(11));
        QCOMPARE(stockOf(b), qint64(18));

        // The connection is usable again and writes commit on their own.
        sql::exec(QStringLiteral("DROP TRIGGER boom"));
        // One more unit of A sold: 11 - 1 = 10.
        addLine(vente, a, 1);
        // Reading after the database is closed and reopened shows this write was committed.
        env.closeDatabase();
        QCOMPARE(stockOf(a), qint64(10));
    }

    // An operation inside a caller's transaction is rolled back with it.
    void writesJoinTheCallersTransaction()
    {
        TestEnv env;
        const qint64 p = addProduit("A", 10);
        const QString before = snapshot();
        // The lambda makes a sale, a line and a stock entry, then throws. transaction must pass
        // the DatabaseError on and undo all three writes.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, DatabaseService::transaction([&] {
            const qint64 vente = addVente(1, 3000);
            addLine(vente, p, 3);
            StockDB().create(entry(p, 50));
            throw DatabaseError(QStringLiteral("annulé"));
        }));
        QCOMPARE(snapshot(), before);
    }

    // Riz: 10 - 3 = 7, then - 1 = 6, then the other sale's line leaves 5. Deleting the first sale
    // gives back its 3 + 1, giving 9. Huile: 4 - 1 = 3, and back to 4.
    void saleMovesStockAndDeletionGivesItBack()
    {
        TestEnv env;
        const qint64 p = addProduit("Riz", 10);
        const qint64 q = addProduit("Huile", 4);
        const qint64 vente = addVente(1, 5000);
        QCOMPARE(stockOf(p), qint64(10)); // a sale alone moves nothing
        addLine(vente, p, 3);
        QCOMPARE(stockOf(p), qint64(7));
        addLine(vente, q, 1);
        addLine(vente, p, 1);
        QCOMPARE(stockOf(p), qint64(6));
        QCOMPARE(stockOf(q), qint64(3));
        const qint64 other = addVente(2, 1000);
        addLine(other, p, 1);
        addPayment(vente, 2000);
        addPayment(vente, 500);
        QCOMPARE(VenteDB().getDetailsForVente(vente).size(), 3);

        // One sale deleted, with its three lines.
        QCOMPARE(VenteDB().deleteVente(vente), 1);
        QCOMPARE(stockOf(p), qint64(9)); // 10, less the other sale's line
        QCOMPARE(stockOf(q), qint64(4));
        QVERIFY(VenteDB().getDetailsForVente(vente).isEmpty());
        QCOMPARE(VenteDB().getDetailsForVente(other).size(), 1);
        QCOMPARE(VenteDB().getAllVentes().size(), 1);
        QCOMPARE(PaymentDB().getPaymentsByVenteId(vente).size(), 2); // payments stay

        // A second delete finds nothing, returns 0 and moves no stock.
        QCOMPARE(VenteDB().deleteVente(vente), 0);
        QCOMPARE(stockOf(p), qint64(9));
    }

    void paidAmountOfASale()
    {
        TestEnv env;
        Vente v { std::nullopt, 1, Clock::now(), 3000, std::nullopt, std::nullopt };
        v.id = VenteDB().createVente(v);
        const auto paid
            = [&v] { return sales::paidOf(sales::paidAmounts(PaymentDB().getPaymentsByVenteId(*v.id, BadRows::Fail)), *v.id); };
        QCOMPARE(paid(), 0.0);
        addPayment(*v.id, 1000.5);
        addPayment(*v.id, 499.5);
        // 70 is paid on another sale id and must not count, so the paid amount is 1000.5 + 499.5 =
        // 1500.
        addPayment(*v.id + 1, 70);
        QCOMPARE(paid(), 1500.0);
        // The amounts grouped over all payments give the same 1500 for this sale.
        QCOMPARE(PaymentDB().getPaidAmountsByVente().value(*v.id), 1500.0);
    }

    void demandesNewestFirst()
    {
        TestEnv env;
        auto add = [](const QDateTime& date, const char* obs) {
            Demande d;
            d.clientId = 1;
            d.type = QStringLiteral("devis");
            d.date = date;
            d.statut = QStringLiteral("en_attente");
            d.observations = QString::fromUtf8(obs);
            return DemandeDB().createDemande(d);
        };
        // Added out of date order; getAllDemandes must return them newest first.
        add(Clock::now().addDays(-1), "hier");
        add(Clock::now(), "aujourd'hui");
        add(Clock::now().addDays(-400), "ancienne");
        add(Clock::now().addSecs(-60), "il y a une minute");
        QStringList order;
        for (const Demande& d : DemandeDB().getAllDemandes())
            order << *d.observations;
        QCOMPARE(order, QStringList({ "aujourd'hui", "il y a une minute", "hier", "ancienne" }));
    }

    void deleteDemandeRemovesItsLinesOnly()
    {
        TestEnv env;
        const qint64 p = addProduit("A", 10);
        Demande d;
        d.clientId = 1;
        d.type = QStringLiteral("proforma");
        d.date = Clock::now();
        d.statut = QStringLiteral("en_attente");
        const qint64 first = DemandeDB().createDemande(d);
        const qint64 second = DemandeDB().createDemande(d);
        // Two lines for the first request and one for the second.
        for (qint64 id : { first, first, second })
            DemandeDB().createDemandeDetail(DemandeDetail { std::nullopt, id, p, 4, 1000, 4000, std::nullopt });
        QCOMPARE(stockOf(p), qint64(10)); // requests never move stock

        // Deletes the request and its two lines; the second request's line stays.
        QCOMPARE(DemandeDB().deleteDemande(first), 1);
        QVERIFY(DemandeDB().getDetailsForDemande(first).isEmpty());
        QCOMPARE(DemandeDB().getDetailsForDemande(second).size(), 1);
        QCOMPARE(DemandeDB().getAllDemandes().size(), 1);
        QCOMPARE(stockOf(p), qint64(10));
        QCOMPARE(DemandeDB().deleteDemande(first), 0);
    }

    void shopProfileIsCreatedOnFirstRead()
    {
        TestEnv env;
        // A fresh database has no profile row. The first read returns the defaults, with no id and
        // the clock's time as createdAt.
        const Boutique first = BoutiqueDB().getBoutique();
        QVERIFY(!first.id);
        QCOMPARE(first.nom, QStringLiteral("Boutique"));
        QCOMPARE(first.adresse, QStringLiteral("123 Rue, Ville"));
        QCOMPARE(first.telephone, QStringLiteral("+226 123456789"));
        QCOMPARE(first.taxe, 0.0);
        QCOMPARE(first.primaryColorHex, std::optional<QString>(QStringLiteral("#00BFA5")));
        QCOMPARE(first.createdAt, Clock::now());
        QVERIFY(!first.logoPath && !first.headerImagePath && !first.ifu && !first.rccm && !first.updatedAt);

        // Five seconds later the read returns the stored row: id 1 with the first read's
        // createdAt, not new defaults made now.
        Clock::advance(5000);
        const Boutique second = BoutiqueDB().getBoutique();
        QCOMPARE(second.id, std::optional<qint64>(1));
        Boutique expected = first;
        expected.id = 1;
        QCOMPARE(second.toMap(), expected.toMap()); // the stored row, created at the first read
        // Exactly one row after two reads.
        QCOMPARE(sql::scalar(QStringLiteral("SELECT COUNT(*) FROM boutique")).toInt(), 1);
    }

    void upsertChangesTheSingleRow_data()
    {
        // existing reads the profile first so a row is present; recordId is the id set on the
        // record passed to upsert. Every case must return 1 and leave a single row.
        QTest::addColumn<bool>("existing");
        QTest::addColumn<std::optional<qint64>>("recordId");
        QTest::addColumn<qint64>("result");
        QTest::newRow("no row: inserted") << false << std::optional<qint64>() << qint64(1);
        QTest::newRow("row, record without id: updated") << true << std::optional<qint64>() << qint64(1);
        QTest::newRow("row, record with its id: updated") << true << std::optional<qint64>(1) << qint64(1);
    }
    void upsertChangesTheSingleRow()
    {
        QFETCH(bool, existing);
        QFETCH(std::optional<qint64>, recordId);
        QFETCH(qint64, result);
        TestEnv env;
        if (existing)
            BoutiqueDB().getBoutique();
        Boutique b = BoutiqueDB::defaultProfile();
        b.id = recordId;
        b.nom = QStringLiteral("Épicerie Wend-Kuuni");
        b.ifu = QStringLiteral("00098765A");
        b.updatedAt = Clock::now();
        QCOMPARE(BoutiqueDB().upsertBoutique(b), result);
        QCOMPARE(sql::scalar(QStringLiteral("SELECT COUNT(*) FROM boutique")).toInt(), 1);
        const Boutique read = BoutiqueDB().getBoutique();
        QCOMPARE(read.nom, b.nom);
        QCOMPARE(read.ifu, b.ifu);
        QCOMPARE(read.updatedAt, b.updatedAt);
    }

    void oldProfileTableGainsItsColumns()
    {
        TestEnv env;
        sql::exec(QStringLiteral("DROP TABLE boutique"));
        // An older profile table of twelve columns without ifu or rccm, with tax as INTEGER.
        sql::exec(QStringLiteral("CREATE TABLE boutique (id INTEGER PRIMARY KEY, nom TEXT, adresse TEXT, telephone TEXT, "
                                 "email TEXT, siteWeb TEXT, taxe INTEGER, logoPath TEXT, headerImagePath TEXT, "
                                 "primaryColorHex TEXT, createdAt INTEGER, updatedAt INTEGER)"));
        sql::exec(QStringLiteral("INSERT INTO boutique (nom, adresse, telephone, email, taxe, createdAt) "
                                 "VALUES ('Ancienne', 'Bobo', '20 00', 'a@b.bf', 18, 0)"));
        LogCapture log;
        // The first read adds the missing columns and logs one line for each column it checks.
        const Boutique b = BoutiqueDB().getBoutique();
        QCOMPARE(b.nom, QStringLiteral("Ancienne"));
        QCOMPARE(b.taxe, 18.0);
        QVERIFY(!b.ifu);
        QCOMPARE(log.lines(),
            QStringList({ "  ℹ️  Colonne primaryColorHex existe déjà", "  ✅ Colonne ifu ajoutée à la table boutique",
                "  ✅ Colonne rccm ajoutée à la table boutique" }));
        // The two added columns come after the twelve old ones.
        QCOMPARE(
            sql::columnNames(DatabaseService().database(), QStringLiteral("boutique")).mid(12), QStringList({ "ifu", "rccm" }));

        log.clear();
        Boutique changed = b;
        changed.rccm = QStringLiteral("BF-BBD-2020");
        // The upsert checks the columns again; now all three are reported as already present.
        QCOMPARE(BoutiqueDB().upsertBoutique(changed), 1);
        QCOMPARE(log.lines(),
            QStringList({ "  ℹ️  Colonne primaryColorHex existe déjà", "  ℹ️  Colonne ifu existe déjà",
                "  ℹ️  Colonne rccm existe déjà" }));
        QCOMPARE(BoutiqueDB().getBoutique().rccm, changed.rccm);
    }

    void missingProfileTableIsLoggedThenFails()
    {
        TestEnv env;
        sql::exec(QStringLiteral("DROP TABLE boutique"));
        LogCapture log;
        // With no table, the column step logs three lines before getBoutique throws. The first is
        // the error adding primaryColorHex, and the second holds no such table.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, BoutiqueDB().getBoutique());
        QCOMPARE(log.lines().size(), 3);
        QVERIFY(log.lines().at(0).startsWith(QStringLiteral("  ⚠️  Erreur lors de l'ajout de primaryColorHex: ")));
        QVERIFY2(log.lines().at(1).contains(QStringLiteral("no such table")), qPrintable(log.joined()));
    }
    // A value that would not read back as written (NaN is stored as NULL, an infinity is no
    // amount, an invalid date has no milliseconds) is refused before anything is written.
    void unreadableValuesAreNotWritten_data()
    {
        // Each row is a write and the start of the RecordError message it must throw.
        QTest::addColumn<Write>("write");
        QTest::addColumn<QString>("message");
        const QString number = QStringLiteral("Nombre invalide : ");
        const QString date = QStringLiteral("Date invalide : une date valide est requise");
        // A stored product with its id dropped, created again with a NaN price.
        QTest::newRow("product price NaN") << Write([] {
            Produit p = ProduitDB().getAllProduits().first();
            p.id.reset();
            p.prix = kNaN;
            ProduitDB().create(p);
        }) << number + "NaN";
        QTest::newRow("product price changed to infinity") << Write([] {
            Produit p = ProduitDB().getAllProduits().first();
            p.prix = kInf;
            ProduitDB().update(p);
        }) << number + "infini";
        QTest::newRow("sale total infinity") << Write([] { addVente(1, kInf); }) << number + "infini";
        // This line would take 2 from Riz; the final stock check shows it did not.
        QTest::newRow("sale line price NaN: stock not lowered") << Write([] {
            VenteDB().createVenteDetail(VenteDetail { std::nullopt, 1, 1, 2, kNaN, kNaN });
        }) << number + "NaN";
        QTest::newRow("payment of minus infinity") << Write([] { addPayment(1, -kInf); }) << number + "infini";
        QTest::newRow("expense NaN") << Write([] {
            DepenseDB().create(Depense { std::nullopt, kNaN, QStringLiteral("Loyer"), Clock::now(), Clock::now(), std::nullopt });
        }) << number + "NaN";
        QTest::newRow("request line total infinity") << Write([] {
            DemandeDB().createDemandeDetail(DemandeDetail { std::nullopt, 1, 1, 1, 100, kInf, std::nullopt });
        }) << number + "infini";
        QTest::newRow("shop tax NaN") << Write([] {
            Boutique b = BoutiqueDB().getBoutique();
            b.taxe = kNaN;
            BoutiqueDB().upsertBoutique(b);
        }) << number + "NaN";
        // An invalid QDateTime has no milliseconds to store.
        QTest::newRow("sale without a date") << Write([] {
            VenteDB().createVente(Vente { std::nullopt, 1, QDateTime(), 100, std::nullopt, std::nullopt });
        }) << date;
        QTest::newRow("sale date beyond what reads back") << Write([] {
            VenteDB().createVente(
                Vente { std::nullopt, 1, QDateTime(QDate(300000, 1, 1), QTime(0, 0)), 100, std::nullopt, std::nullopt });
        }) << "Date hors limites";
        QTest::newRow("expense date changed to invalid") << Write([] {
            Depense d = DepenseDB().getAllDepenses().first();
            // The 30th of February is no date, so this QDateTime is invalid.
            d.date = QDateTime(QDate(2026, 2, 30), QTime(10, 0));
            DepenseDB().update(d);
        }) << date;
        QTest::newRow("client without creation date") << Write([] {
            // A default Client has no creation date.
            Client c;
            c.nom = QStringLiteral("Awa");
            ClientDB().create(c);
        }) << date;
        QTest::newRow("stock entry without a date: stock not raised") << Write([] {
            Stock s = entry(1, 10);
            s.dateEntree = QDateTime();
            StockDB().create(s);
        }) << date;
        // Only the start of the message is checked; here that includes the year.
        QTest::newRow("stock entry in year 10000") << Write([] {
            Stock s = entry(1, 10);
            s.dateEntree = QDateTime(QDate(10000, 1, 1), QTime(0, 0));
            StockDB().create(s);
        }) << "Date hors limites : année 10000";
        QTest::newRow("account without creation date") << Write([] {
            // Built with createUser, then its creation date is cleared.
            User u = User::createUser(QStringLiteral("a@b.bf"), QStringLiteral("Awa"), QStringLiteral("secret1"), UserRole::agent,
                QStringLiteral("awa"));
            u.createdAt = QDateTime();
            UserDB().create(u);
        }) << date;
    }
    void unreadableValuesAreNotWritten()
    {
        QFETCH(Write, write);
        QFETCH(QString, message);
        TestEnv env;
        // Riz is added first, so it is product 1 in the fresh database; selling 2 of its 10 leaves
        // 8. A sale, an expense, a request and the profile exist so each update has a row to
        // change.
        addProduit("Riz", 10);
        addLine(addVente(1, 2000), 1, 2);
        DepenseDB().create(Depense { std::nullopt, 5000, QStringLiteral("Loyer"), Clock::now(), Clock::now(), std::nullopt });
        DemandeDB().createDemande(Demande { std::nullopt, 1, QStringLiteral("devis"), Clock::now(), 100,
            QStringLiteral("en_attente"), std::nullopt, std::nullopt, std::nullopt, std::nullopt });
        BoutiqueDB().getBoutique();
        const QString before = snapshot();
        try {
            write();
            QFAIL("the write was accepted");
        } catch (const RecordError& e) {
            QVERIFY2(e.message().startsWith(message), qPrintable(e.message()));
        }
        QCOMPARE(snapshot(), before);
        // Riz still at 10 - 2 = 8, so neither the refused sale line nor the refused stock entry
        // moved it.
        QCOMPARE(stockOf(1), 8);
    }

    // An entry whose stored date cannot be read stays in the list, with "-" as its date, and
    // can be deleted, its quantity given back.
    void unreadableStockDateKeepsTheEntryListed_data()
    {
        // Values written straight into dateEntree that cannot be read as the entry's date.
        QTest::addColumn<QString>("stored");
        QTest::newRow("a word") << "'hier'";
        QTest::newRow("impossible day") << "'2025-02-30T10:00:00.000'";
        QTest::newRow("empty text") << "''";
        QTest::newRow("NULL") << "NULL";
        QTest::newRow("a number") << "20250314";
    }
    void unreadableStockDateKeepsTheEntryListed()
    {
        QFETCH(QString, stored);
        TestEnv env;
        const qint64 riz = addProduit("Riz", 5);
        StockDB().create(entry(riz, 10));
        // Inserted with SQL outside StockDB; with the 3 added by hand below, the stock is 5 + 10 +
        // 3 = 18.
        sql::exec(QStringLiteral("INSERT INTO stocks (fournisseurId, produitId, quantite, prixUnitaire, dateEntree) "
                                 "VALUES (1, ?, 3, 1200, %1)")
                      .arg(stored),
            { riz });
        StockDB::moveProductStock(riz, 3); // as when the entry was recorded
        QCOMPARE(stockOf(riz), 18);

        const QList<Stock> stocks = StockDB().getAllStocks();
        QCOMPARE(stocks.size(), 2);
        // The readable entry comes first, and the raw one is still listed but with an invalid
        // date.
        QVERIFY(stocks[0].dateEntree.isValid());
        QVERIFY(!stocks[1].dateEntree.isValid());
        QCOMPARE(stocks[1].quantite, 3);
        // 3 × 1200 = 3600.
        QCOMPARE(stocks[1].prixTotal(), 3600);
        QVERIFY(StockDB().getStockById(*stocks[1].id));

        // Display rows built with empty lookups.
        const auto rows = catalogue::prepareStocks(stocks, catalogue::StockLookups());
        QCOMPARE(rows[0].date, QStringLiteral("01/12/2026"));
        QCOMPARE(rows[1].date, QStringLiteral("-"));
        // Oldest first: the entry without a readable date comes first.
        QCOMPARE(catalogue::stockOrder(rows, catalogue::StockSort::DateEntree, true), QList<int>({ 1, 0 }));
        catalogue::StockFilter filter;
        filter.search = QStringLiteral("3600");
        // 3600 matches only the raw entry's total; the other entry's is 10 × 1500 = 15000.
        QCOMPARE(catalogue::filterStocks(rows, filter), QList<int>({ 1 }));

        // Deleting gives its 3 units back out: 18 - 3 = 15.
        QCOMPARE(StockDB().remove(*stocks[1].id), 1);
        QCOMPARE(stockOf(riz), 15);
        QCOMPARE(StockDB().getAllStocks().size(), 1);
    }
};

// Runs the slots without a GUI application.
QTEST_GUILESS_MAIN(TestStockAndSales)
#include "test_stock_and_sales.moc"
