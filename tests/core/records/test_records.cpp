/*
 * Exercises each table's DB class against a real database. Every case that touches the database
 * creates a TestEnv first, inside the test function just before its check runs, so each starts
 * empty and ids begin at 1. Data-driven tests carry their body as a Check or Rows function in the
 * data column, so one test function can run many table-specific cases. The cases cover create and
 * read round trips, updates and removals, list reads that skip an unreadable row with exactly one
 * warning, and reads behind writes or sums that throw RecordError and leave every table unchanged.
 * They also cover numeric widening, stock date texts, timestamps taken from Clock, pinning the
 * local zone lookup, and times before 1970.
 */
#include "accounts/user_db.h"
#include "catalogue/catalogue_service.h"
#include "catalogue/categorie_db.h"
#include "catalogue/fournisseur_db.h"
#include "catalogue/produit_db.h"
#include "catalogue/stock_db.h"
#include "database/database_error.h"
#include "database/database_service.h"
#include "database/sql.h"
#include "expenses/depense_db.h"
#include "records/record_support.h"
#include "reporting/montants_db.h"
#include "requests/demande_approval.h"
#include "requests/demande_db.h"
#include "requests/demande_form.h"
#include "sales/balance.h"
#include "sales/client_db.h"
#include "sales/payment_db.h"
#include "sales/vente_db.h"
#include "sales/vente_editor.h"
#include "settings/boutique_db.h"
#include "support/db_probe.h"
#include "support/test_env.h"
#include "util/clock.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <functional>

using namespace velmora;
using velmora::test::LogCapture;
using velmora::test::TestEnv;

using Check = std::function<void()>;
// Metatype declarations let the lambdas be stored in QTest data columns and fetched with QFETCH.
Q_DECLARE_METATYPE(Check)
using Rows = std::function<QStringList()>;
Q_DECLARE_METATYPE(Rows)

namespace {

const QDateTime kMorning(QDate(2025, 3, 14), QTime(9, 26, 53, 589));
const QDateTime kEvening(QDate(2025, 3, 14), QTime(18, 2, 0, 7));
constexpr qint64 kMs1 = 1741944413589; // 2025-03-14 09:26:53.589 UTC
// Distinct from kMs1, so a row's createdAt and updatedAt can be told apart after a round trip.
constexpr qint64 kMs2 = 1742000000000;

// Writes the record, reads the whole table back and compares the one row with what was written.
template <typename R, typename Create, typename ReadAll> void roundTrip(const R& record, Create create, ReadAll readAll)
{
    // create returns the id the database assigned, which must be positive. The table is expected
    // to hold only this row, which holds because each check runs in a fresh TestEnv. The
    // comparison fills that id into a copy of the written record and compares the map forms, so
    // every stored column is checked at once.
    const qint64 id = create(record);
    QVERIFY(id > 0);
    const auto rows = readAll();
    QCOMPARE(rows.size(), 1);
    R expected = record;
    expected.id = id;
    QCOMPARE(rows.first().toMap(), expected.toMap());
}

QVariantList rawRow(const QString& statement)
{
    // Reads raw column values straight from SQL, bypassing the record mapping. This lets cases see
    // NULLs and SQLite storage types as stored. Only the first row is read, and an empty list
    // comes back when there is none.
    QSqlQuery q = sql::exec(statement);
    QVariantList out;
    if (q.next()) {
        for (int i = 0; i < q.record().count(); ++i)
            out << q.value(i);
    }
    return out;
}

Client client(const QString& nom, const QString& tel)
{
    Client c;
    c.nom = nom;
    c.email = QStringLiteral("awa@exemple.bf");
    c.telephone = tel;
    // A null address is expected to be stored as an empty text, not as NULL. The client NULL case
    // below checks this in the raw row.
    c.adresse = QString(); // blank: written as an empty text, which reads back
    c.createdAt = kMorning;
    return c;
}

} // namespace

class TestRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundTrips_data()
    {
        QTest::addColumn<Check>("check");

        QTest::newRow("produit, every field") << Check([] {
            // Every optional field is set here, so the round trip covers the full column list
            // including the last two texts.
            Produit p { std::nullopt, "Riz parfumé 25 kg", "Sac de riz", 17500.5, 12, 3, "/img/riz.png", kMs1, kMs2, "sac",
                "4006381333931" };
            roundTrip(
                p, [](const Produit& r) { return ProduitDB().create(r); }, [] { return ProduitDB().getAllProduits(); });
        });
        QTest::newRow("produit, optional fields absent") << Check([] {
            Produit p;
            p.nom = QStringLiteral("Savon");
            // An empty but non-null description, alongside a negative quantity and no optional
            // fields, must still round-trip unchanged.
            p.description = QString::fromUtf8("");
            p.prix = 250;
            p.quantiteEnStock = -4;
            p.categorieId = 1;
            p.createdAt = kMs1;
            roundTrip(
                p, [](const Produit& r) { return ProduitDB().create(r); }, [] { return ProduitDB().getAllProduits(); });
        });
        QTest::newRow("client") << Check([] {
            roundTrip(
                client(QStringLiteral("Awa Ouédraogo"), QStringLiteral("+226 70 00 00 01")),
                [](const Client& r) { return ClientDB().create(r); }, [] { return ClientDB().getAllClients(); });
            // The first row in a fresh database gets id 1. Asking for id 2, which does not exist,
            // gives an empty result rather than an error.
            QCOMPARE(ClientDB().getClientById(1)->nom, QStringLiteral("Awa Ouédraogo"));
            QVERIFY(!ClientDB().getClientById(2));
        });
        QTest::newRow("fournisseur, with updatedAt") << Check([] {
            Fournisseur f;
            // Assigning through the Contact base copies the shared contact fields from a Client
            // into the Fournisseur, which reuses the client helper.
            static_cast<Contact&>(f) = client(QStringLiteral("Sodigaz"), QStringLiteral("25 30 00 00"));
            f.updatedAt = kEvening;
            roundTrip(
                f, [](const Fournisseur& r) { return FournisseurDB().create(r); },
                [] { return FournisseurDB().getAllFournisseurs(); });
        });
        QTest::newRow("stock") << Check([] {
            Stock s { std::nullopt, 2, 5, 3, 1500, kMorning, kMs1, std::nullopt };
            roundTrip(
                s, [](const Stock& r) { return StockDB().create(r); }, [] { return StockDB().getAllStocks(); });
            const Stock read = *StockDB().getStockById(1);
            // The total is derived when read rather than stored: 3 × 1500 = 4500. The entry date
            // also comes back at full millisecond precision.
            QCOMPARE(read.prixTotal(), qint64(4500));
            QCOMPARE(read.dateEntree, kMorning);
        });
        QTest::newRow("vente") << Check([] {
            Vente v { std::nullopt, 4, kEvening, 12500.75, kMs1, kMs2 };
            roundTrip(
                v, [](const Vente& r) { return VenteDB().createVente(r); }, [] { return VenteDB().getAllVentes(); });
        });
        QTest::newRow("vente detail") << Check([] {
            VenteDetail d { std::nullopt, 9, 5, 3, 1250.5, 3751.5 };
            // No sale 9 is created first, yet the line is written and found again when reading by
            // venteId 9.
            roundTrip(
                d, [](const VenteDetail& r) { return VenteDB().createVenteDetail(r); },
                [] { return VenteDB().getDetailsForVente(9); });
        });
        QTest::newRow("payment") << Check([] {
            Payment p { std::nullopt, 9, 1500, kMs1, kMs2, QStringLiteral("Paiement Mobile Money • livré") };
            roundTrip(
                p, [](const Payment& r) { return PaymentDB().create(r); }, [] { return PaymentDB().getAllPayments(); });
        });
        QTest::newRow("depense") << Check([] {
            Depense d { std::nullopt, 35000, QStringLiteral("Loyer du magasin"), kMorning, kEvening, kEvening };
            roundTrip(
                d, [](const Depense& r) { return DepenseDB().create(r); }, [] { return DepenseDB().getAllDepenses(); });
        });
        QTest::newRow("demande, every field") << Check([] {
            Demande d;
            d.clientId = 3;
            d.type = QStringLiteral("proforma");
            d.date = kMorning;
            d.total = 99000;
            d.statut = QStringLiteral("en_attente");
            d.observations = QStringLiteral("Livraison sous 8 jours");
            d.dateValidite = kEvening.addDays(30);
            d.createdAt = kMs1;
            d.updatedAt = kMs2;
            roundTrip(
                d, [](const Demande& r) { return DemandeDB().createDemande(r); }, [] { return DemandeDB().getAllDemandes(); });
        });
        QTest::newRow("demande, optional fields absent") << Check([] {
            Demande d;
            d.clientId = 3;
            d.type = QStringLiteral("devis");
            d.date = kMorning;
            d.statut = QStringLiteral("refuse");
            roundTrip(
                d, [](const Demande& r) { return DemandeDB().createDemande(r); }, [] { return DemandeDB().getAllDemandes(); });
            // createdAt was left unset. It is expected to be filled with Clock::nowMs() at write
            // time, and the clock does not move between the write and this read.
            QCOMPARE(DemandeDB().getAllDemandes().first().createdAt, std::optional<qint64>(Clock::nowMs()));
        });
        QTest::newRow("demande detail") << Check([] {
            DemandeDetail d { std::nullopt, 2, 5, 4, 250, 1000, QStringLiteral("couleur bleue") };
            roundTrip(
                d, [](const DemandeDetail& r) { return DemandeDB().createDemandeDetail(r); },
                [] { return DemandeDB().getDetailsForDemande(2); });
        });
        QTest::newRow("boutique") << Check([] {
            Boutique b;
            b.nom = QStringLiteral("Quincaillerie du Faso");
            b.adresse = QStringLiteral("Avenue Kwame Nkrumah, Ouagadougou");
            b.telephone = QStringLiteral("+226 25 00 00 00");
            b.email = QStringLiteral("contact@quincaillerie.bf");
            b.siteWeb = QStringLiteral("quincaillerie.bf");
            b.taxe = 18.5;
            b.logoPath = QStringLiteral("/docs/boutique_images/logo.png");
            b.headerImagePath = QStringLiteral("/docs/boutique_images/entete.png");
            b.primaryColorHex = QStringLiteral("#1A2B3C");
            b.ifu = QStringLiteral("00012345X");
            b.rccm = QStringLiteral("BF-OUA-2024-B-123");
            b.createdAt = kMorning;
            b.updatedAt = kEvening;
            roundTrip(
                b, [](const Boutique& r) { return BoutiqueDB().upsertBoutique(r); },
                [] { return QList<Boutique>({ BoutiqueDB().getBoutique() }); });
        });
        QTest::newRow("categorie: created now, updated now") << Check([] {
            // The record's own createdAt is ignored on create, as the check below shows. kMorning
            // here cannot leak into the stored row.
            Categorie c { std::nullopt, QStringLiteral("Boissons"), QStringLiteral("Eaux et jus"), kMorning, std::nullopt };
            const qint64 id = CategorieDB().create(c);
            auto all = CategorieDB().getAllCategories();
            QCOMPARE(all.size(), 1);
            QCOMPARE(all.first().id, std::optional<qint64>(id));
            QCOMPARE(all.first().nom, c.nom);
            QCOMPARE(all.first().createdAt, Clock::now()); // the record's own createdAt is ignored
            QVERIFY(!all.first().updatedAt);

            // Moving the clock one minute (60000 ms) separates the update time from the creation
            // time. The creation time must stay one minute behind now.
            Clock::advance(60000);
            c.id = id;
            c.nom = QStringLiteral("Boissons fraîches");
            QCOMPARE(CategorieDB().update(c), 1);
            all = CategorieDB().getAllCategories();
            QCOMPARE(all.first().nom, c.nom);
            QCOMPARE(all.first().createdAt, Clock::now().addMSecs(-60000));
            QCOMPARE(all.first().updatedAt, std::optional<QDateTime>(Clock::now()));
            QCOMPARE(CategorieDB().remove(id), 1);
            // Removing an id that no longer exists affects no row and returns 0 rather than
            // failing.
            QCOMPARE(CategorieDB().remove(id), 0);
        });
    }
    void roundTrips()
    {
        QFETCH(Check, check);
        // The environment is created before the check runs, so every case starts on an empty
        // database.
        TestEnv env;
        check();
    }

    // update() writes every column of the record's map; remove() deletes by id.
    void updatesAndDeletes_data()
    {
        QTest::addColumn<Check>("check");
        // A stock entry of 5 raises the stored quantity from 10 to 15. The record still carries
        // 10, and because update writes every column of the map it puts the stored quantity back
        // to 10.
        QTest::newRow("produit: update puts back the record's quantity") << Check([] {
            Produit p { std::nullopt, "Huile", "Bidon 5 l", 6000, 10, 1, std::nullopt, kMs1, std::nullopt, "bidon",
                std::nullopt };
            p.id = ProduitDB().create(p);
            StockDB().create(Stock { std::nullopt, 1, *p.id, 5, 5000, kMorning, std::nullopt, std::nullopt });
            QCOMPARE(ProduitDB().getAllProduits().first().quantiteEnStock, qint64(15));
            p.prix = 6500;
            p.updatedAt = kMs2;
            QCOMPARE(ProduitDB().update(p), 1);
            const Produit read = ProduitDB().getAllProduits().first();
            QCOMPARE(read.quantiteEnStock, qint64(10)); // the older value, as the record carried it
            QCOMPARE(read.toMap(), p.toMap());
            QCOMPARE(ProduitDB().remove(*p.id), 1);
            QVERIFY(ProduitDB().getAllProduits().isEmpty());
        });
        QTest::newRow("produit: a maker's code belongs to one product") << Check([] {
            Produit p { std::nullopt, "Huile", "Bidon 5 l", 6000, 10, 1, std::nullopt, kMs1, std::nullopt, "bidon",
                QStringLiteral("4006381333931") };
            p.id = ProduitDB().create(p);
            // The code is trimmed before the lookup, and the message names the product that holds
            // it. Passing the product's own id excludes it, and an empty code is never reported as
            // taken.
            QCOMPARE(catalogue::codeBarresTaken(QStringLiteral(" 4006381333931 "), std::nullopt),
                QStringLiteral("Ce code-barres est déjà utilisé par Huile"));
            QCOMPARE(catalogue::codeBarresTaken(QStringLiteral("4006381333931"), p.id), std::nullopt);
            QCOMPARE(catalogue::codeBarresTaken(QString(), std::nullopt), std::nullopt);
            Produit other = p;
            other.id.reset();
            other.nom = QStringLiteral("Huile 2");
            bool refused = false;
            try {
                ProduitDB().create(other);
            } catch (const DatabaseError&) {
                refused = true;
            }
            // The second create must throw DatabaseError, because the table refuses a duplicate
            // code. refused records whether that happened.
            QVERIFY(refused); // the file refuses a second product with the code
            other.codeBarres.reset();
            ProduitDB().create(other); // products without a code are many
            ProduitDB().create(other);
        });
        QTest::newRow("client: absent updatedAt is written as NULL") << Check([] {
            Client c = client(QStringLiteral("Issa"), QStringLiteral("1"));
            c.updatedAt = kEvening;
            c.id = ClientDB().create(c);
            // Resetting updatedAt after a create that set it shows that an absent value overwrites
            // the stored one with NULL, rather than leaving it as it was.
            c.updatedAt.reset();
            c.telephone = QStringLiteral("2");
            QCOMPARE(ClientDB().update(c), 1);
            const QVariantList raw = rawRow(QStringLiteral("SELECT telephone, updatedAt, adresse FROM clients"));
            QCOMPARE(raw.at(0).toString(), QStringLiteral("2"));
            QVERIFY(raw.at(1).isNull());
            QCOMPARE(raw.at(2).toString(), QString()); // the blank address is stored as an empty text
            QVERIFY(!raw.at(2).isNull());
            QCOMPARE(ClientDB().remove(*c.id), 1);
        });
        QTest::newRow("payment: update keeps its id") << Check([] {
            Payment p { std::nullopt, 1, 1000, kMs1, std::nullopt, std::nullopt };
            p.id = PaymentDB().create(p);
            p.amount = 1250.5;
            p.updatedAt = kMs2;
            QCOMPARE(PaymentDB().update(p), 1);
            QCOMPARE(PaymentDB().getAllPayments().first().toMap(), p.toMap());
            QCOMPARE(PaymentDB().remove(*p.id), 1);
        });
        QTest::newRow("vente: update leaves lines and stock") << Check([] {
            Produit prod { std::nullopt, "Sucre", "Carton", 500, 10, 1, std::nullopt, kMs1, std::nullopt, std::nullopt,
                std::nullopt };
            const qint64 pid = ProduitDB().create(prod);
            Vente v { std::nullopt, 1, kMorning, 1000, kMs1, std::nullopt };
            v.id = VenteDB().createVente(v);
            VenteDB().createVenteDetail(VenteDetail { std::nullopt, *v.id, pid, 2, 500, 1000 });
            // copyWith keeps the id, date and creation time. The lookups below show that the
            // client becomes 7.
            const Vente changed = v.copyWith(7, 900, kMs2);
            QCOMPARE(changed.id, v.id);
            QCOMPARE(changed.date, v.date);
            QCOMPARE(changed.createdAt, v.createdAt);
            QCOMPARE(VenteDB().updateVente(changed), 1);
            QCOMPARE(VenteDB().getAllVentes().first().toMap(), changed.toMap());
            QCOMPARE(VenteDB().getVentesByClientId(7).size(), 1);
            QCOMPARE(VenteDB().getVentesByClientId(1).size(), 0);
            QCOMPARE(VenteDB().getDetailsForVente(*v.id).size(), 1);
            // 8 is 10 less the line's quantity of 2. Updating the sale's own row changes neither
            // that line nor this count.
            QCOMPARE(ProduitDB().getAllProduits().first().quantiteEnStock, qint64(8));
        });
        QTest::newRow("depense") << Check([] {
            Depense d { std::nullopt, 35000, QStringLiteral("Loyer"), kMorning, kMorning, std::nullopt };
            d.id = DepenseDB().create(d);
            d.montant = 36000.5;
            d.updatedAt = kEvening;
            QCOMPARE(DepenseDB().update(d), 1);
            QCOMPARE(DepenseDB().getAllDepenses().first().toMap(), d.toMap());
            QCOMPARE(DepenseDB().remove(*d.id), 1);
            QCOMPARE(DepenseDB().remove(*d.id), 0);
        });
        QTest::newRow("demande: copyWith, update, statut") << Check([] {
            Demande d;
            d.clientId = 1;
            d.type = QStringLiteral("devis");
            d.date = kMorning;
            d.total = 1000;
            d.statut = QStringLiteral("en_attente");
            d.createdAt = kMs1;
            d.id = DemandeDB().createDemande(d);
            Demande::Changes changes;
            changes.type = QStringLiteral("proforma");
            changes.total = 2000;
            changes.dateValidite = kEvening;
            const Demande changed = d.copyWith(changes);
            QCOMPARE(changed.clientId, d.clientId);
            QCOMPARE(changed.statut, d.statut);
            QCOMPARE(changed.createdAt, d.createdAt);
            QCOMPARE(DemandeDB().updateDemande(changed), 1);
            QCOMPARE(DemandeDB().getAllDemandes().first().toMap(), changed.toMap());

            // Changing the status also stamps updatedAt with the current clock, and every other
            // field, such as the type set by the earlier update, is kept.
            QCOMPARE(DemandeDB().updateStatutDemande(*d.id, QStringLiteral("approuve")), 1);
            const Demande read = DemandeDB().getAllDemandes().first();
            QCOMPARE(read.statut, QStringLiteral("approuve"));
            QCOMPARE(read.updatedAt, std::optional<qint64>(Clock::nowMs()));
            QCOMPARE(read.type, QStringLiteral("proforma"));

            // A request line is created and then removed by its own id, after which the request
            // has no lines.
            const qint64 line = DemandeDB().createDemandeDetail(DemandeDetail { std::nullopt, *d.id, 1, 1, 2000, 2000, {} });
            QCOMPARE(DemandeDB().deleteDemandeDetail(line), 1);
            QVERIFY(DemandeDB().getDetailsForDemande(*d.id).isEmpty());
        });
        QTest::newRow("fournisseur: by id, remove") << Check([] {
            Fournisseur f;
            static_cast<Contact&>(f) = client(QStringLiteral("Sonabel"), QStringLiteral("3"));
            f.id = FournisseurDB().create(f);
            f.adresse = QStringLiteral("Zone industrielle");
            QCOMPARE(FournisseurDB().update(f), 1);
            QCOMPARE(FournisseurDB().getFournisseurById(*f.id)->adresse, f.adresse);
            QCOMPARE(FournisseurDB().remove(*f.id), 1);
            // After removal the lookup by id gives an empty result.
            QVERIFY(!FournisseurDB().getFournisseurById(*f.id));
        });
    }
    void updatesAndDeletes()
    {
        QFETCH(Check, check);
        TestEnv env;
        check();
    }

    // One bad row never hides a list: a free text stored as NULL reads as empty; a row that
    // breaks its record's rules anyway is left out with a warning naming it, the others read.
    void oneBadRowNeverHidesTheList_data()
    {
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<Rows>("read");
        QTest::addColumn<QStringList>("rows");
        // Each case inserts its rows with raw SQL so that it can store values the program itself
        // would never write.
        QTest::addColumn<QString>("skipped"); // the warning's start, empty: nothing left out
        const QString produit
            = QStringLiteral("INSERT INTO produits (id, nom, description, prix, quantiteEnStock, categorieId) VALUES ");
        // Row 2 has NULL texts, which read as empty. Row 3 stores the text 'cher' as a price and
        // is skipped with the warning, while rows 1 and 2 are still listed.
        QTest::newRow("produits") << QStringList { produit + "(1, 'Riz', 'sac', 1, 1, 1)", produit + "(2, NULL, NULL, 2, 1, 1)",
            produit + "(3, 'Sucre', 'kg', 'cher', 1, 1)" }
                                  << Rows([] {
                                         QStringList out;
                                         for (const Produit& p : ProduitDB().getAllProduits())
                                             out << QStringLiteral("%1 %2|%3").arg(*p.id).arg(p.nom, p.description);
                                         return out;
                                     })
                                  << QStringList { "1 Riz|sac", "2 |" }
                                  << "⚠️ [ProduitDB] Ligne illisible ignorée (id 3) : ";
        const QString categorie = QStringLiteral("INSERT INTO categories (id, nom, description, createdAt) VALUES ");
        // Here a NULL createdAt is what makes row 3 unreadable. Category rows require that column.
        QTest::newRow("categories") << QStringList { categorie + "(1, 'Céréales', 'grains', 1)", categorie + "(2, NULL, NULL, 1)",
            categorie + "(3, 'Boissons', 'x', NULL)" }
                                    << Rows([] {
                                           QStringList out;
                                           for (const Categorie& c : CategorieDB().getAllCategories())
                                               out << QStringLiteral("%1 %2|%3").arg(*c.id).arg(c.nom, c.description);
                                           return out;
                                       })
                                    << QStringList { "1 Céréales|grains", "2 |" }
                                    << "⚠️ [CategorieDB] Ligne illisible ignorée (id 3) : ";
        for (const char* table : { "clients", "fournisseurs" }) {
            const QString insert = QStringLiteral("INSERT INTO %1 (id, nom, email, telephone, adresse, createdAt) VALUES ")
                                       .arg(QLatin1String(table));
            const bool clients = QLatin1String(table) == QLatin1String("clients");
            // Both contact tables get the same three rows. Row 2's NULL texts read as empty, and
            // row 3 is skipped for its text createdAt 'hier'. The warning tag follows the DB class
            // that read the table.
            QTest::newRow(table)
                << QStringList { insert + "(1, 'Awa', 'a@b.bf', '70', 'Ouaga', 1)", insert + "(2, 'Ali', NULL, NULL, NULL, 1)",
                       insert + "(3, NULL, '', '', '', 'hier')" }
                << Rows([clients] {
                       QList<Contact> contacts;
                       if (clients)
                           for (const Client& c : ClientDB().getAllClients())
                               contacts << c;
                       else
                           for (const Fournisseur& f : FournisseurDB().getAllFournisseurs())
                               contacts << f;
                       QStringList out;
                       for (const Contact& c : contacts)
                           out << QStringLiteral("%1 %2|%3|%4|%5").arg(*c.id).arg(c.nom, c.email, c.telephone, c.adresse);
                       return out;
                   })
                << QStringList { "1 Awa|a@b.bf|70|Ouaga", "2 Ali|||" }
                << QStringLiteral("⚠️ [%1] Ligne illisible ignorée (id 3) : ")
                       .arg(clients ? QStringLiteral("ClientDB") : QStringLiteral("FournisseurDB"));
        }
        const QString stock
            = QStringLiteral("INSERT INTO stocks (id, fournisseurId, produitId, quantite, prixUnitaire, dateEntree) VALUES ");
        // A stock unit price stored as the real 12.5 is refused where an integer is expected, so
        // only row 1 (3 × 1500 = 4500) remains.
        QTest::newRow("stocks") << QStringList { stock + "(1, 1, 1, 3, 1500, '2025-03-14T09:26:53.589')",
            stock + "(2, 1, 1, 1, 12.5, '2025-03-14T09:26:53.589')" }
                                << Rows([] {
                                       QStringList out;
                                       for (const Stock& st : StockDB().getAllStocks())
                                           out << QStringLiteral("%1 %2").arg(*st.id).arg(st.prixTotal());
                                       return out;
                                   })
                                << QStringList { "1 4500" } << "⚠️ [StockDB] Ligne illisible ignorée (id 2) : ";
        // The text total 'beaucoup' makes sale 2 unreadable. The next three cases read this same
        // table through different paths.
        const QStringList ventes { "INSERT INTO ventes (id, clientId, date, total) VALUES (1, 7, 0, 1500)",
            "INSERT INTO ventes (id, clientId, date, total) VALUES (2, 7, 0, 'beaucoup')" };
        const QString skippedVente = QStringLiteral("⚠️ [VenteDB] Ligne illisible ignorée (id 2) : ");
        QTest::newRow("ventes") << ventes << Rows([] {
            QStringList out;
            for (const Vente& v : VenteDB().getAllVentes())
                out << QString::number(*v.id);
            return out;
        }) << QStringList { "1" }
                                << skippedVente;
        QTest::newRow("ventes of a client") << ventes << Rows([] {
            QStringList out;
            for (const Vente& v : VenteDB().getVentesByClientId(7))
                out << QString::number(*v.id);
            return out;
        }) << QStringList { "1" } << skippedVente;
        // The report reader has its own tag in the warning, even though it reads the same sales
        // table.
        QTest::newRow("ventes: report amounts") << ventes << Rows([] {
            QStringList out;
            for (const MontantsDB::VenteMontant& v : MontantsDB().ventes())
                out << QString::number(v.id);
            return out;
        }) << QStringList { "1" } << "⚠️ [MontantsDB] Ligne illisible ignorée (id 2) : ";
        const QStringList lines { "INSERT INTO vente_details (id, venteId, produitId, quantite, prixUnitaire, total) "
                                  "VALUES (1, 1, 1, 2, 500, 1000)",
            "INSERT INTO vente_details (id, venteId, produitId, prixUnitaire, total) VALUES (2, 1, 1, 500, 1000)" };
        const QString skippedLine = QStringLiteral("⚠️ [VenteDB] Ligne illisible ignorée (id 2) : ");
        QTest::newRow("vente_details") << lines << Rows([] {
            QStringList out;
            for (const VenteDetail& d : VenteDB().getDetailsForVente(1))
                out << QString::number(*d.id);
            return out;
        }) << QStringList { "1" } << skippedLine;
        QTest::newRow("vente_details of every sale") << lines << Rows([] {
            QStringList out;
            for (const VenteDetail& d : VenteDB().getDetailsByVente().value(1))
                out << QString::number(*d.id);
            return out;
        }) << QStringList { "1" } << skippedLine;
        // A payment's amount must be stored as a real: one stored as an integer is left out.
        const QStringList payments { "DROP TABLE payments",
            "CREATE TABLE payments (id INTEGER PRIMARY KEY AUTOINCREMENT, venteId INTEGER, amount, createdAt INTEGER, "
            "updatedAt INTEGER, note TEXT)",
            "INSERT INTO ventes (id, clientId, date, total) VALUES (1, 7, 0, 3000)",
            "INSERT INTO payments (id, venteId, amount, note) VALUES (1, 1, 1500.0, NULL)",
            "INSERT INTO payments (id, venteId, amount) VALUES (2, 1, 1500)" };
        const QString skippedPayment = QStringLiteral("⚠️ [PaymentDB] Ligne illisible ignorée (id 2) : ");
        const auto paymentIds = [](const QList<Payment>& list) {
            QStringList out;
            for (const Payment& p : list)
                out << QStringLiteral("%1 %2").arg(*p.id).arg(p.note.value_or(QStringLiteral("-")));
            return out;
        };
        QTest::newRow("payments") << payments << Rows([paymentIds] { return paymentIds(PaymentDB().getAllPayments()); })
                                  << QStringList { "1 -" } << skippedPayment;
        QTest::newRow("payments of a sale") << payments
                                            << Rows([paymentIds] { return paymentIds(PaymentDB().getPaymentsByVenteId(1)); })
                                            << QStringList { "1 -" } << skippedPayment;
        QTest::newRow("payments of a client")
            << payments << Rows([paymentIds] { return paymentIds(PaymentDB().getPaymentsByClientId(7)); })
            << QStringList { "1 -" } << skippedPayment;
        const QString depense = QStringLiteral("INSERT INTO depenses (id, montant, description, date, createdAt) VALUES ");
        // A NULL description reads as empty, but a NULL date makes row 3 unreadable.
        QTest::newRow("depenses") << QStringList { depense + "(1, 5000, 'Loyer', 0, 0)", depense + "(2, 300, NULL, 0, 0)",
            depense + "(3, 100, 'Eau', NULL, 0)" }
                                  << Rows([] {
                                         QStringList out;
                                         for (const Depense& d : DepenseDB().getAllDepenses())
                                             out << QStringLiteral("%1 %2").arg(*d.id).arg(d.description);
                                         return out;
                                     })
                                  << QStringList { "1 Loyer", "2 " } << "⚠️ [DepenseDB] Ligne illisible ignorée (id 3) : ";
        const QString demande = QStringLiteral("INSERT INTO demandes (id, clientId, type, date, total, statut) VALUES ");
        // A NULL statut is not treated as a free text, so request 2 is skipped.
        QTest::newRow("demandes") << QStringList {
            demande + "(1, 7, 'devis', 2, 100, 'en_attente')", demande + "(2, 7, 'devis', 1, 100, NULL)"
        } << Rows([] {
            QStringList out;
            for (const Demande& d : DemandeDB().getAllDemandes())
                out << QString::number(*d.id);
            return out;
        }) << QStringList { "1" } << "⚠️ [DemandeDB] Ligne illisible ignorée (id 2) : ";
        const QString demandeLine
            = QStringLiteral("INSERT INTO demande_details (id, demandeId, produitId, quantite, prixUnitaire, total) VALUES ");
        QTest::newRow("demande_details") << QStringList {
            demandeLine + "(1, 1, 1, 1, 100, 100)", demandeLine + "(2, 1, 1, 1, 100, NULL)"
        } << Rows([] {
            QStringList out;
            for (const DemandeDetail& d : DemandeDB().getDetailsForDemande(1))
                out << QString::number(*d.id);
            return out;
        }) << QStringList { "1" } << "⚠️ [DemandeDB] Ligne illisible ignorée (id 2) : ";
        // The one profile row: its texts read as empty when NULL.
        QTest::newRow("boutique")
            << QStringList { "INSERT INTO boutique (id, nom, adresse, telephone, email, taxe, createdAt) "
                             "VALUES (1, 'Wend-Kuuni', NULL, NULL, NULL, 18, 1)" }
            << Rows([] {
                   const Boutique b = BoutiqueDB().getBoutique();
                   return QStringList { QStringLiteral("%1 %2|%3|%4|%5").arg(*b.id).arg(b.nom, b.adresse, b.telephone, b.email) };
               })
            << QStringList { "1 Wend-Kuuni|||" } << "";
        const QString user = QStringLiteral("INSERT INTO users (id, username, password, nomComplet, createdAt) VALUES ");
        // The table is emptied first so that only the two inserted users are read. A NULL username
        // is refused, while a NULL nomComplet reads as empty.
        QTest::newRow("users") << QStringList { "DELETE FROM users", user + "(1, 'awa', 'x', NULL, 0)",
            user + "(2, NULL, 'x', 'Sans nom', 0)" }
                               << Rows([] {
                                      QStringList out;
                                      for (const User& u : UserDB().getAllUsers())
                                          out << QStringLiteral("%1 %2|%3").arg(*u.id).arg(u.username, u.nomComplet);
                                      return out;
                                  })
                               << QStringList { "1 awa|" } << "⚠️ [UserDB] Ligne illisible ignorée (id 2) : ";
    }
    void oneBadRowNeverHidesTheList()
    {
        QFETCH(QStringList, setup);
        QFETCH(Rows, read);
        QFETCH(QStringList, rows);
        QFETCH(QString, skipped);
        TestEnv env;
        for (const QString& statement : setup)
            sql::exec(statement);
        // Log capture starts only after the setup statements, so only warnings raised by the read
        // itself are counted.
        LogCapture log;
        QStringList got;
        try {
            got = read();
        } catch (const DatabaseError& e) {
            // A DatabaseError from a list read fails the case and reports its message, instead of
            // ending the test run.
            QFAIL(qPrintable(e.message()));
        }
        QCOMPARE(got, rows);
        QStringList warnings;
        // Only lines starting with the warning sign are counted. Exactly one is expected, and it
        // must start with the expected prefix naming the class and the skipped id.
        for (const QString& line : log.lines())
            if (line.startsWith(QStringLiteral("⚠️")))
                warnings << line;
        if (skipped.isEmpty()) {
            QCOMPARE(warnings, QStringList());
        } else {
            QCOMPARE(warnings.size(), 1);
            QVERIFY2(warnings.first().startsWith(skipped), qPrintable(warnings.first()));
        }
    }

    // Reads that a write or a sum relies on see every row: a row that cannot be read fails
    // them, and nothing is written.
    void writesDoNotSkipRows_data()
    {
        QTest::addColumn<Check>("write");
        // Each write below relies on reading rows from a table that holds one unreadable row. Each
        // is expected to throw RecordError instead of acting on a partial list.
        QTest::newRow("deleting a sale") << Check([] { VenteDB().deleteVente(1); });
        QTest::newRow("editing a sale") << Check([] {
            const Vente v = VenteDB().getAllVentes().first();
            sales::saveVenteEdit(
                v, v.clientId, sales::linesOf(VenteDB().getDetailsForVente(1), ProduitDB().getAllProduits()), 0, 0, Clock::now());
        });
        QTest::newRow("approving a request") << Check([] { demandes::approveDemande(1, Clock::now()); });
        QTest::newRow("saving a request") << Check([] {
            demandes::DemandeForm form;
            form.clientId = 7;
            form.date = Clock::now();
            form.lines << demandes::FormLine { 1, QStringLiteral("1"), QStringLiteral("100"), 100 };
            demandes::saveDemande(form, DemandeDB().getDemandeById(1));
        });
        QTest::newRow("paid amount of a sale")
            << Check([] { sales::paidAmounts(PaymentDB().getPaymentsByVenteId(1, BadRows::Fail)); });
    }
    void writesDoNotSkipRows()
    {
        QFETCH(Check, write);
        TestEnv env;
        // The second vente line has no quantity, the second payment has a NULL amount, and the
        // second request line has no total. Every strict read in the cases above therefore meets
        // one bad row.
        for (const char* statement :
            { "INSERT INTO produits (id, nom, description, prix, quantiteEnStock, categorieId) VALUES (1, 'Riz', '', 500, 10, 1)",
                "INSERT INTO ventes (id, clientId, date, total) VALUES (1, 7, 0, 1500)",
                "INSERT INTO vente_details (venteId, produitId, quantite, prixUnitaire, total) VALUES (1, 1, 1, 500, 500)",
                "INSERT INTO vente_details (venteId, produitId, prixUnitaire, total) VALUES (1, 1, 500, 1000)",
                "INSERT INTO payments (venteId, amount) VALUES (1, 500.0)",
                "INSERT INTO payments (venteId, amount) VALUES (1, NULL)",
                "INSERT INTO demandes (id, clientId, type, date, total, statut) VALUES (1, 7, 'devis', 0, 100, 'en_attente')",
                "INSERT INTO demande_details (demandeId, produitId, quantite, prixUnitaire, total) VALUES (1, 1, 1, 100, 100)",
                "INSERT INTO demande_details (demandeId, produitId, quantite, prixUnitaire) VALUES (1, 1, 1, 100)" })
            sql::exec(QLatin1String(statement));
        const QStringList tables { QStringLiteral("produits"), QStringLiteral("ventes"), QStringLiteral("vente_details"),
            QStringLiteral("payments"), QStringLiteral("demandes"), QStringLiteral("demande_details") };
        // Snapshots of every involved table are taken before and after the write. Equal snapshots
        // show that the failing write left no trace in any table.
        const QString before = test::snapshot(tables);
        QVERIFY_THROWS_EXCEPTION(RecordError, write());
        QCOMPARE(test::snapshot(tables), before);
    }

    void widenedAndStrictNumbers()
    {
        TestEnv env;
        // Integers stored where reals are expected are widened, except a payment's amount.
        sql::exec(QStringLiteral("INSERT INTO produits (nom, description, prix, quantiteEnStock, categorieId) "
                                 "VALUES ('a', 'b', CAST(1500 AS INTEGER), 1, 1)"));
        sql::exec(QStringLiteral("INSERT INTO depenses (montant, description, date, createdAt) VALUES (250, 'x', 0, 0)"));
        QCOMPARE(ProduitDB().getAllProduits().first().prix, 1500.0);
        QCOMPARE(DepenseDB().getAllDepenses().first().montant, 250.0);

        // The profile's tax rate lives in an INTEGER column: 18.0 is stored as 18 and read as 18.0.
        Boutique b = BoutiqueDB::defaultProfile();
        b.taxe = 18;
        BoutiqueDB().upsertBoutique(b);
        // typeof shows SQLite's storage class, which here is integer even though the program wrote
        // 18.0.
        QCOMPARE(rawRow(QStringLiteral("SELECT typeof(taxe), taxe FROM boutique")), QVariantList({ "integer", 18 }));
        QCOMPARE(BoutiqueDB().getBoutique().taxe, 18.0);
        // Writing the integer directly through SQL must read back as 18.0 as well.
        sql::exec(QStringLiteral("UPDATE boutique SET taxe = 18"));
        QCOMPARE(BoutiqueDB().getBoutique().taxe, 18.0);
        // A fractional rate must survive the integer-typed column and come back as 2.5.
        b.taxe = 2.5;
        BoutiqueDB().upsertBoutique(b);
        QCOMPARE(BoutiqueDB().getBoutique().taxe, 2.5);

        // A payment's amount written by the program is a real even when whole.
        PaymentDB().create(Payment { std::nullopt, 1, 1500, std::nullopt, std::nullopt, std::nullopt });
        // Even a whole amount such as 1500 is written as a real, the type the strict payment read
        // requires.
        QCOMPARE(rawRow(QStringLiteral("SELECT typeof(amount) FROM payments")), QVariantList({ "real" }));
        QCOMPARE(PaymentDB().getAllPayments().first().amount, 1500.0);
    }

    // Each stored text is read as a local time and written back in one fixed form with
    // milliseconds and a "T" separator. Microseconds are cut to milliseconds (.589123 gives .589),
    // a missing time means midnight, and a zone suffix is converted to local time.
    void stockDateText_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QDateTime>("read");
        QTest::addColumn<QString>("rewritten");
        QTest::newRow("as written") << "2025-03-14T09:26:53.589" << kMorning << "2025-03-14T09:26:53.589";
        QTest::newRow("whole second") << "2025-03-14T09:26:53.000" << QDateTime(QDate(2025, 3, 14), QTime(9, 26, 53))
                                      << "2025-03-14T09:26:53.000";
        QTest::newRow("microseconds") << "2025-03-14T09:26:53.589123" << kMorning << "2025-03-14T09:26:53.589";
        QTest::newRow("blank separator, no fraction")
            << "2025-03-14 09:26:53" << QDateTime(QDate(2025, 3, 14), QTime(9, 26, 53)) << "2025-03-14T09:26:53.000";
        QTest::newRow("date only") << "2025-03-14" << QDateTime(QDate(2025, 3, 14), QTime(0, 0)) << "2025-03-14T00:00:00.000";
        // Ouagadougou is UTC+0 all year, so a UTC text reads as the same wall time.
        QTest::newRow("utc") << "2025-03-14T09:26:53.589Z" << kMorning << "2025-03-14T09:26:53.589";
        // 11:26 at +02:00 is 09:26 UTC, which is the same wall time as kMorning under a zero
        // offset.
        QTest::newRow("offset") << "2025-03-14T11:26:53.589+02:00" << kMorning << "2025-03-14T09:26:53.589";
        QTest::newRow("before 1970") << "1969-07-20T20:17:40.050" << QDateTime(QDate(1969, 7, 20), QTime(20, 17, 40, 50))
                                     << "1969-07-20T20:17:40.050";
    }
    void stockDateText()
    {
        QFETCH(QString, stored);
        QFETCH(QDateTime, read);
        QFETCH(QString, rewritten);
        TestEnv env;
        sql::exec(QStringLiteral("INSERT INTO stocks (fournisseurId, produitId, quantite, prixUnitaire, dateEntree) "
                                 "VALUES (1, 1, 3, 1500, ?)"),
            { stored });
        const Stock s = StockDB().getAllStocks().first();
        // Comparing milliseconds since the epoch ignores differences in how the two QDateTime
        // values hold their zone.
        QCOMPARE(s.dateEntree.toMSecsSinceEpoch(), read.toMSecsSinceEpoch());
        QCOMPARE(s.toMap().value(QStringLiteral("dateEntree")).toString(), rewritten);
        QCOMPARE(StockDB().update(s), 1);
        // Updating the entry rewrites the stored text in the normalised form, not in the form it
        // was first stored in.
        QCOMPARE(sql::scalar(QStringLiteral("SELECT dateEntree FROM stocks")).toString(), rewritten);
    }

    void timestampsAndIds()
    {
        TestEnv env;
        // A product written without createdAt gets the current time; written again it keeps it.
        Produit p { std::nullopt, "Thé vert", "Paquet", 300, 5, 1, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
            std::nullopt };
        // toMap fills an absent createdAt with the current clock time, and leaves out the absent
        // id. The record itself keeps createdAt unset.
        QCOMPARE(p.toMap().value(QStringLiteral("createdAt")).toLongLong(), Clock::nowMs());
        QVERIFY(!p.toMap().contains(QStringLiteral("id")));
        const qint64 first = Clock::nowMs();
        p.id = ProduitDB().create(p);
        Produit read = ProduitDB().getAllProduits().first();
        // The stored creation time is the clock reading at create time.
        QCOMPARE(read.createdAt, std::optional<qint64>(first));
        Clock::advance(3600 * 1000);
        read.nom = QStringLiteral("Thé vert de Chine");
        ProduitDB().update(read);
        // One hour later (3600 × 1000 ms) the update writes the creation time the read record
        // carried, so it does not change.
        QCOMPARE(ProduitDB().getAllProduits().first().createdAt, std::optional<qint64>(first));

        // Sales and requests also default their createdAt; stock entries and payments write it as is.
        Vente v { std::nullopt, 1, kMorning, 10, std::nullopt, std::nullopt };
        QCOMPARE(v.toMap().value(QStringLiteral("createdAt")).toLongLong(), Clock::nowMs());
        Stock s { std::nullopt, 1, 1, 1, 1, kMorning, std::nullopt, std::nullopt };
        // A stock entry writes a missing createdAt as NULL instead of filling it. The derived
        // prixTotal is not a column at all.
        QVERIFY(s.toMap().value(QStringLiteral("createdAt")).isNull());
        QVERIFY(!s.toMap().contains(QStringLiteral("prixTotal")));

        // A new payment leaves its id out, as every record does, and the database gives a fresh one.
        Payment pay { std::nullopt, 1, 100, std::nullopt, std::nullopt, std::nullopt };
        QVERIFY(!pay.toMap().contains(QStringLiteral("id")));
        const qint64 a = PaymentDB().create(pay);
        const qint64 b = PaymentDB().create(pay);
        // Two creates of the same id-less record give two rows with increasing ids.
        QVERIFY(a > 0 && b > a);
        QCOMPARE(PaymentDB().getAllPayments().size(), 2);
    }

    // Pinning the zone lookup keeps every local time as it was.
    void zoneLookupPinKeepsLocalTimes()
    {
        // TZ is saved and cleared so the times before pinning use the system's own zone lookup.
        // Its original state is restored afterwards so that later tests are unaffected.
        const QByteArray saved = qgetenv("TZ");
        const bool hadTz = qEnvironmentVariableIsSet("TZ");
        qunsetenv("TZ");
        QStringList before;
        // The instants include one about 30 × 365 days before the epoch, so negative times are
        // covered.
        for (qint64 ms : { kMs1, kMs2, qint64(-86400000) * 365 * 30, qint64(1719792000000) })
            before << QDateTime::fromMSecsSinceEpoch(ms).toString(Qt::ISODateWithMs);
        rec::pinLocalZoneLookup();
        // Pinning sets TZ to ":/etc/localtime" only where that file exists, so the check is
        // skipped elsewhere.
        if (QFile::exists(QStringLiteral("/etc/localtime")))
            QCOMPARE(qgetenv("TZ"), QByteArray(":/etc/localtime"));
        QStringList after;
        for (qint64 ms : { kMs1, kMs2, qint64(-86400000) * 365 * 30, qint64(1719792000000) })
            after << QDateTime::fromMSecsSinceEpoch(ms).toString(Qt::ISODateWithMs);
        // TZ is restored before the comparison. A failing QCOMPARE returns from the function and
        // would otherwise leave the pinned value in place.
        if (hadTz)
            qputenv("TZ", saved);
        else
            qunsetenv("TZ");
        QCOMPARE(after, before);
    }

    void datesBefore1970()
    {
        TestEnv env;
        const QDateTime moonWalk(QDate(1969, 7, 20), QTime(20, 17, 40, 5));
        const QDateTime old(QDate(1900, 1, 1), QTime(0, 0, 0, 999));
        // The -1 updatedAt is a timestamp one millisecond before the epoch, and it must be kept as
        // is.
        Vente v { std::nullopt, 1, moonWalk, 10, 0, -1 };
        QCOMPARE(v.toMap().value(QStringLiteral("date")).toLongLong(), moonWalk.toMSecsSinceEpoch());
        // A date before 1970 is written as a negative millisecond count, not rejected or clamped.
        QVERIFY(v.toMap().value(QStringLiteral("date")).toLongLong() < 0);
        VenteDB().createVente(v);
        Depense d { std::nullopt, 1, QStringLiteral("ancienne"), old, old, old.addMSecs(-1) };
        DepenseDB().create(d);
        QCOMPARE(VenteDB().getAllVentes().first().date, moonWalk);
        QCOMPARE(VenteDB().getAllVentes().first().updatedAt, std::optional<qint64>(-1));
        const Depense read = DepenseDB().getAllDepenses().first();
        QCOMPARE(read.date, old);
        // The one-millisecond offset from a date before 1970 must come back exactly.
        QCOMPARE(read.updatedAt, std::optional<QDateTime>(old.addMSecs(-1)));
        // The raw column holds milliseconds since the epoch, negative for this old date.
        QCOMPARE(sql::scalar(QStringLiteral("SELECT date FROM depenses")).toLongLong(), old.toMSecsSinceEpoch());
    }
};

QTEST_GUILESS_MAIN(TestRecords)
#include "test_records.moc"
