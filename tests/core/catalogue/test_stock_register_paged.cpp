/*
 * Checks that the stock register read from the database in blocks lists the same entries, in the
 * same order, with the same shown texts and figures as the in-memory stock rules, for every sort
 * in both directions and for each filter. Memory loads entries, products and suppliers and runs
 * prepareStocks, stockOrder and filterStocks. pagedIds walks stockRegisterPage up to the count
 * from stockRegisterFigures and checks each row against the memory row of the same id. One
 * database is shared by every slot, in declaration order: initTestCase seeds it, each later slot
 * changes it, and compare reads memory again before each check.
 */
#include "catalogue/catalogue_service.h"
#include "catalogue/registre_stocks_db.h"
#include "catalogue/stock_rules.h"
#include "database/database_service.h"
#include "database/sql.h"
#include "devtools/demo_generator.h"
#include "support/test_env.h"

#include <QTest>

#include <memory>

using namespace velmora;
using namespace velmora::catalogue;

namespace {

// The list as the screen computed it in memory: every entry with its names, filtered along the
// sorted order.
struct Memory {
    // Prepared rows with supplier and product names resolved; stale until read() is called again.
    QList<StockRow> rows;
    // Reloads from the database on each call, so memory reflects every write the slots made before
    // it.
    void read() { rows = prepareStocks(loadStocks(), StockLookups(loadProduits(), loadFournisseurs())); }
    // Ids in the order the screen would show them: the full order for this sort, kept only where
    // the filter matches. An entry without id yields 0.
    QList<qint64> ids(const StockFilter& f, StockSort sort, bool ascending) const
    {
        QList<qint64> out;
        // Given the order as third argument, filterStocks returns matching indexes in that order,
        // so no second sort of the filtered list is needed.
        for (int i : filterStocks(rows, f, stockOrder(rows, sort, ascending)))
            out << rows.at(i).stock.id.value_or(0);
        return out;
    }
    // Figures over the filtered indexes in their default order.
    StockFigures figures(const StockFilter& f) const { return stockFigures(rows, filterStocks(rows, f)); }
};

// The same through the database, a block at a time, with the texts shown checked on the way.
QList<qint64> pagedIds(const Memory& memory, const StockFilter& f, StockSort sort, bool ascending, QString* fault)
{
    // Pointers into memory.rows, valid only while memory is not read again during this walk. A
    // repeated id keeps the last row, and entries without id share key 0.
    QHash<qint64, const StockRow*> byId;
    for (const StockRow& r : memory.rows)
        byId.insert(r.stock.id.value_or(0), &r);
    QList<qint64> ids;
    // The count for the same filter bounds the walk, so an empty result makes no page call at all.
    const int count = stockRegisterFigures(f).count;
    // Blocks of 70: a count of 706, for example, gives offsets 0, 70, …, 700, eleven pages with 6
    // rows in the last.
    for (int offset = 0; offset < count; offset += 70)
        for (const StockRow& r : stockRegisterPage(f, sort, ascending, offset, 70)) {
            const qint64 id = r.stock.id.value_or(0);
            // Ids are kept in page order, so a row missing, repeated or misplaced across page
            // borders makes the list differ from memory's.
            ids << id;
            const StockRow* m = byId.value(id);
            // Only the first mismatch is recorded, and a row whose id memory does not know counts
            // as one. fault must point to a string that starts empty.
            if (fault->isEmpty()
                && (!m || m->fournisseur != r.fournisseur || m->produit != r.produit || m->unite != r.unite || m->date != r.date
                    || m->stock.quantite != r.stock.quantite || m->stock.prixUnitaire != r.stock.prixUnitaire))
                *fault = QStringLiteral("row of entry %1").arg(id);
        }
    return ids;
}

} // namespace

class TestStockRegisterPaged : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestEnv> m_env;
    // Shared by all slots; compare refreshes it each time.
    Memory m_memory;

    // Every sort in both directions, and the figures, against the rules in memory.
    void compare(const QString& when, const StockFilter& f = {})
    {
        // Read first, so memory sees the latest writes before either side is asked.
        m_memory.read();
        // The int loop covers each sort value from 0 up to PrixUnitaire through the cast back to
        // StockSort.
        for (int sort = 0; sort <= int(StockSort::PrixUnitaire); ++sort)
            for (bool ascending : { true, false }) {
                QString fault;
                const QList<qint64> paged = pagedIds(m_memory, f, StockSort(sort), ascending, &fault);
                // The message names the data tag, sort number and direction, so a failing
                // combination can be found.
                QVERIFY2(paged == m_memory.ids(f, StockSort(sort), ascending),
                    qPrintable(QStringLiteral("%1: sort %2 %3").arg(when).arg(sort).arg(ascending)));
                QVERIFY2(fault.isEmpty(), qPrintable(when + QStringLiteral(": ") + fault));
            }
        // Fields are compared exactly, moyenne included, so both sides must compute the mean
        // alike; the message prints every field but moyenne.
        const StockFigures a = stockRegisterFigures(f);
        const StockFigures b = m_memory.figures(f);
        QVERIFY2(a.count == b.count && a.total == b.total && a.moyenne == b.moyenne && a.plusGros == b.plusGros,
            qPrintable(QStringLiteral("%1: figures %2 %3 %4 / %5 %6 %7")
                           .arg(when)
                           .arg(a.count)
                           .arg(a.total)
                           .arg(a.plusGros)
                           .arg(b.count)
                           .arg(b.total)
                           .arg(b.plusGros)));
    }

