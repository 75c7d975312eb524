/*
 * Turns the texts of the counter sale screen into checked values and records. Typed numbers are
 * read with a decimal comma; a cart line and then the whole sale are validated with a message for
 * the first problem found; and the hint and default for the amount handed over are derived from
 * the cart total. buildCounterSale assembles the sale, its lines and its first payment, whose note
 * paymentNote writes and paymentModeOf reads back. findByBarcode looks up a scanned code, and
 * ScanDetector tells a scanner burst from typing by the time between keys. ScanDetector keeps the
 * current burst's digits and the time of the last key between calls.
 */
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
    // Built once on first use. paymentModeOf tries the modes in this order.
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
    // A whole value goes through qint64, which gives its digits without an exponent. 9.2e18 is
    // just below the qint64 maximum, so the cast stays in range. Larger whole values are printed
    // with 'f' and 0 decimals.
    if (value == std::trunc(value)) {
        if (std::fabs(value) < 9.2e18)
            return QString::number(static_cast<qint64>(value));
        return QString::number(value, 'f', 0);
    }
    // 'f' with 2 decimals always writes a point, so only decimal zeros are stripped. For example,
    // 12.50 becomes "12.50" and then "12.5", and 12.999 rounds to "13.00" and then "13".
    QString text = QString::number(value, 'f', 2);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

QString produitLabel(const Produit& produit)
{
    // A unit that is present but empty counts as none.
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
    const std::optional<double> v = format::parseAmount(text, format::DecimalComma::Accepted);
    // parseAmount's result is also refused when it is infinite or NaN, so callers only ever get
    // finite values.
    if (!v || !std::isfinite(*v))
        return std::nullopt;
    return v;
}

EntryCheck checkEntry(
    const std::optional<Produit>& produit, const QString& quantite, const QString& prixUnitaire, const QString& reduction)
{
    // A product without an id is refused, because the sale line records the product by its id.
    if (!produit || !produit->id)
        return { std::nullopt, QStringLiteral("Veuillez sélectionner un produit.") };
    const std::optional<double> q = readNumber(quantite);
    const std::optional<double> prix = readNumber(prixUnitaire);
    // A discount that does not read counts as 0, and std::clamp then holds it within 0..100.
    const double r = readNumber(reduction).value_or(0);
    // The checks run in this order and the first failure decides the message. "2,5" reads as 2.5,
    // passes this check and is refused as not whole. Quantities above 2^53 are refused before the
    // wholeness test.
    if (!q || *q <= 0 || *q > kMaxQuantite)
        return { std::nullopt, QStringLiteral("Veuillez saisir une quantité valide.") };
    if (*q != std::trunc(*q))
        return { std::nullopt, QStringLiteral("La quantité doit être un nombre entier.") };
    if (!prix || *prix <= 0)
        return { std::nullopt, QStringLiteral("Veuillez saisir un prix unitaire valide.") };
    // The quantity is whole and at most 2^53, so the cast to qint64 keeps its exact value.
    return { CartItem { *produit, static_cast<qint64>(*q), *prix, std::clamp(r, 0.0, 100.0) }, QString() };
}

std::optional<QString> montantAfterCartChange(const Cart& cart, bool typedByCashier)
{
    // An empty cart resets the field to "0" even when the cashier typed in it.
    if (cart.isEmpty())
        return QStringLiteral("0");
    if (typedByCashier)
        return std::nullopt;
    return formatValue(cart.total());
}

MontantHint montantHint(const QString& montant, double total)
{
    if (montant.trimmed().isEmpty())
        return {};
    // A negative amount reads without error but matches neither branch below, so it gets no hint.
    // For a total of 1000, "1 500" gives "Monnaie à rendre : 500 FCFA" and "0" gives "Reste dû :
    // 1000 FCFA".
    const std::optional<double> handed = readNumber(montant);
    if (!handed)
        return { QStringLiteral("Montant invalide"), true };
    if (total > 0 && *handed > total)
        return { QStringLiteral("Monnaie à rendre : %1 FCFA").arg(formatValue(*handed - total)), false };
    if (total > 0 && *handed >= 0 && *handed < total)
        return { QStringLiteral("Reste dû : %1 FCFA").arg(formatValue(total - *handed)), false, true };
    return {};
}

SaleCheck checkSale(const std::optional<Client>& client, const Cart& cart, const QString& montant)
{
    if (!client || !client->id)
        return { QStringLiteral("Veuillez sélectionner un client."), 0 };
    if (cart.isEmpty())
        return { QStringLiteral("Ajoutez des articles au panier avant de valider."), 0 };
    // A blank field counts as 0 handed over, which means a sale recorded with nothing paid.
    const std::optional<double> amount = montant.trimmed().isEmpty() ? std::optional(0.0) : readNumber(montant);
    if (!amount)
        return { QStringLiteral("Montant invalide"), 0 };
    if (*amount < 0)
        return { QStringLiteral("Le montant versé ne peut pas être négatif."), 0 };
    // Written as a negation so that a NaN total is refused as well.
    if (!(cart.total() > 0))
        return { QStringLiteral("Le total de la vente doit être supérieur à 0."), 0 };
    return { QString(), *amount };
}

