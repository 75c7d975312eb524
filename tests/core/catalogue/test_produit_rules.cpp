/*
 * Tests the product rules. prepareProduits pairs each product with its category name and sorts the
 * rows by name. filterProduits returns the positions of the rows that match a search, and
 * produitFigures totals count, stock value and low or empty stock over those positions only. Other
 * slots check the stock status text, the barcode made from an id, and form validation with its
 * French messages. buildProduit is checked to refuse forms with a bad price, quantity or category
 * and to keep identity and creation time on an edit. Figures always take the rows and the filtered
 * positions together, so they follow the current search.
 */
#include "catalogue/produit_rules.h"

#include <QTest>

using namespace velmora;
using namespace velmora::catalogue;

namespace {

// The unit defaults to "kg"; passing std::nullopt leaves the product with no unit, which is shown
// as "unités".
Produit produit(qint64 id, const QString& nom, double prix, qint64 quantite, qint64 categorieId,
    std::optional<QString> unite = QStringLiteral("kg"), const QString& description = QStringLiteral("-"))
{
    Produit p;
    p.id = id;
    p.nom = nom;
    p.description = description;
    p.prix = prix;
    p.quantiteEnStock = quantite;
    p.categorieId = categorieId;
    p.unite = std::move(unite);
    return p;
}

Categorie categorie(qint64 id, const QString& nom)
{
    Categorie c;
    c.id = id;
    c.nom = nom;
    c.description = QStringLiteral("-");
    c.createdAt = QDateTime(QDate(2026, 1, 1), QTime(8, 0));
    return c;
}

// A small shop: one product per interesting case.
QList<Produit> shopProduits()
{
    // Product 2 has a negative stock and category 99, which shopCategories does not hold. Product
    // 3 has no stock, and product 12's id equals product 1's quantity.
    return {
        produit(1, QStringLiteral("Riz parfumé"), 1500, 12, 1, QStringLiteral("Sac"), QStringLiteral("Sac de 25 kg")),
        produit(2, QStringLiteral("abc"), 2000.5, -3, 99, std::nullopt),
        produit(3, QStringLiteral("Abd"), 950, 0, 2, QStringLiteral("L"), QStringLiteral("Boisson gazeuse")),
        produit(12, QStringLiteral("Savon"), 250, 4, 1, QStringLiteral("pcs")),
    };
}

QList<Categorie> shopCategories()
{
    return { categorie(1, QStringLiteral("Alimentation")), categorie(2, QStringLiteral("Boissons")) };
}

// filterProduits gives row positions, not ids, so each shown position is mapped back to its
// product id, or to 0 when the id is absent.
QList<qint64> ids(const QList<ProduitRow>& rows, const QList<int>& shown)
{
    QList<qint64> out;
    for (int i : shown)
        out << rows.at(i).produit.id.value_or(0);
    return out;
}

} // namespace

class TestProduitRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void stockStatusAndFigures_data()
    {
        QTest::addColumn<qint64>("quantite");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("faible");
        QTest::addColumn<int>("epuise");
        QTest::newRow("plenty") << qint64(100) << "En stock" << 0 << 0;
        // Five or more is in stock, one to four is low, and zero is out.
        QTest::newRow("five is in stock") << qint64(5) << "En stock" << 0 << 0;
        QTest::newRow("four is low") << qint64(4) << "Stock faible" << 1 << 0;
        QTest::newRow("one is low") << qint64(1) << "Stock faible" << 1 << 0;
        QTest::newRow("zero is out") << qint64(0) << "Épuisé" << 0 << 1;
        // A negative stock reads as low, yet it is left out of both the faible and epuise counts.
        QTest::newRow("negative is low but counted nowhere") << qint64(-2) << "Stock faible" << 0 << 0;
    }
    void stockStatusAndFigures()
    {
        QFETCH(qint64, quantite);
        QFETCH(QString, text);
        QFETCH(int, faible);
        QFETCH(int, epuise);
        QCOMPARE(stockStatusText(stockStatus(quantite)), text);
        // No categories are given, and an empty search keeps the lone row in the figures.
        const auto rows = prepareProduits({ produit(1, QStringLiteral("x"), 100, quantite, 1) }, {});
        const ProduitFigures f = produitFigures(rows, filterProduits(rows, {}));
        QCOMPARE(f.total, 1);
        QCOMPARE(f.faible, faible);
        QCOMPARE(f.epuise, epuise);
        // Value is price times quantity, so a negative quantity gives a negative value.
        QCOMPARE(f.valeur, 100.0 * quantite);
    }

    void figuresOverShop()
    {
        const auto rows = prepareProduits(shopProduits(), shopCategories());
        const ProduitFigures f = produitFigures(rows, filterProduits(rows, {}));
        QCOMPARE(f.total, 4);
        // 1500 x 12 + 2000.5 x -3 + 0 + 250 x 4: the negative stock lowers the value
        QCOMPARE(f.valeur, 18000.0 - 6001.5 + 1000.0);
        // Only Savon at 4 is low and only Abd at 0 is out; abc at -3 counts in neither.
        QCOMPARE(f.faible, 1);
        QCOMPARE(f.epuise, 1);

        // A search with no match leaves every figure at zero, the value included.
        const ProduitFigures none = produitFigures(rows, filterProduits(rows, QStringLiteral("introuvable")));
        QCOMPARE(none.total, 0);
        QCOMPARE(none.valeur, 0.0);
        QCOMPARE(none.faible, 0);
        QCOMPARE(none.epuise, 0);
    }

    void filter_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QList<qint64>>("expected");
        using L = QList<qint64>;
        // Name order goes by code point: Abd, Riz parfumé and Savon, then abc, because lower case
        // sorts after capitals.
        QTest::newRow("empty lists all by name") << "" << L { 3, 1, 12, 2 };
        QTest::newRow("name, any case") << "RIZ" << L { 1 };
        QTest::newRow("description") << "gazeuse" << L { 3 };
        // Prices are searched as the shortest text of the real number with a decimal part, so 1500
        // is "1500.0", which "1500" matches.
        QTest::newRow("price as shortest real") << "1500" << L { 1 };
        QTest::newRow("price decimals") << "2000.5" << L { 2 };
        QTest::newRow("whole price carries .0") << "950.0" << L { 3 };
        // No thousands grouping is produced, so "1 500" finds nothing.
        QTest::newRow("grouped price finds nothing") << "1 500" << L {};
        QTest::newRow("negative quantity") << "-3" << L { 2 };
        // Product 12 matches by id and product 1 by its quantity of 12.
        QTest::newRow("id and quantity 12") << "12" << L { 1, 12 };
        QTest::newRow("unit") << "pcs" << L { 12 };
        QTest::newRow("category name") << "boissons" << L { 3 };
        // A product whose category is missing is searched by the label "N/A", with case ignored.
        QTest::newRow("missing category is n/a") << "n/a" << L { 2 };
        QTest::newRow("N/A typed in capitals") << "N/A" << L { 2 };
        QTest::newRow("accented, lower-cased") << "PARFUMÉ" << L { 1 };
        QTest::newRow("no match") << "zzz" << L {};
        // Product 1 holds price "1500.0" and quantity "12", yet a search never spans two fields,
        // even one that contains the U+001F character.
        QTest::newRow("nothing across two fields") << "1500.012" << L {};
        QTest::newRow("separator character") << QString(QStringLiteral("1500.0") + QChar(0x1f) + QStringLiteral("12")) << L {};
    }
    void filter()
    {
        QFETCH(QString, search);
        QFETCH(QList<qint64>, expected);
        const auto rows = prepareProduits(shopProduits(), shopCategories());
        QCOMPARE(ids(rows, filterProduits(rows, search)), expected);
    }

    void figuresFollowSearch()
    {
        const auto rows = prepareProduits(shopProduits(), shopCategories());
        const ProduitFigures f = produitFigures(rows, filterProduits(rows, QStringLiteral("riz")));
        QCOMPARE(f.total, 1);
        // Only product 1 is counted: 1500 × 12 = 18000.
        QCOMPARE(f.valeur, 18000.0);
    }

    void nameOrder_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("capitals first") << QStringList { "abc", "Abd" } << QStringList { "Abd", "abc" };
        QTest::newRow("accented last") << QStringList { "Épicerie", "alimentation", "Boissons" }
                                       << QStringList { "Boissons", "alimentation", "Épicerie" };
        // Digits sort before capitals, which sort before lower case.
        QTest::newRow("digits before letters") << QStringList { "b", "10 kg", "A" } << QStringList { "10 kg", "A", "b" };
    }
    void nameOrder()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, expected);
        QList<Produit> list;
        for (int i = 0; i < names.size(); ++i)
            list << produit(i + 1, names.at(i), 1, 1, 1);
        QStringList got;
        // prepareProduits also works with an empty category list.
        for (const auto& row : prepareProduits(list, {}))
            got << row.produit.nom;
        QCOMPARE(got, expected);
    }

    void textsShownForLookups()
    {
        const auto rows = prepareProduits(shopProduits(), shopCategories());
        // After sorting by name, position 3 holds abc, id 2, whose category 99 is unknown.
        QCOMPARE(rows.at(3).produit.id, 2);
        QCOMPARE(rows.at(3).categorie, QStringLiteral("N/A"));
        QCOMPARE(uniteOrDefault(rows.at(3).produit.unite), QStringLiteral("unités"));
        QCOMPARE(rows.at(0).categorie, QStringLiteral("Boissons"));
        QCOMPARE(uniteOrDefault(rows.at(0).produit.unite), QStringLiteral("L"));
    }

    void barcode_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("code");
        // Ids are padded with leading zeros to eight digits, and longer ids are kept whole, not
        // cut.
        QTest::newRow("7") << qint64(7) << "00000007";
        QTest::newRow("42") << qint64(42) << "00000042";
        QTest::newRow("eight digits") << qint64(12345678) << "12345678";
        QTest::newRow("longer is whole") << qint64(123456789) << "123456789";
    }
    void barcode()
    {
        QFETCH(qint64, id);
        QFETCH(QString, code);
        QCOMPARE(catalogue::barcode(id), code);
    }

    void validation_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("prix");
        QTest::addColumn<QString>("quantite");
        QTest::addColumn<bool>("withCategory");
        QTest::addColumn<QStringList>("messages"); // nom, prix, quantite, categorie
        // An empty string means no error for that field.
        const QString ok;
        QTest::newRow("valid") << "Riz"
                               << " 1500 "
                               << "3" << true << QStringList { ok, ok, ok, ok };
        // Negative price and quantity pass validation.
        QTest::newRow("negatives pass") << "Riz"
                                        << "-5.5"
                                        << "-2" << true << QStringList { ok, ok, ok, ok };
        // A leading plus sign and an exponent both parse, so "+1e3" is a valid price.
        QTest::newRow("exponent and sign") << "Riz"
                                           << "+1e3"
                                           << "+4" << true << QStringList { ok, ok, ok, ok };
        QTest::newRow("blank name") << "   "
                                    << "1500"
                                    << "3" << true << QStringList { "Le nom est requis", ok, ok, ok };
        QTest::newRow("blank price") << "Riz"
                                     << "  "
                                     << "3" << true << QStringList { ok, "Le prix est requis", ok, ok };
        QTest::newRow("abc price") << "Riz"
                                   << "abc"
                                   << "3" << true << QStringList { ok, "Veuillez saisir un prix valide", ok, ok };
        // Only a dot is taken as the decimal mark.
        QTest::newRow("comma decimal") << "Riz"
                                       << "1500,5"
                                       << "3" << true << QStringList { ok, "Veuillez saisir un prix valide", ok, ok };
        // "nan" and "inf" are refused as prices.
        QTest::newRow("not a number is no price") << "Riz"
                                                  << "nan"
                                                  << "3" << true << QStringList { ok, "Veuillez saisir un prix valide", ok, ok };
        QTest::newRow("infinite price") << "Riz"
                                        << "inf"
                                        << "3" << true << QStringList { ok, "Veuillez saisir un prix valide", ok, ok };
        QTest::newRow("blank quantity") << "Riz"
                                        << "1"
                                        << "" << true << QStringList { ok, ok, "La quantité est requise", ok };
        // The quantity must be a whole number.
        QTest::newRow("decimal quantity") << "Riz"
                                          << "1"
                                          << "1.5" << true << QStringList { ok, ok, "Veuillez saisir une quantité valide", ok };
        QTest::newRow("no category") << "Riz"
                                     << "1"
                                     << "1" << false << QStringList { ok, ok, ok, "La catégorie est requise" };
    }
    void validation()
    {
        QFETCH(QString, nom);
        QFETCH(QString, prix);
        QFETCH(QString, quantite);
        QFETCH(bool, withCategory);
        QFETCH(QStringList, messages);
        // Fields in order are name, description, price, quantity, category id, unit, image path
        // and barcode; the category stays empty unless the row asks for one.
        ProduitForm form { nom, QStringLiteral("desc"), prix, quantite, std::nullopt, QStringLiteral("kg"), std::nullopt,
            QString() };
        if (withCategory)
            form.categorieId = 1;
        const ProduitFormErrors e = validateProduitForm(form);
        QCOMPARE((QStringList { e.nom, e.prix, e.quantite, e.categorie }), messages);
        // In every row here, isEmpty agrees with whether all four shown messages are empty.
        QCOMPARE(e.isEmpty(), messages.join(QString()).isEmpty());
        // what validation refuses for price, quantity or category can never be built
        if (!e.prix.isEmpty() || !e.quantite.isEmpty() || !e.categorie.isEmpty())
            QVERIFY(!buildProduit(form, std::nullopt, 1000));
    }

    void buildCreateAndEdit()
    {
        // Text fields carry spaces to show that buildProduit trims them.
        const ProduitForm form { QStringLiteral("  Riz  "), QStringLiteral(" Sac "), QStringLiteral("1500"), QStringLiteral("3"),
            qint64(2), QStringLiteral(" kg "), QStringLiteral("/img/a.png"), QStringLiteral(" 4006381333931 ") };
        // The third argument is the time stored as createdAt on creation.
        const auto created = buildProduit(form, std::nullopt, 5000);
        QVERIFY(created);
        // The barcode is trimmed before it is checked and stored.
        QCOMPARE(created->codeBarres, QStringLiteral("4006381333931"));
        // A maker's code is checked when it is an EAN or a UPC; none is no code.
        ProduitForm wrong = form;
        wrong.codeBarres = QStringLiteral("4006381333932");
        // A 13-digit code is checked as EAN-13, so a wrong last digit fails validation.
        QCOMPARE(validateProduitForm(wrong).codeBarres, QStringLiteral("Code-barres invalide : chiffre de contrôle incorrect"));
        // A blank barcode gives no error, and the built product then has no barcode at all rather
        // than an empty one.
        wrong.codeBarres = QStringLiteral("  ");
        QVERIFY(validateProduitForm(wrong).isEmpty());
        QVERIFY(!buildProduit(wrong, std::nullopt, 5000)->codeBarres);
        QVERIFY(!created->id);
        QCOMPARE(created->nom, QStringLiteral("Riz"));
        QCOMPARE(created->description, QStringLiteral("Sac"));
        QCOMPARE(created->unite, QStringLiteral("kg"));
        QCOMPARE(created->prix, 1500.0);
        QCOMPARE(created->quantiteEnStock, 3);
        QCOMPARE(created->categorieId, 2);
        QCOMPARE(created->createdAt, 5000);
        // On creation, updatedAt stays empty.
        QVERIFY(!created->updatedAt);

        Produit stored = *created;
        stored.id = 9;
        // Passing the stored product makes an edit: id and createdAt come from it, updatedAt takes
        // 8000, and the other fields come from the form.
        const auto edited = buildProduit(form, stored, 8000);
        QVERIFY(edited);
        QCOMPARE(edited->id, 9);
        QCOMPARE(edited->createdAt, 5000);
        QCOMPARE(edited->updatedAt, 8000);
        QCOMPARE(edited->imagePath, QStringLiteral("/img/a.png"));
    }
};

QTEST_GUILESS_MAIN(TestProduitRules)
#include "test_produit_rules.moc"
