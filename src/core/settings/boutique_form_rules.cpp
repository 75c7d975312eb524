/*
 * Holds the shop profile form's logic apart from its widgets. fieldsOf and initialColor fill the
 * form from an optional stored profile, and the check functions validate its texts. buildBoutique
 * turns the texts back into a record, and saveBoutique picks update or first insert depending on
 * whether the form was given a profile. profileRows builds the read-only display of a saved
 * profile.
 */
#include "settings/boutique_form_rules.h"

#include "settings/boutique_db.h"
#include "util/colors.h"
#include "util/format.h"

namespace velmora::settings {

namespace {
std::optional<QString> optionalText(const QString& text)
{
    const QString t = text.trimmed();
    // A text of spaces becomes absent, not an empty string.
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

// Absent and empty both count as not filled in.
bool present(const std::optional<QString>& text) { return text && !text->isEmpty(); }
} // namespace

QColor defaultPrimaryColor() { return QColor(0x00, 0xBF, 0xA5); }

BoutiqueFields fieldsOf(const std::optional<Boutique>& b)
{
    // Without a profile every text is empty except the tax, which starts at "0".
    if (!b)
        return { {}, {}, {}, {}, {}, QStringLiteral("0"), {}, {} };
    return { b->nom, b->adresse, b->telephone, b->email, b->siteWeb.value_or(QString()), format::realWithDecimal(b->taxe),
        b->ifu.value_or(QString()), b->rccm.value_or(QString()) };
}

QColor initialColor(const std::optional<Boutique>& b)
{
    if (!b || !b->primaryColorHex)
        return defaultPrimaryColor();
    try {
        // A stored colour that does not parse falls back to the default instead of failing the
        // form.
        return colors::toColor(*b->primaryColorHex);
    } catch (const ColorError&) {
        return defaultPrimaryColor();
    }
}

QString checkRequired(const QString& text, const QString& message) { return text.isEmpty() ? message : QString(); }

QString checkEmail(const QString& text)
{
    if (text.isEmpty())
        return QStringLiteral("Entrez l'email");
    // Only the presence of an @ is checked, so "a@" passes.
    return text.contains(QLatin1Char('@')) ? QString() : QStringLiteral("Email invalide");
}

QString checkTaxe(const QString& text)
{
    if (text.isEmpty())
        return QStringLiteral("Entrez la taxe");
    double v = 0;
    // The negated range test also rejects NaN, which fails both comparisons; 18.5 passes, while
    // 100.1 and -1 fail.
    if (!format::parseReal(text.trimmed(), &v) || !(v >= 0 && v <= 100))
        return QStringLiteral("Taxe invalide (0-100)");
    return {};
}

Boutique buildBoutique(const BoutiqueFields& f, const std::optional<Boutique>& given, const std::optional<QString>& logoPath,
    const std::optional<QString>& headerImagePath, const QColor& color, const QDateTime& now)
{
    Boutique b;
    if (given)
        b.id = given->id;
    b.nom = f.nom.trimmed();
    b.adresse = f.adresse.trimmed();
    b.telephone = f.telephone.trimmed();
    b.email = f.email.trimmed();
    b.siteWeb = optionalText(f.siteWeb);
    double taxe = 0;
    // A tax text that does not parse is saved as 0.
    b.taxe = format::parseReal(f.taxe.trimmed(), &taxe) ? taxe : 0;
    b.logoPath = logoPath;
    b.headerImagePath = headerImagePath;
    b.primaryColorHex = colors::toHexRgb(color);
    b.ifu = optionalText(f.ifu);
    b.rccm = optionalText(f.rccm);
    // Keeping the given profile's creation time means an edit only moves updatedAt.
    b.createdAt = given ? given->createdAt : now;
    b.updatedAt = now;
    return b;
}

QList<ProfileRow> profileRows(const Boutique& b)
{
    QList<ProfileRow> rows {
        { "location_on", "Adresse", b.adresse },
        { "phone", "Téléphone", b.telephone },
        { "email", "Email", b.email },
        { "language", "Site Web", present(b.siteWeb) ? *b.siteWeb : QStringLiteral("Non renseigné") },
        { "percent", "Taxe", format::realWithDecimal(b.taxe) + QStringLiteral(" %") },
    };
    // IFU and RCCM rows appear only when filled in, whereas the Site Web row is always shown.
    if (present(b.ifu))
        rows.append({ "badge", "IFU", *b.ifu });
    if (present(b.rccm))
        rows.append({ "business", "RCCM", *b.rccm });
    return rows;
}

Boutique loadBoutique() { return BoutiqueDB().getBoutique(); }

void saveBoutique(const Boutique& record, const std::optional<Boutique>& given)
{
    if (given)
        BoutiqueDB().upsertBoutique(record);
    else
        BoutiqueDB().createBoutique(record);
}

} // namespace velmora::settings
