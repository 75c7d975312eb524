#include "reporting/rentabilite.h"

#include "util/format.h"

#include <algorithm>
#include <cmath>

namespace velmora::reporting {

PeriodBounds initializeDateRange(const QString& periode, const QDateTime& now)
{
    const QDate today = now.date();
    const QTime midnight(0, 0);
    if (periode == kJour)
        return { QDateTime(today, midnight), QDateTime(today, QTime(23, 59, 59)) };
    if (periode == kSemaine)
        return { now.addDays(-(today.dayOfWeek() - 1)), now };
    if (periode == kAnnee)
        return { QDateTime(QDate(today.year(), 1, 1), midnight), QDateTime(QDate(today.year(), 12, 31), midnight) };
    return { QDateTime(QDate(today.year(), today.month(), 1), midnight),
        QDateTime(QDate(today.year(), today.month(), today.daysInMonth()), midnight) };
}

QString periodeLabel(const QString& periode, const PeriodBounds& bounds)
{
    return QStringLiteral("Période: %1 (%2 - %3)").arg(periode, format::date(bounds.start), format::date(bounds.end));
}

double pourcentage(double part, double whole) { return whole > 0 ? part / whole * 100 : 0; }

double fractionEvolution(double amount, double largest)
{
    if (!(largest > 0))
        return 0;
    return std::min(std::abs(amount) / largest, 1.0);
}

double fractionTop(double amount, double largest)
{
    if (!(largest > 0))
        return 0;
    return std::clamp(amount / largest, 0.0, 1.0);
}

QList<LigneTableau> tableauRentabilite(const RentabiliteFigures& f)
{
    const bool rentable = f.benefices >= 0;
    return {
        { QStringLiteral("Chiffre d'Affaires"), f.chiffreAffaires, 100.0, QStringLiteral("+12.5%"), QStringLiteral("Excellent") },
        { QStringLiteral("Coûts d'Achats"), f.coutsAchats, pourcentage(f.coutsAchats, f.chiffreAffaires), QStringLiteral("-5.2%"),
            QStringLiteral("Normal") },
        { QStringLiteral("Marge Brute"), f.margeBrute, f.tauxMarge, QStringLiteral("+8.3%"), QStringLiteral("Bon") },
        { QStringLiteral("Dépenses"), f.depenses, pourcentage(f.depenses, f.chiffreAffaires), QStringLiteral("-2.1%"),
            QStringLiteral("Contrôlé") },
        { QStringLiteral("Bénéfices"), f.benefices, f.tauxRentabilite,
            rentable ? QStringLiteral("+15.4%") : QStringLiteral("-12.7%"),
            rentable ? QStringLiteral("Rentable") : QStringLiteral("Déficitaire") },
    };
}

Ton tonTendance(const QString& tendance) { return tendance.startsWith(QLatin1Char('+')) ? Ton::Vert : Ton::Rouge; }

Ton tonStatut(const QString& statut)
{
    if (statut == QStringLiteral("Déficitaire"))
        return Ton::Rouge;
    if (statut == QStringLiteral("Normal"))
        return Ton::Orange;
    if (statut == QStringLiteral("Bon"))
        return Ton::Bleu;
    return Ton::Vert;
}

} // namespace velmora::reporting
