/*
 * Checks every record type's field table through its map form alone, with no database. Each data
 * row supplies a Mapping built by readAndWrite, which reads a map with fromMap and writes it back
 * with toMap. Each row also gives a complete stored row typed as the record writes it, the
 * free-text columns whose NULL must read as an empty text, and one column together with a value of
 * the wrong type. fieldTables runs the same four checks on each row: an exact round trip of keys,
 * values and value types; the id left out when absent or NULL; NULL free texts written back as
 * empty QString; and a RecordError whose message quotes the mistyped column in « ».
 */
#include "accounts/user.h"
#include "catalogue/categorie.h"
#include "catalogue/produit.h"
#include "catalogue/stock.h"
#include "expenses/depense.h"
#include "records/contact.h"
#include "records/record_support.h"
#include "requests/demande.h"
#include "sales/payment.h"
#include "sales/vente.h"
#include "settings/boutique.h"

#include <QTest>

#include <functional>

using namespace velmora;

// A stored row read into its record and written back to a map.
using Mapping = std::function<QVariantMap(const QVariantMap&)>;
// Declaring the std::function type as a metatype lets QTest store it in a data column and fetch it
// with QFETCH.
Q_DECLARE_METATYPE(Mapping)

namespace {

constexpr qint64 kMs1 = 1741944413589; // 2025-03-14 09:26:53.589 UTC
// A second instant distinct from kMs1, so that createdAt and updatedAt values can be told apart in
// a round trip.
constexpr qint64 kMs2 = 1742000000000;

// Any RecordError thrown by fromMap passes out of the lambda unchanged, so fieldTables can catch
// it around the call.
template <typename R> Mapping readAndWrite()
{
    return [](const QVariantMap& m) { return R::fromMap(m).toMap(); };
}

// Client and fournisseur read the same contact columns, so both rows share this one stored map.
QVariantMap contactRow()
{
    return { { "id", 4LL }, { "nom", "Awa Ouédraogo" }, { "email", "awa@exemple.bf" }, { "telephone", "+226 70 00 00 01" },
        { "adresse", "Ouagadougou" }, { "createdAt", kMs1 }, { "updatedAt", kMs2 } };
}

} // namespace

