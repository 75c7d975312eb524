/*
 * Tests the category list and form rules. filterCategories narrows the list by a search over id,
 * name and description, then sorts it by a key. validateCategorieForm returns one French message
 * per field. buildCategorie turns trimmed form text into a Categorie and keeps identity and
 * creation time when an existing one is passed in. Every case starts from the same four categories
 * that fixture() builds.
 */
#include "catalogue/categorie_rules.h"

#include <QTest>

using namespace velmora;
using namespace velmora::catalogue;

namespace {

// Each category is created at 9:00 on the given day of March 2026, so the day alone fixes the date
// order.
Categorie categorie(qint64 id, const QString& nom, const QString& description, int day)
{
    Categorie c;
    c.id = id;
    c.nom = nom;
    c.description = description;
    c.createdAt = QDateTime(QDate(2026, 3, day), QTime(9, 0));
    return c;
}

QList<Categorie> fixture()
{
    return {
        categorie(3, QStringLiteral("Épicerie"), QStringLiteral("Produits secs"), 2),
        categorie(12, QStringLiteral("alimentation"), QStringLiteral("Riz, mil"), 3),
        categorie(7, QStringLiteral("Boissons"), QStringLiteral("Lot de 12 bouteilles"), 1),
        categorie(20, QStringLiteral("Hygiène"), QStringLiteral("Savons"), 4),
    };
}

} // namespace

class TestCategorieRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void filterAndSort_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QList<qint64>>("expected");
        using L = QList<qint64>;
        // Order goes by code point, not by locale: capitals (B, H) come before lower case (a), and
        // É, outside ASCII, comes last.
        QTest::newRow("name ascending: capitals, lower case, accents") << ""
                                                                       << "nom" << true << L { 7, 20, 12, 3 };
        QTest::newRow("name descending") << ""
                                         << "nom" << false << L { 3, 12, 20, 7 };
        QTest::newRow("id ascending") << ""
                                      << "id" << true << L { 3, 7, 12, 20 };
        QTest::newRow("id descending") << ""
                                       << "id" << false << L { 20, 12, 7, 3 };
        // Creation days are 1, 2, 3 and 4 for ids 7, 3, 12 and 20.
        QTest::newRow("date ascending") << ""
                                        << "createdAt" << true << L { 7, 3, 12, 20 };
        QTest::newRow("date descending") << ""
                                         << "createdAt" << false << L { 20, 12, 3, 7 };
        // Id 12 matches by its number and id 7 by "Lot de 12 bouteilles"; the result still follows
        // name order, so Boissons comes first.
        QTest::newRow("12 finds id and description") << "12"
                                                     << "nom" << true << L { 7, 12 };
        // Case is ignored, so the all-capitals search finds the mixed-case name with its accented
        // first letter.
        QTest::newRow("name any case") << "ÉPICERIE"
                                       << "nom" << true << L { 3 };
        QTest::newRow("description") << "savons"
                                     << "nom" << true << L { 20 };
        QTest::newRow("nothing") << "zz"
                                 << "nom" << true << L {};
    }
    void filterAndSort()
    {
        QFETCH(QString, search);
        QFETCH(QString, key);
        QFETCH(bool, ascending);
        QFETCH(QList<qint64>, expected);
        // The key string and the sort enum must convert to each other and back unchanged for each
        // key used.
        QCOMPARE(categorieSortKey(categorieSortFromKey(key)), key);
        QList<qint64> got;
        // Only ids are kept for the comparison; a category without an id would show as 0.
        for (const Categorie& c : filterCategories(fixture(), search, categorieSortFromKey(key), ascending))
            got << c.id.value_or(0);
        QCOMPARE(got, expected);
    }

    void validation_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("nomMessage");
        QTest::addColumn<QString>("descriptionMessage");
        QTest::newRow("valid") << "Boissons"
                               << "Jus"
                               << ""
                               << "";
        // The name is trimmed before the check, so spaces alone count as missing.
        QTest::newRow("spaces only") << "   "
                                     << "Jus"
                                     << "Le nom est requis"
                                     << "";
        // Each field is checked on its own, and a description of spaces and a newline is as empty
        // as none.
        QTest::newRow("both empty") << ""
                                    << " \n "
                                    << "Le nom est requis"
                                    << "La description est requise";
    }
    void validation()
    {
        QFETCH(QString, nom);
        QFETCH(QString, description);
        QFETCH(QString, nomMessage);
        QFETCH(QString, descriptionMessage);
        const CategorieFormErrors e = validateCategorieForm(nom, description);
        QCOMPARE(e.nom, nomMessage);
        QCOMPARE(e.description, descriptionMessage);
    }

    void buildKeepsCreationOnEdit()
    {
        const QDateTime now(QDate(2026, 12, 15), QTime(10, 15));
        // With no stored category this is a creation: text is trimmed, no id is set, and the given
        // time becomes createdAt while updatedAt stays empty.
        const Categorie created = buildCategorie(QStringLiteral(" Jus "), QStringLiteral(" Frais "), std::nullopt, now);
        QVERIFY(!created.id);
        QCOMPARE(created.nom, QStringLiteral("Jus"));
        QCOMPARE(created.description, QStringLiteral("Frais"));
        QCOMPARE(created.createdAt, now);
        QVERIFY(!created.updatedAt);

        const Categorie stored = fixture().at(0);
        // Passing the stored category makes this an edit: id and createdAt come from it, and
        // updatedAt takes the new time.
        const Categorie edited = buildCategorie(QStringLiteral("Épices"), QStringLiteral("x"), stored, now);
        QCOMPARE(edited.id, stored.id);
        QCOMPARE(edited.createdAt, stored.createdAt);
        QCOMPARE(edited.updatedAt, now);
    }
};

QTEST_GUILESS_MAIN(TestCategorieRules)
#include "test_categorie_rules.moc"