// For a total of 1000, 10001 is flagged and 10000 is not.
bool montantLooksMistyped(double montant, double total) { return total > 0 && montant > 10 * total; }

QString paymentNote(const QString& mode, const QString& note)
{
    QStringList parts;
    if (!mode.trimmed().isEmpty())
        parts << QStringLiteral("Paiement ") + mode;
    if (!note.trimmed().isEmpty())
        parts << note.trimmed();
    // With mode "Espèces" and note " livré ", the result is "Paiement Espèces • livré".
    return parts.isEmpty() ? QStringLiteral("Paiement comptoir") : parts.join(QStringLiteral(" • "));
}

std::optional<QString> paymentModeOf(const std::optional<QString>& note)
{
    if (!note)
        return std::nullopt;
    const QString prefix = QStringLiteral("Paiement ");
    const QString text = note->trimmed();
    if (!text.startsWith(prefix, Qt::CaseInsensitive))
        return std::nullopt;
    const QString rest = text.mid(prefix.size());
    for (const QString& mode : paymentModes()) {
        if (!rest.startsWith(mode, Qt::CaseInsensitive))
            continue;
        // the mode ends there: end of the note, or the separator before the cashier's note
        const QString after = rest.mid(mode.size());
        // The mode must end at a boundary. "Paiement Chèques" is refused because "s" follows
        // "Chèque", while "Paiement Mobile Money • livré" gives "Mobile Money".
        if (after.isEmpty() || after.startsWith(QStringLiteral(" • ")) || !after.at(0).isLetterOrNumber())
            return mode;
    }
    return std::nullopt;
}

QDateTime counterSaleDate(const std::optional<QDate>& pickedDay, const QDateTime& now)
{
    // With no day picked, or with today picked, the sale keeps the exact moment of validation.
    // Otherwise it takes the picked day at the current time.
    if (!pickedDay || *pickedDay == now.date())
        return now;
    return QDateTime(*pickedDay, now.time());
}

NewVente buildCounterSale(const Client& client, const Cart& cart, const QDateTime& date, double montant, const QString& mode,
    const QString& note, qint64 nowMs, std::optional<qint64> userId)
{
    NewVente out;
    out.caisse.userId = userId;
    out.caisse.montantVerse = montant;
    out.vente.clientId = client.id.value_or(0);
    out.vente.date = date.isValid() ? date : QDateTime::fromMSecsSinceEpoch(nowMs);
    out.vente.total = cart.total();
    out.vente.createdAt = nowMs;
    for (const CartItem& line : cart.lines()) {
        // A line whose product has no id gets no detail record.
        if (!line.produit.id)
            continue;
        out.details << VenteDetail { std::nullopt, 0, *line.produit.id, line.quantite, line.prixUnitaire, line.total() };
    }
    // No payment is written when nothing was handed over. The payment is capped at the total: with
    // a total of 1000 and 1500 handed over, the payment is 1000.
    if (montant > 0)
        out.payment
            = Payment { std::nullopt, 0, std::min(montant, out.vente.total), nowMs, std::nullopt, paymentNote(mode, note) };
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
    if (t.isEmpty())
        return -1;
    // The maker's code is tried first, as an exact match on the trimmed text.
    for (int i = 0; i < produits.size(); ++i)
        if (produits.at(i).codeBarres == t)
            return i;
    // At most 18 digits always fit in qint64. The round trip through catalogue::barcode accepts
    // only the exact text that the id's own barcode produces.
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

bool ScanDetector::follows(qint64 ms) const
{
    // A negative gap, where the clock went back, also ends the burst.
    const qint64 gap = ms - m_last;
    return !m_digits.isEmpty() && gap >= 0 && gap <= kMaxGapMs;
}

bool ScanDetector::digit(QChar digit, qint64 ms)
{
    // The previous burst is dropped when this key comes too late, so stale digits never join a
    // scan.
    const bool starts = !follows(ms);
    if (starts)
        m_digits.clear();
    m_digits.append(digit);
    m_last = ms;
    return starts;
}

QString ScanDetector::enter(qint64 ms)
{
    QString code;
    // Enter must also come within the gap, after at least 8 digits. Digits at 0, 5, …, 35 ms
    // followed by Enter at 40 ms give the code. The burst is cleared in every case.
    if (follows(ms) && m_digits.size() >= kMinDigits)
        code = m_digits;
    m_digits.clear();
    return code;
}

void ScanDetector::other() { m_digits.clear(); }

} // namespace velmora::sales
