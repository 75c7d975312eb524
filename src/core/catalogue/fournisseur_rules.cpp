/*
 * Rules behind the suppliers screen that touch no storage: filtering and ordering the list,
 * counting recent and active suppliers, and validating the form and turning it into a record. The
 * current time comes in as a parameter rather than being read inside, so results depend only on
 * the arguments.
 */
#include "catalogue/fournisseur_rules.h"

#include "util/text_search.h"

#include <QRegularExpression>

#include <algorithm>

namespace velmora::catalogue {

QList<Fournisseur> filterFournisseurs(const QList<Fournisseur>& fournisseurs, const QString& search)
{
    // Lower-cased once here, and each field is lowered below, so the match ignores case; an empty
    // search keeps every supplier.
    const QString needle = search.toLower();
    QList<Fournisseur> out;
    for (const Fournisseur& f : fournisseurs) {
        if (needle.isEmpty()
            || anyContains({ f.nom.toLower(), f.email.toLower(), f.telephone.toLower(), f.adresse.toLower(),
                               f.id ? QString::number(*f.id) : QString() },
                needle))
            out.append(f);
    }
    // Stable, so suppliers with the same name keep their input order.
    std::stable_sort(
        out.begin(), out.end(), [](const Fournisseur& a, const Fournisseur& b) { return codeUnitLess(a.nom, b.nom); });
    return out;
}

FournisseurFigures fournisseurFigures(const QList<Fournisseur>& shown, const QDateTime& now)
{
    // The comparisons below are strict: a supplier created exactly kRecentSeconds before now is
    // not counted as recent.
    const QDateTime recentLimit = now.addSecs(-kRecentSeconds);
    const QDateTime activeLimit = now.addSecs(-kActiveSeconds);
    FournisseurFigures f;
    f.total = static_cast<int>(shown.size());
    for (const Fournisseur& x : shown) {
        if (x.createdAt > recentLimit)
            ++f.recents;
        if (x.updatedAt && *x.updatedAt > activeLimit)
            ++f.actifs;
    }
    // A supplier never modified (no updatedAt) counts as inactive.
    f.inactifs = f.total - f.actifs;
    return f;
}

QString validateEmail(const QString& email)
{
    // Built once and reused; anchored, so the whole text must match the pattern, not just a part
    // of it.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral(R"([a-zA-Z0-9._%+-]+@[a-zA-Z0-9.-]+\.[a-zA-Z]{2,})")));
    if (email.isEmpty())
        return QStringLiteral("L'email est requis");
    if (!pattern.match(email).hasMatch())
        return QStringLiteral("Format d'email invalide");
    return {};
}

FournisseurFormErrors validateFournisseurForm(const FournisseurForm& form)
{
    FournisseurFormErrors e = requiredContactFields(form);
    e.email = validateEmail(form.email);
    return e;
}

Fournisseur buildFournisseur(const FournisseurForm& form, const std::optional<Fournisseur>& existing, const QDateTime& now)
{
    Fournisseur f = contactFromForm(form, existing, now);
    f.updatedAt = now; // a new supplier too
    return f;
}

} // namespace velmora::catalogue
