#pragma once

#include "catalogue/categorie.h"

#include <QList>
#include <QString>

#include <optional>

namespace velmora::catalogue {

enum class CategorieSort { Nom, Id, CreatedAt };

// "nom", "id", "createdAt"; an unknown key sorts by name.
CategorieSort categorieSortFromKey(const QString& key);
QString categorieSortKey(CategorieSort sort);

// Categories whose name, description (lower-cased) or decimal id contains the search,
// sorted by the key and reversed when not ascending.
QList<Categorie> filterCategories(const QList<Categorie>& categories, const QString& search, CategorieSort sort, bool ascending);

struct CategorieFormErrors {
    QString nom;
    QString description;
    bool isEmpty() const { return nom.isEmpty() && description.isEmpty(); }
};

CategorieFormErrors validateCategorieForm(const QString& nom, const QString& description);

// Create mode: createdAt = now. Edit mode: same id and createdAt, updatedAt = now.
Categorie buildCategorie(
    const QString& nom, const QString& description, const std::optional<Categorie>& existing, const QDateTime& now);

} // namespace velmora::catalogue
