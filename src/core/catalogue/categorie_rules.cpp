/*
 * Screen rules for categories: the sort choice to and from its stored key, searching and sorting a
 * list, checking the two form fields, and building the record to save from them.
 */
#include "catalogue/categorie_rules.h"

#include "util/text_search.h"

#include <algorithm>

namespace velmora::catalogue {

CategorieSort categorieSortFromKey(const QString& key)
{
    if (key == QLatin1String("id"))
        return CategorieSort::Id;
    if (key == QLatin1String("createdAt"))
        return CategorieSort::CreatedAt;
    // Unknown or empty keys fall back to Nom.
    return CategorieSort::Nom;
}

QString categorieSortKey(CategorieSort sort)
{
    switch (sort) {
    case CategorieSort::Id:
        return QStringLiteral("id");
    case CategorieSort::CreatedAt:
        return QStringLiteral("createdAt");
    case CategorieSort::Nom:
        break;
    }
    return QStringLiteral("nom");
}

QList<Categorie> filterCategories(const QList<Categorie>& categories, const QString& search, CategorieSort sort, bool ascending)
{
    // The search ignores case: the needle and the name, description and id digits are all
    // lowercased; a category with no id adds an empty text.
    const QString needle = search.toLower();
    QList<Categorie> out;
    for (const Categorie& c : categories) {
        if (anyContains({ c.nom.toLower(), c.description.toLower(), c.id ? QString::number(*c.id) : QString() }, needle))
            out.append(c);
    }
    const auto less = [sort](const Categorie& a, const Categorie& b) {
        switch (sort) {
        case CategorieSort::Id:
            // A missing id sorts as 0, before every saved one when ascending.
            return a.id.value_or(0) < b.id.value_or(0);
        case CategorieSort::CreatedAt:
            return a.createdAt < b.createdAt;
        case CategorieSort::Nom:
            break;
        }
        return codeUnitLess(a.nom, b.nom);
    };
    // Descending swaps the comparator's arguments instead of reversing the result, so equal items
    // keep their input order in both directions.
    if (ascending)
        std::stable_sort(out.begin(), out.end(), less);
    else
        std::stable_sort(out.begin(), out.end(), [&less](const Categorie& a, const Categorie& b) { return less(b, a); });
    return out;
}

CategorieFormErrors validateCategorieForm(const QString& nom, const QString& description)
{
    CategorieFormErrors e;
    // Whitespace-only counts as missing; a field left unset means no error for it.
    if (nom.trimmed().isEmpty())
        e.nom = QStringLiteral("Le nom est requis");
    if (description.trimmed().isEmpty())
        e.description = QStringLiteral("La description est requise");
    return e;
}

Categorie buildCategorie(
    const QString& nom, const QString& description, const std::optional<Categorie>& existing, const QDateTime& now)
{
    Categorie c;
    c.nom = nom.trimmed();
    c.description = description.trimmed();
    // An edit keeps the id and createdAt and stamps updatedAt; a new category has no id, so saving
    // it creates the record.
    if (existing) {
        c.id = existing->id;
        c.createdAt = existing->createdAt;
        c.updatedAt = now;
    } else {
        c.createdAt = now;
    }
    return c;
}

} // namespace velmora::catalogue
