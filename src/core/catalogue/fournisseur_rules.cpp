#include "catalogue/fournisseur_rules.h"

#include "catalogue/text_search.h"

#include <QRegularExpression>

#include <algorithm>

namespace velmora::catalogue {

ActivityStatus activityStatus(const std::optional<QDateTime>& updatedAt, const QDateTime& now)
{
    if (updatedAt && *updatedAt > now.addSecs(-kRecentSeconds))
        return ActivityStatus::Recent;
    if (updatedAt && *updatedAt > now.addSecs(-kActiveSeconds))
        return ActivityStatus::Actif;
    return ActivityStatus::Inactif;
}

QString activityStatusText(ActivityStatus status)
{
    switch (status) {
    case ActivityStatus::Recent:
        return QStringLiteral("Récent");
    case ActivityStatus::Actif:
        return QStringLiteral("Actif");
    case ActivityStatus::Inactif:
        break;
    }
    return QStringLiteral("Inactif");
}

QList<Fournisseur> filterFournisseurs(const QList<Fournisseur>& fournisseurs, const QString& search)
{
    const QString needle = search.toLower();
    QList<Fournisseur> out;
    for (const Fournisseur& f : fournisseurs) {
        if (needle.isEmpty()
            || anyContains({ f.nom.toLower(), f.email.toLower(), f.telephone.toLower(), f.adresse.toLower(),
                               f.id ? QString::number(*f.id) : QString() },
                needle))
            out.append(f);
    }
    std::stable_sort(
        out.begin(), out.end(), [](const Fournisseur& a, const Fournisseur& b) { return codeUnitLess(a.nom, b.nom); });
    return out;
}

FournisseurFigures fournisseurFigures(const QList<Fournisseur>& shown, const QDateTime& now)
{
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
    f.inactifs = f.total - f.actifs;
    return f;
}

namespace {
QString plural(qint64 n, const QString& word) { return n >= 2 ? word + QLatin1Char('s') : word; }
} // namespace

QString lastActivity(const std::optional<QDateTime>& updatedAt, const QDateTime& now)
{
    if (!updatedAt)
        return QStringLiteral("Aucune activité");
    const qint64 elapsed = now.toMSecsSinceEpoch() - updatedAt->toMSecsSinceEpoch();
    const qint64 days = elapsed / 86400000;
    if (days > 30)
        return QStringLiteral("Il y a %1 jours").arg(days);
    if (days >= 1)
        return QStringLiteral("Il y a %1 %2").arg(days).arg(plural(days, QStringLiteral("jour")));
    const qint64 hours = elapsed / 3600000;
    if (hours >= 1)
        return QStringLiteral("Il y a %1 %2").arg(hours).arg(plural(hours, QStringLiteral("heure")));
    const qint64 minutes = elapsed / 60000;
    if (minutes < 1)
        return QStringLiteral("À l'instant");
    return QStringLiteral("Il y a %1 %2").arg(minutes).arg(plural(minutes, QStringLiteral("minute")));
}

QString accountAge(const QDateTime& createdAt, const QDateTime& now)
{
    const qint64 days = (now.toMSecsSinceEpoch() - createdAt.toMSecsSinceEpoch()) / 86400000;
    if (days >= 366) {
        const qint64 years = days / 365;
        return QStringLiteral("%1 %2").arg(years).arg(plural(years, QStringLiteral("an")));
    }
    if (days >= 31)
        return QStringLiteral("%1 mois").arg(days / 30);
    if (days < 1)
        return QStringLiteral("Aujourd'hui");
    return QStringLiteral("%1 %2").arg(days).arg(plural(days, QStringLiteral("jour")));
}

QString validateEmail(const QString& email)
{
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
    FournisseurFormErrors e;
    if (form.nom.trimmed().isEmpty())
        e.nom = QStringLiteral("Le nom est requis");
    e.email = validateEmail(form.email);
    if (form.telephone.trimmed().isEmpty())
        e.telephone = QStringLiteral("Le téléphone est requis");
    if (form.adresse.trimmed().isEmpty())
        e.adresse = QStringLiteral("L'adresse est requise");
    return e;
}

Fournisseur buildFournisseur(const FournisseurForm& form, const std::optional<Fournisseur>& existing, const QDateTime& now)
{
    Fournisseur f;
    f.nom = form.nom.trimmed();
    f.email = form.email.trimmed();
    f.telephone = form.telephone.trimmed();
    f.adresse = form.adresse.trimmed();
    if (existing) {
        f.id = existing->id;
        f.createdAt = existing->createdAt;
    } else {
        f.createdAt = now;
    }
    f.updatedAt = now;
    return f;
}

} // namespace velmora::catalogue
