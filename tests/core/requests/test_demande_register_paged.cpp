/*
 * Checks that the paged register of requests read from the database agrees with the in-memory
 * rules. initTestCase builds one TestEnv holding a generated shop plus hand-made requests and a
 * client. compare() prepares every request with its client name, filters the rows with
 * filterDemandes, then reads the same filter 30 rows at a time through countDemandes and
 * demandePage. It requires the same ids and texts in the same order, and the same register
 * figures. The environment is shared by every slot, so each write row acts on what earlier rows
 * left and their order matters.
 */
#include "database/sql.h"
#include "devtools/demo_generator.h"
#include "requests/demande_rules.h"
#include "requests/demande_service.h"
#include "sales/sales_service.h"
#include "support/test_env.h"

#include <QTest>

#include <memory>

using namespace velmora;
using namespace velmora::demandes;

class TestDemandeRegisterPaged : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestEnv> m_env;

    // The rows, the count and the figures against the rules in memory.
    void compare(const QString& when, const DemandeFilter& f = {})
    {
        const QList<DemandeRow> rows = prepareDemandes(loadDemandes(), ClientNames(sales::loadClients()));
        QList<qint64> expected;
        QStringList expectedTexts;
        // filterDemandes returns indices into rows, in the order expected from the pages.
        for (int i : filterDemandes(rows, f)) {
            expected << rows.at(i).demande.id.value_or(0);
            expectedTexts << rows.at(i).client + rows.at(i).date;
        }
        QList<qint64> paged;
        QStringList texts;
        const int count = countDemandes(f);
        // Offsets step by the page size until the count; a count of 65 reads offsets 0, 30 and 60.
        for (int offset = 0; offset < count; offset += 30)
            for (const DemandeRow& r : demandePage(f, offset, 30)) {
                paged << r.demande.id.value_or(0);
                texts << r.client + r.date;
            }
        // Ids and client-plus-date texts must match in order, and the data tag names the failing
        // case.
        QVERIFY2(paged == expected && texts == expectedTexts, qPrintable(when));
        const DemandeFigures a = demandeRegisterFigures();
        const DemandeFigures b = demandeFigures(rows);
        // The figures are compared field by field: total, pending, quotes and proformas.
        QVERIFY2(a.total == b.total && a.enAttente == b.enAttente && a.devis == b.devis && a.proformas == b.proformas,
            qPrintable(when + QStringLiteral(": figures")));
    }

private Q_SLOTS:
    // A generated shop, then requests of the same instant, of a client that is gone, with a type
    // and status in capitals (not counted as "devis"/"en_attente") and a quote in the client's name.
    void initTestCase()
    {
        // The environment must exist before the generator writes.
        m_env = std::make_unique<test::TestEnv>();
        demo::GeneratorOptions o;
        // The seed and now are fixed for the generator.
        o.seed = 3;
        o.now = QDateTime(QDate(2026, 12, 15), QTime(18, 0));
        o.days = 200;
        o.categories = 2;
        o.produits = 8;
        o.fournisseurs = 2;
        o.clients = 12;
        o.ventes = 10;
        o.maxLines = 1;
        o.stocks = 5;
        o.depenses = 1;
        o.demandes = 300;
        demo::generate(o);
        // Client 9001's name carries double quotes, used by the quote search row.
        sql::exec(QStringLiteral("INSERT INTO clients (id, nom, email, telephone, adresse, createdAt) VALUES (9001, "
                                 "'Awa \"la grande\"', 'a@x.bf', '70000000', 'Ouaga', 0)"));
        const qint64 dec10 = QDateTime(QDate(2026, 12, 10), QTime(9, 0)).toMSecsSinceEpoch();
        // Request 9103 points at a client id with no row; 9104 uses a type and status in capitals.
        const QList<QVariantList> rows { { 9101, 9001, "devis", "en_attente" }, { 9102, 9001, "proforma", "approuve" },
            { 9103, 777777, "devis", "refuse" }, { 9104, 9001, "DEVIS", "EN_ATTENTE" } };
        for (const QVariantList& r : rows)
            sql::exec(
                QStringLiteral("INSERT INTO demandes (id, clientId, type, date, total, statut) VALUES (?, ?, ?, ?, 1500, ?)"),
                { r.at(0), r.at(1), r.at(2), dec10, r.at(3) });
    }
    void cleanupTestCase() { m_env.reset(); }

    void filtersAndSearches_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<qint64>("clientId");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("statut");
        QTest::newRow("all") << "" << qint64(0) << kTous << kTous;
        QTest::newRow("one letter") << "a" << qint64(0) << kTous << kTous;
        QTest::newRow("many matches") << "devis" << qint64(0) << kTous << kTous;
        QTest::newRow("total as a real") << "1500" << qint64(0) << kTous << kTous;
        QTest::newRow("date text") << "10/12/2026" << qint64(0) << kTous << kTous;
        QTest::newRow("quote") << "\"la gr" << qint64(0) << kTous << kTous;
        QTest::newRow("unknown client is not searched by that name") << "inconnu" << qint64(0) << kTous << kTous;
        QTest::newRow("client") << "" << qint64(9001) << kTous << kTous;
        QTest::newRow("type") << "" << qint64(0) << kProforma << kTous;
        QTest::newRow("status") << "" << qint64(0) << kTous << kEnAttente;
        QTest::newRow("everything") << "15" << qint64(9001) << kDevis << kEnAttente;
        QTest::newRow("nothing") << "zzzz" << qint64(0) << kTous << kTous;
    }
    void filtersAndSearches()
    {
        QFETCH(QString, search);
        QFETCH(qint64, clientId);
        QFETCH(QString, type);
        QFETCH(QString, statut);
        DemandeFilter f;
        f.search = search;
        // A client id of 0 in the data leaves the client filter unset.
        if (clientId)
            f.clientId = clientId;
        f.type = type;
        f.statut = statut;
        compare(QString::fromLatin1(QTest::currentDataTag()), f);
    }

    void writesAreSeenAtTheNextRead_data()
    {
        QTest::addColumn<QString>("statement");
        // Request 9200 is inserted here and updated by the next row, which relies on this row
        // having run first.
        QTest::newRow("new") << "INSERT INTO demandes (id, clientId, type, date, total, statut) VALUES (9200, 9001, 'devis', "
                                "1765800000000, 300, 'en_attente')";
        QTest::newRow("answered") << "UPDATE demandes SET statut = 'approuve' WHERE id = 9200";
        QTest::newRow("client renamed") << "UPDATE clients SET nom = 'Aminata' WHERE id = 9001";
        // Client 9001 is deleted while its requests remain, then inserted again by the next row.
        QTest::newRow("client deleted") << "DELETE FROM clients WHERE id = 9001";
        QTest::newRow("client comes back") << "INSERT INTO clients (id, nom, email, telephone, adresse, createdAt) VALUES "
                                              "(9001, 'Awa', 'a@x.bf', '70000000', 'Ouaga', 0)";
        QTest::newRow("deleted") << "DELETE FROM demandes WHERE id = 9101";
        QTest::newRow("id changed") << "UPDATE demandes SET id = 9300 WHERE id = 9102";
    }
    void writesAreSeenAtTheNextRead()
    {
        QFETCH(QString, statement);
        // The write goes straight to SQL, so the next read by compare() must already reflect it.
        sql::exec(statement);
        compare(QString::fromLatin1(QTest::currentDataTag()));
    }
};

QTEST_GUILESS_MAIN(TestDemandeRegisterPaged)
#include "test_demande_register_paged.moc"