// Every record's field table, through its map: what is stored reads back and is written again
// as it was; only the column types and the free texts' NULL differ from record to record.
class TestRecordFields : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fieldTables_data()
    {
        QTest::addColumn<Mapping>("mapping");
        QTest::addColumn<QVariantMap>("stored"); // a complete row, typed as the record writes it
        QTest::addColumn<QStringList>("freeTexts"); // NULL reads as an empty text
        QTest::addColumn<QString>("mistyped"); // a column refused when given the value below
        QTest::addColumn<QVariant>("wrongValue");

        // A negative stock quantity is kept as it is, and the price is stored as a real. The price
        // given as text is refused.
        QTest::newRow("produit") << readAndWrite<Produit>()
                                 << QVariantMap { { "id", 1LL }, { "nom", "Riz parfumé" }, { "description", "Sac de 25 kg" },
                                        { "prix", 17500.5 }, { "quantiteEnStock", -4LL }, { "categorieId", 3LL },
                                        { "imagePath", "/img/riz.png" }, { "createdAt", kMs1 }, { "updatedAt", kMs2 },
                                        { "unite", "sac" }, { "codeBarres", "4006381333931" } }
                                 << QStringList { "nom", "description" } << "prix" << QVariant(QStringLiteral("cher"));
        // Timestamps are stored as integer milliseconds, so a text such as "hier" in createdAt is
        // refused.
        QTest::newRow("client") << readAndWrite<Client>() << contactRow()
                                << QStringList { "nom", "email", "telephone", "adresse" } << "createdAt"
                                << QVariant(QStringLiteral("hier"));
        // A real number where an integer timestamp is expected is refused as well. Integer columns
        // do not accept fractions.
        QTest::newRow("fournisseur") << readAndWrite<Fournisseur>() << contactRow()
                                     << QStringList { "nom", "email", "telephone", "adresse" } << "updatedAt" << QVariant(1.5);
        // An updatedAt of NULL round-trips as NULL. It is not turned into a time, unlike the free
        // texts that become empty.
        QTest::newRow("categorie") << readAndWrite<Categorie>()
                                   << QVariantMap { { "id", 2LL }, { "nom", "Boissons" }, { "description", "Eaux et jus" },
                                          { "createdAt", kMs1 }, { "updatedAt", QVariant() } }
                                   << QStringList { "nom", "description" } << "nom" << QVariant(12LL);
        // The entry date is stored as text rather than milliseconds, and it must read back as the
        // same text. Integer columns refuse a real, as 12.5 in the unit price shows. No column of
        // this record reads NULL as an empty text.
        QTest::newRow("stock") << readAndWrite<Stock>()
                               << QVariantMap { { "id", 5LL }, { "fournisseurId", 2LL }, { "produitId", 5LL },
                                      { "quantite", 3LL }, { "prixUnitaire", 1500LL },
                                      { "dateEntree", "2025-03-14T09:26:53.589" }, { "createdAt", kMs1 },
                                      { "updatedAt", QVariant() } }
                               << QStringList {} << "prixUnitaire" << QVariant(12.5);
        QTest::newRow("vente") << readAndWrite<Vente>()
                               << QVariantMap { { "id", 9LL }, { "clientId", 4LL }, { "date", kMs2 }, { "total", 12500.75 },
                                      { "createdAt", kMs1 }, { "updatedAt", kMs2 } }
                               << QStringList {} << "total" << QVariant(QStringLiteral("beaucoup"));
        // The quantity is an integer column, so 1.5 is refused. The unit price and total are reals
        // (1250.5 × 3 = 3751.5).
        QTest::newRow("vente detail") << readAndWrite<VenteDetail>()
                                      << QVariantMap { { "id", 3LL }, { "venteId", 9LL }, { "produitId", 5LL },
                                             { "quantite", 3LL }, { "prixUnitaire", 1250.5 }, { "total", 3751.5 } }
                                      << QStringList {} << "quantite" << QVariant(1.5);
        // An amount must be stored as a real: a whole number stored as an integer is refused.
        QTest::newRow("payment") << readAndWrite<Payment>()
                                 << QVariantMap { { "id", 7LL }, { "venteId", 9LL }, { "amount", 1500.0 }, { "createdAt", kMs1 },
                                        { "updatedAt", QVariant() }, { "note", "Paiement Mobile Money" } }
                                 << QStringList {} << "amount" << QVariant(1500LL);
        // The stored amount must be a number. "35 000" is refused here even though the expense
        // form accepts grouped text, because form parsing and stored types are checked separately.
        QTest::newRow("depense") << readAndWrite<Depense>()
                                 << QVariantMap { { "id", 6LL }, { "montant", 35000.0 }, { "description", "Loyer" },
                                        { "date", kMs1 }, { "createdAt", kMs1 }, { "updatedAt", kMs2 } }
                                 << QStringList { "description" } << "montant" << QVariant(QStringLiteral("35 000"));
        QTest::newRow("demande") << readAndWrite<Demande>()
                                 << QVariantMap { { "id", 2LL }, { "clientId", 3LL }, { "type", "proforma" }, { "date", kMs1 },
                                        { "total", 99000.0 }, { "statut", "en_attente" },
                                        { "observations", "Livraison sous 8 jours" }, { "dateValidite", kMs2 },
                                        { "createdAt", kMs1 }, { "updatedAt", QVariant() } }
                                 << QStringList {} << "type" << QVariant(3LL);
        // observations is not listed as a free text, so its NULL must come back as NULL with the
        // same type and not as an empty text.
        QTest::newRow("demande detail") << readAndWrite<DemandeDetail>()
                                        << QVariantMap { { "id", 8LL }, { "demandeId", 2LL }, { "produitId", 5LL },
                                               { "quantite", 4LL }, { "prixUnitaire", 250.0 }, { "total", 1000.0 },
                                               { "observations", QVariant() } }
                                        << QStringList {} << "prixUnitaire" << QVariant(QStringLiteral("x"));
        // Only nom, adresse, telephone and email turn NULL into an empty text. The other optional
        // texts, such as siteWeb, headerImagePath and rccm, stay NULL through the round trip.
        QTest::newRow("boutique") << readAndWrite<Boutique>()
                                  << QVariantMap { { "id", 1LL }, { "nom", "Quincaillerie du Faso" },
                                         { "adresse", "Avenue Kwame Nkrumah" }, { "telephone", "+226 25 00 00 00" },
                                         { "email", "contact@quincaillerie.bf" }, { "siteWeb", QVariant() }, { "taxe", 18.5 },
                                         { "logoPath", "/docs/logo.png" }, { "headerImagePath", QVariant() },
                                         { "primaryColorHex", "#1A2B3C" }, { "ifu", "00012345X" }, { "rccm", QVariant() },
                                         { "createdAt", kMs1 }, { "updatedAt", kMs2 } }
                                  << QStringList { "nom", "adresse", "telephone", "email" } << "taxe"
                                  << QVariant(QStringLiteral("18 %"));
        // isActive is stored as the integer 1 and must come back with that exact type. A username
        // given as an integer is refused.
        QTest::newRow("user") << readAndWrite<User>()
                              << QVariantMap { { "id", 7LL }, { "username", "awa" },
                                     { "password", QString(64, QLatin1Char('a')) }, { "email", "awa@exemple.bf" },
                                     { "nomComplet", "Awa Traoré" }, { "role", "caissier" }, { "isActive", 1 },
                                     { "createdAt", kMs1 }, { "updatedAt", QVariant() }, { "lastLoginAt", kMs2 } }
                              << QStringList { "email", "nomComplet" } << "username" << QVariant(7LL);
    }

    void fieldTables()
    {
        QFETCH(Mapping, mapping);
        QFETCH(QVariantMap, stored);
        QFETCH(QStringList, freeTexts);
        QFETCH(QString, mistyped);
        QFETCH(QVariant, wrongValue);

        // What is stored is written back as it was, each value with its type.
        const QVariantMap back = mapping(stored);
        // Equal key lists mean the record neither adds nor drops any column on the way through.
        QCOMPARE(back.keys(), stored.keys());
        for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
            // The type is compared before the value because QVariant equality can compare numbers
            // of different types by value, so 1500 and 1500.0 would pass the value check alone.
            QCOMPARE(back.value(it.key()).typeId(), it.value().typeId());
            QCOMPARE(back.value(it.key()), it.value());
        }

        // A record without an id leaves it out: the database gives one.
        QVariantMap unsaved = stored;
        unsaved.remove(QStringLiteral("id"));
        // An absent id and an explicit NULL id must both be left out of the written map.
        QVERIFY(!mapping(unsaved).contains(QStringLiteral("id")));
        // Putting a NULL id back checks the second form of a missing id, since the first call had
        // removed the key entirely.
        unsaved.insert(QStringLiteral("id"), QVariant());
        QVERIFY(!mapping(unsaved).contains(QStringLiteral("id")));

        // A free text stored as NULL reads as empty and is written as an empty text.
        for (const QString& key : freeTexts) {
            QVariantMap row = stored;
            row.insert(key, QVariant());
            const QVariant written = mapping(row).value(key);
            // Checking the type alongside the text tells an empty QString apart from a NULL
            // variant, whose text would also be empty.
            QCOMPARE(written.typeId(), QMetaType::QString);
            QCOMPARE(written.toString(), QString());
        }

        // A value of the wrong type is refused, naming its column.
        QVariantMap row = stored;
        row.insert(mistyped, wrongValue);
        try {
            // Reaching QFAIL means the mistyped value was read without an error, so the case
            // fails.
            mapping(row);
            QFAIL("a mistyped column was read");
        } catch (const RecordError& e) {
            // The message is printed if it does not quote the column, which shows which column the
            // error named instead.
            QVERIFY2(e.message().contains(QStringLiteral("« %1 »").arg(mistyped)), qPrintable(e.message()));
        }
    }
};

QTEST_GUILESS_MAIN(TestRecordFields)
#include "test_record_fields.moc"
