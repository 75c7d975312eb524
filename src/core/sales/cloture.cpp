/*
 * Maps a cash closing (Cloture) to and from field maps and rows, and computes the figures a
 * closing records. calculerCloture counts the day's sales and spreads its payments over the known
 * payment modes plus a final "Autres" slot. It then takes the expected cash as the first mode's
 * takings less the expenses. clotureDe freezes those figures together with the counted cash and
 * the gap, and figuresDe rebuilds figures from a stored closing. lireCompte reads the counted
 * amount, and ecartTon and ecartTexte classify and describe the gap.
 */
#include "sales/cloture.h"

#include "records/record_fields.h"
#include "sales/counter_sale.h"
#include "util/format.h"

#include <algorithm>

namespace velmora {

namespace {
// This one list drives both toMap and fromRow, so a Cloture field missing here is neither stored
// nor read back. jour is stored as text and createdAt as milliseconds.
constexpr rec::Fields kFields {
    rec::field<rec::Text>("jour", &Cloture::jour),
    rec::field("userId", &Cloture::userId),
    rec::field("caissier", &Cloture::caissier),
    rec::field("nombreVentes", &Cloture::nombreVentes),
    rec::field("totalVentes", &Cloture::totalVentes),
    rec::field("especes", &Cloture::especes),
    rec::field("mobileMoney", &Cloture::mobileMoney),
    rec::field("carteBancaire", &Cloture::carteBancaire),
    rec::field("cheque", &Cloture::cheque),
    rec::field("virement", &Cloture::virement),
    rec::field("autres", &Cloture::autres),
    rec::field("depenses", &Cloture::depenses),
    rec::field("attendu", &Cloture::attendu),
    rec::field("compte", &Cloture::compte),
    rec::field("ecart", &Cloture::ecart),
    rec::field("clotureParId", &Cloture::clotureParId),
    rec::field("clotureParNom", &Cloture::clotureParNom),
    rec::field<rec::CreatedMs>("createdAt", &Cloture::createdAt),
};
} // namespace

QVariantMap Cloture::toMap() const { return kFields.toMap(*this); }

// Maps are read through the same row path, so both sources fill fields identically.
Cloture Cloture::fromMap(const QVariantMap& m) { return fromRow(rec::MapRow(m)); }

Cloture Cloture::fromRow(const rec::Row& row) { return kFields.read<Cloture>(row); }

namespace sales {

QString tousLesCaissiers() { return QStringLiteral("Tous les caissiers"); }

QString autresModes() { return QStringLiteral("Autres"); }

// A linear search by name. A name not present gives 0.
double ClotureFigures::mode(const QString& name) const
{
    for (const auto& [mode, montant] : parMode)
        if (mode == name)
            return montant;
    return 0;
}

ClotureFigures calculerCloture(const JourneeCaisse& journee)
{
    ClotureFigures f;
    for (const JourneeCaisse::Vente& v : journee.ventes) {
        ++f.nombreVentes;
        f.totalVentes += v.total;
    }
    // Known modes come first, in paymentModes order, with "Autres" last. So a mode's index in
    // paymentModes is also its slot in parMode.
    for (const QString& mode : paymentModes())
        f.parMode.append({ mode, 0.0 });
    f.parMode.append({ autresModes(), 0.0 });
    QList<JourneeCaisse::Paiement> paiements = journee.paiements;
    // The copy is sorted by id so every bucket and encaisse add their amounts in id order,
    // whatever order the day's payments came in.
    std::sort(paiements.begin(), paiements.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    for (const JourneeCaisse::Paiement& p : paiements) {
        const std::optional<QString> mode = paymentModeOf(p.note);
        // A note whose mode is not recognised goes to the last slot, "Autres".
        const qsizetype at = mode ? paymentModes().indexOf(*mode) : f.parMode.size() - 1;
        f.parMode[at].second += p.amount;
        f.encaisse += p.amount;
    }
    for (double d : journee.depenses)
        f.depenses += d;
    // Only the first payment mode counts as cash in the drawer. For example, 50 000 in it and 8
    // 000 of expenses give 42 000 expected.
    f.attendu = f.mode(paymentModes().first()) - f.depenses;
    return f;
}

CompteLu lireCompte(const QString& text)
{
    // Blank text gets its own message, asking for the counted cash.
    if (text.trimmed().isEmpty())
        return { std::nullopt, QStringLiteral("Saisissez les espèces comptées dans la caisse") };
    const std::optional<double> montant = format::parseAmount(text, format::DecimalComma::Accepted);
    // Unparsable or negative amounts are refused. A decimal comma is accepted.
    if (!montant || *montant < 0)
        return { std::nullopt, QStringLiteral("Montant compté invalide") };
    return { *montant, {} };
}

EcartTon ecartTon(double ecart)
{
    // A gap that rounds to 0 counts as exact, so a small fraction is neither surplus nor shortage.
    // Otherwise the sign decides.
    if (format::roundWhole(ecart) == 0)
        return EcartTon::Juste;
    return ecart > 0 ? EcartTon::Excedent : EcartTon::Manquant;
}

QString ecartTexte(double ecart)
{
    switch (ecartTon(ecart)) {
    case EcartTon::Juste:
        return QStringLiteral("0 FCFA (caisse juste)");
    case EcartTon::Excedent:
        // Only a surplus gets an explicit plus sign.
        return QStringLiteral("+%1 (excédent)").arg(format::groupedFcfa(ecart));
    case EcartTon::Manquant:
        break;
    }
    return QStringLiteral("%1 (manquant)").arg(format::groupedFcfa(ecart));
}

QString depensesPortee(qint64 userId)
{
    // userId 0 stands for the whole shop, the only scope in which expenses are counted.
    return userId == 0 ? QStringLiteral("Toute la boutique") : QStringLiteral("Non comptées pour un caissier");
}

Cloture clotureDe(const QDate& jour, qint64 userId, const QString& caissier, const ClotureFigures& f, double compte,
    std::optional<qint64> clotureParId, const QString& clotureParNom, qint64 nowMs)
{
    Cloture c;
    c.jour = jour.toString(Qt::ISODate);
    c.userId = userId;
    // For userId 0 the given cashier name is replaced by "Tous les caissiers".
    c.caissier = userId == 0 ? tousLesCaissiers() : caissier;
    c.nombreVentes = f.nombreVentes;
    c.totalVentes = f.totalVentes;
    // Each stored column reads its mode by literal name. A name missing from parMode stores 0.
    c.especes = f.mode(QStringLiteral("Espèces"));
    c.mobileMoney = f.mode(QStringLiteral("Mobile Money"));
    c.carteBancaire = f.mode(QStringLiteral("Carte bancaire"));
    c.cheque = f.mode(QStringLiteral("Chèque"));
    c.virement = f.mode(QStringLiteral("Virement"));
    c.autres = f.mode(autresModes());
    c.depenses = f.depenses;
    c.attendu = f.attendu;
    c.compte = compte;
    // A positive gap is a surplus. For example, counting 43 000 against 42 000 expected gives +1
    // 000, an Excedent.
    c.ecart = compte - f.attendu;
    c.clotureParId = clotureParId;
    c.clotureParNom = clotureParNom;
    c.createdAt = nowMs;
    return c;
}

ClotureFigures figuresDe(const Cloture& c)
{
    ClotureFigures f;
    f.nombreVentes = c.nombreVentes;
    f.totalVentes = c.totalVentes;
    // The six modes are rebuilt in a fixed order, with "Autres" last as in calculerCloture.
    f.parMode = { { QStringLiteral("Espèces"), c.especes }, { QStringLiteral("Mobile Money"), c.mobileMoney },
        { QStringLiteral("Carte bancaire"), c.carteBancaire }, { QStringLiteral("Chèque"), c.cheque },
        { QStringLiteral("Virement"), c.virement }, { autresModes(), c.autres } };
    // encaisse is not stored, so it is recomputed as the sum of the six mode amounts.
    for (const auto& m : f.parMode)
        f.encaisse += m.second;
    f.depenses = c.depenses;
    f.attendu = c.attendu;
    return f;
}

} // namespace sales
} // namespace velmora
