#pragma once

#include "settings/boutique.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace velmora::settings {

// The texts of the shop profile form, field by field.
struct BoutiqueFields {
    QString nom;
    QString adresse;
    QString telephone;
    QString email;
    QString siteWeb;
    QString taxe;
    QString ifu;
    QString rccm;
};

// The colour of documents when the profile has none (or an unreadable one).
QColor defaultPrimaryColor(); // #00BFA5

// The form's texts for a profile: empty when absent, the tax as a real ("18.0", "0" without
// a profile).
BoutiqueFields fieldsOf(const std::optional<Boutique>& boutique);
QColor initialColor(const std::optional<Boutique>& boutique);

// Validators: the message to show, or an empty text when the value is accepted. "Required"
// means not empty: a text of spaces passes.
QString checkRequired(const QString& text, const QString& message);
QString checkEmail(const QString& text); // "Entrez l'email", "Email invalide"
QString checkTaxe(const QString& text); // "Entrez la taxe", "Taxe invalide (0-100)"

// The record saved by the form: trimmed texts, optional ones absent when empty, the colour as
// "#RRGGBB", the given profile's id and creation time (now for a first profile).
Boutique buildBoutique(const BoutiqueFields& fields, const std::optional<Boutique>& given, const std::optional<QString>& logoPath,
    const std::optional<QString>& headerImagePath, const QColor& color, const QDateTime& now);

// The stored profile; the default one is created first when the table is empty. Throws DatabaseError.
Boutique loadBoutique();

// Writes what the form saved. A form given the stored profile replaces it; a form given none
// only inserts into an empty table (BoutiqueDB::createBoutique), so a form opened without the
// stored profile, one that could not be read, never overwrites it. Throws DatabaseError.
void saveBoutique(const Boutique& record, const std::optional<Boutique>& given);

// One information row of the profile tab.
struct ProfileRow {
    QString icon;
    QString caption;
    QString value;
};

// Adresse, Téléphone, Email, Site Web ("Non renseigné" when absent), Taxe ("18.0 %"), then
// IFU and RCCM when present.
QList<ProfileRow> profileRows(const Boutique& boutique);

} // namespace velmora::settings
