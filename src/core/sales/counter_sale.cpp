#include "sales/counter_sale.h"

#include "catalogue/produit_rules.h"
#include "util/format.h"

#include <algorithm>
#include <cmath>

namespace velmora::sales {

namespace {
// Quantities above this are not whole counts a double holds exactly.
constexpr double kMaxQuantite = 9007199254740992.0; // 2^53
} // namespace

const QStringList& paymentModes()
{
    static const QStringList modes { QStringLiteral("Espèces"), QStringLiteral("Mobile Money"), QStringLiteral("Carte bancaire"),
        QStringLiteral("Chèque"), QStringLiteral("Virement") };
    return modes;
}

QString formatValue(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (value == std::trunc(value)) {
        if (std::fabs(value) < 9.2e18)
            return QString::number(static_cast<qint64>(value));
        return QString::number(value, 'f', 0);
    }
    QString text = QString::number(value, 'f', 2);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

QString produitLabel(const Produit& produit)
{
    const QString unite = produit.unite && !produit.unite->isEmpty() ? *produit.unite : QStringLiteral("unité");
    return QStringLiteral("%1 • %2 FCFA / %3").arg(produit.nom, formatValue(produit.prix), unite);
}

QString clientLabel(const Client& client)
{
    QString contact = QStringLiteral("Aucun contact");
    if (!client.telephone.isEmpty())
        contact = client.telephone;
    else if (!client.email.isEmpty())
        contact = client.email;
    return client.nom + QStringLiteral(" • ") + contact;
}

std::optional<double> readNumber(const QString& text)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    double v = 0;
    if (!format::parseReal(t, &v) || !std::isfinite(v))
        return std::nullopt;
    return v;
}

EntryCheck checkEntry(
    const std::optional<Produit>& produit, const QString& quantite, const QString& prixUnitaire, const QString& reduction)
{
    if (!produit || !produit->id)
        return { std::nullopt, QStringLiteral("Veuillez sélectionner un produit.") };
    const std::optional<double> q = readNumber(quantite);
    const std::optional<double> prix = readNumber(prixUnitaire);
    const double r = readNumber(reduction).value_or(0);
    if (!q || *q <= 0 || *q > kMaxQuantite)
        return { std::nullopt, QStringLiteral("Veuillez saisir une quantité valide.") };
    if (*q != std::trunc(*q))
        return { std::nullopt, QStringLiteral("La quantité doit être un nombre entier.") };
    if (!prix || *prix <= 0)
        return { std::nullopt, QStringLiteral("Veuillez saisir un prix unitaire valide.") };
    return { CartItem { *produit, static_cast<qint64>(*q), *prix, std::clamp(r, 0.0, 100.0) }, QString() };
}

std::optional<QString> montantAfterAdd(const QString& montant, double newTotal)
{
    if (montant.trimmed().isEmpty() || readNumber(montant) == 0.0)
        return formatValue(newTotal);
    return std::nullopt;
}

std::optional<QString> montantAfterRemove(const QString& montant, const Cart& cart)
{
    if (cart.isEmpty())
        return QStringLiteral("0");
    const double total = cart.total();
    if (readNumber(montant).value_or(0) > total)
        return formatValue(total);
    return std::nullopt;
}

SaleCheck checkSale(const std::optional<Client>& client, const Cart& cart, const QString& montant)
{
    if (!client || !client->id)
        return { QStringLiteral("Veuillez sélectionner un client."), 0 };
    if (cart.isEmpty())
        return { QStringLiteral("Ajoutez des articles au panier avant de valider."), 0 };
    const double amount = readNumber(montant).value_or(0);
    if (amount < 0)
        return { QStringLiteral("Le montant versé ne peut pas être négatif."), 0 };
    if (!(cart.total() > 0))
        return { QStringLiteral("Le total de la vente doit être supérieur à 0."), 0 };
    return { QString(), amount };
}

QString paymentNote(const QString& mode, const QString& note)
{
    QStringList parts;
    if (!mode.trimmed().isEmpty())
        parts << QStringLiteral("Paiement ") + mode;
    if (!note.trimmed().isEmpty())
        parts << note.trimmed();
    return parts.isEmpty() ? QStringLiteral("Paiement comptoir") : parts.join(QStringLiteral(" • "));
}

NewVente buildCounterSale(const Client& client, const Cart& cart, const QDateTime& date, double montant, const QString& mode,
    const QString& note, qint64 nowMs)
{
    NewVente out;
    out.vente.clientId = client.id.value_or(0);
    out.vente.date = date.isValid() ? date : QDateTime::fromMSecsSinceEpoch(nowMs);
    out.vente.total = cart.total();
    out.vente.createdAt = nowMs;
    for (const CartItem& line : cart.lines()) {
        if (!line.produit.id)
            continue;
        out.details << VenteDetail { std::nullopt, 0, *line.produit.id, line.quantite, line.prixUnitaire, line.total() };
    }
    if (montant > 0)
        out.payment = Payment { std::nullopt, 0, montant, nowMs, std::nullopt, paymentNote(mode, note) };
    return out;
}

bool looksLikeBarcode(const QString& code)
{
    const QString t = code.trimmed();
    if (t.size() < 8)
        return false;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

int findByBarcode(const QList<Produit>& produits, const QString& code)
{
    const QString t = code.trimmed();
    if (!looksLikeBarcode(t) || t.size() > 18)
        return -1;
    const qint64 id = t.toLongLong();
    if (catalogue::barcode(id) != t)
        return -1;
    for (int i = 0; i < produits.size(); ++i)
        if (produits.at(i).id == id)
            return i;
    return -1;
}

} // namespace velmora::sales