private Q_SLOTS:
    // A generated shop, then the rows the rules care about: an entry whose date cannot be read,
    // entries of a product and of a supplier that are gone, names that sort by code units,
    // a product without unit, entries of the same instant.
    void initTestCase()
    {
        // Created first, so the generator and the raw inserts below write to this environment's
        // database.
        m_env = std::make_unique<test::TestEnv>();
        demo::GeneratorOptions o;
        // A fixed seed and a fixed now make the generated shop the same on every run.
        o.seed = 11;
        o.now = QDateTime(QDate(2026, 12, 15), QTime(18, 0));
        o.days = 300;
        o.categories = 3;
        o.produits = 25;
        o.fournisseurs = 4;
        o.clients = 5;
        o.ventes = 20;
        o.maxLines = 1;
        // Enough entries that every sort crosses many 70-row blocks.
        o.stocks = 700;
        o.depenses = 1;
        o.demandes = 1;
        demo::generate(o);
        // Discards the returned query; only the write matters.
        const auto exec = [](const QString& statement, const QVariantList& binds = {}) { sql::exec(statement, binds); };
        // Suppliers whose names differ by accent and by case, and one with an empty name, so the
        // two sides must agree on ordering by code units.
        exec(QStringLiteral(
            "INSERT INTO fournisseurs (id, nom) VALUES (901, 'Élise SARL'), (902, 'zoé'), (903, 'Zoé'), (904, '')"));
        // One product without unit and one whose name holds double quotes.
        exec(QStringLiteral("INSERT INTO produits (id, nom, prix, quantiteEnStock, unite) VALUES (801, 'Ébène', 10, 0, NULL), "
                            "(802, 'ail', 5, 0, 'kg'), (803, 'Ail \"rouge\"', 5, 0, 'sac')"));
        // Three entries at the same instant, two of them sharing a unit price; one with a date
        // text that cannot be read; one naming supplier 999 and one naming product 998, neither of
        // which exists.
        exec(QStringLiteral("INSERT INTO stocks (id, fournisseurId, produitId, quantite, prixUnitaire, dateEntree) VALUES "
                            "(5001, 901, 801, 3, 1500, '2026-12-10T08:00:00.000'), "
                            "(5002, 902, 802, 10, 150, '2026-12-10T08:00:00.000'), "
                            "(5003, 903, 803, 1, 1500, '2026-12-10T08:00:00.000'), "
                            "(5004, 904, 802, 2, 0, 'pas une date'), "
                            "(5005, 999, 801, 4, 2500, '2026-11-02T09:30:00.000'), "
                            "(5006, 901, 998, 7, 1000, '2026-11-02T09:30:00.000')"));
    }
    // Ends the environment, and with it the database shared by the slots.
    void cleanupTestCase() { m_env.reset(); }

    // Both sides read the same StockFilter, so each row only has to be read alike by memory and
    // the database, whatever it selects.
    void filtersSortsAndFigures_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("fournisseur");
        QTest::addColumn<QString>("produit");
        QTest::addColumn<QString>("minimum");
        QTest::addColumn<QString>("maximum");
        QTest::newRow("all") << ""
                             << "Tous"
                             << "Tous"
                             << ""
                             << "";
        QTest::newRow("one letter") << "e"
                                    << "Tous"
                                    << "Tous"
                                    << ""
                                    << "";
        QTest::newRow("two digits") << "15"
                                    << "Tous"
                                    << "Tous"
                                    << ""
                                    << "";
        QTest::newRow("many matches") << "000"
                                      << "Tous"
                                      << "Tous"
                                      << ""
                                      << "";
        QTest::newRow("name any case") << "ÉLISE"
                                       << "Tous"
                                       << "Tous"
                                       << ""
                                       << "";
        QTest::newRow("quote") << "\"rouge"
                               << "Tous"
                               << "Tous"
                               << ""
                               << "";
        QTest::newRow("date text") << "10/12/2026"
                                   << "Tous"
                                   << "Tous"
                                   << ""
                                   << "";
        QTest::newRow("unknown names") << "inconnu"
                                       << "Tous"
                                       << "Tous"
                                       << ""
                                       << "";
        // A search made only of the haystack separator character, which both sides must treat
        // alike.
        QTest::newRow("separator") << QString(QChar(Haystack::kSeparator)) << "Tous"
                                   << "Tous"
                                   << ""
                                   << "";
        QTest::newRow("supplier") << ""
                                  << "zoé"
                                  << "Tous"
                                  << ""
                                  << "";
        QTest::newRow("unknown product") << ""
                                         << "Tous"
                                         << "Produit inconnu"
                                         << ""
                                         << "";
        // A minimum written with a grouping space, against a plain maximum.
        QTest::newRow("range") << ""
                               << "Tous"
                               << "Tous"
                               << "1 500"
                               << "20000";
        QTest::newRow("unreadable bounds") << ""
                                           << "Tous"
                                           << "Tous"
                                           << "abc"
                                           << "xyz";
        // No match: the count is 0, so pagedIds asks for no page and both lists are empty.
        QTest::newRow("nothing") << "zzzz"
                                 << "Tous"
                                 << "Tous"
                                 << ""
                                 << "";
    }
    void filtersSortsAndFigures()
    {
        // The five data columns map one to one onto the StockFilter fields set below.
        QFETCH(QString, search);
        QFETCH(QString, fournisseur);
        QFETCH(QString, produit);
        QFETCH(QString, minimum);
        QFETCH(QString, maximum);
        StockFilter f;
        f.search = search;
        f.fournisseur = fournisseur;
        f.produit = produit;
        f.minAmount = minimum;
        f.maxAmount = maximum;
        // The data tag labels every failure message.
        compare(QString::fromLatin1(QTest::currentDataTag()), f);
    }

    // Any writer's change shows at the next read; a sale's stock decrease leaves the model alone.
    void writesAreSeenAtTheNextRead_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::newRow("new entry") << "INSERT INTO stocks (id, fournisseurId, produitId, quantite, prixUnitaire, dateEntree) "
                                      "VALUES (6001, 902, 803, 5, 300, '2026-12-15T10:00:00.000')";
        QTest::newRow("entry changed") << "UPDATE stocks SET quantite = 6, prixUnitaire = 350 WHERE id = 6001";
        QTest::newRow("entry deleted") << "DELETE FROM stocks WHERE id = 5001";
        QTest::newRow("product renamed") << "UPDATE produits SET nom = 'Ail blanc' WHERE id = 802";
        QTest::newRow("unit changed") << "UPDATE produits SET unite = 'tonne' WHERE id = 803";
        // Only the product's on-hand quantity changes, which register rows do not show; both sides
        // must still agree.
        QTest::newRow("stock moved") << "UPDATE produits SET quantiteEnStock = quantiteEnStock - 1 WHERE id = 803";
        QTest::newRow("product deleted") << "DELETE FROM produits WHERE id = 801";
        QTest::newRow("product comes back")
            << "INSERT INTO produits (id, nom, prix, quantiteEnStock) VALUES (801, 'Ébène', 10, 0)";
        QTest::newRow("supplier renamed") << "UPDATE fournisseurs SET nom = 'Zoë' WHERE id = 903";
        QTest::newRow("supplier deleted") << "DELETE FROM fournisseurs WHERE id = 902";
        // The old id must vanish from the paged list and the new one appear in its sorted place.
        QTest::newRow("entry id changed") << "UPDATE stocks SET id = 6002 WHERE id = 5003";
    }
    void writesAreSeenAtTheNextRead()
    {
        QFETCH(QString, statement);
        // Written straight to the database, not through the catalogue code, so the register must
        // pick it up on its own.
        sql::exec(statement);
        compare(QString::fromLatin1(QTest::currentDataTag()));
    }

    // A missing trigger or another time zone: the next opening builds the model again.
    void modelIsBuiltAgainWhenItMayBeStale()
    {
        // Without this trigger the insert below is not copied into the register model, so only a
        // rebuild at the next opening can show it.
        sql::exec(QStringLiteral("DROP TRIGGER registre_stocks_stock_ai"));
        sql::exec(QStringLiteral("INSERT INTO stocks (fournisseurId, produitId, quantite, prixUnitaire, dateEntree) "
                                 "VALUES (901, 802, 1, 99, '2026-12-14T10:00:00.000')"));
        // Closing makes the next access open the database again, where staleness must be detected.
        m_env->closeDatabase();
        compare(QStringLiteral("missing trigger"));
        // A changed fingerprint and a false product name in every register row: if the opening did
        // not rebuild, pagedIds would record a fault for the wrong names.
        sql::exec(QStringLiteral("UPDATE registre_stocks_etat SET valeur = 'autre' WHERE cle = 'empreinte'"));
        sql::exec(QStringLiteral("UPDATE registre_stocks SET produitNom = 'faux'"));
        m_env->closeDatabase();
        compare(QStringLiteral("other fingerprint"));
    }
};

// Runs the slots without a GUI application object.
QTEST_GUILESS_MAIN(TestStockRegisterPaged)
#include "test_stock_register_paged.moc"
