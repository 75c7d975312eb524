#pragma once

#include "records/contact.h"
#include "sales/balance.h"
#include "sales/payment.h"
#include "sales/vente.h"
#include "util/text_search.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <vector>

namespace velmora::sales {

// The payments register: every payment with its sale's client and remaining amount, the
// figures, the filters and sorts, the sales still open to a payment, and the amount rules.

enum class PaymentSort { CreatedAt, Amount, Id, VenteId, Client };

struct PaymentFilter {
    QString search;
    QString client = QStringLiteral("Tous"); // a client name, or "Tous"
    QString minimum; // "Montant min (FCFA)" as typed
    QString maximum;
    bool nonSoldees = false; // only the payments of sales that still have more than 0 to pay

    bool isActive() const
    {
        return !search.isEmpty() || client != QLatin1String("Tous") || !minimum.isEmpty() || !maximum.isEmpty() || nonSoldees;
    }
};

struct PaymentFigures {
    double total = 0;
    int count = 0;
    double average = 0;
};

// A bound of the amount filters as typed: no number gives the fallback.
double amountBound(const QString& text, double fallback);
// The texts a search looks in for a payment: its id, its amount as the shortest real text, its
// note lower-cased, its sale's client name lower-cased ("client inconnu" when the sale or its
// client is gone) and its sale's id.
QString paymentHaystack(const Payment& payment, const QString& loweredClientName);

// A sale as the payment forms and details see it: total (0 when the sale is gone), its readable
// payments added in id order, what remains, its client's name ("Client inconnu" when gone).
struct SaleBalance {
    qint64 venteId = 0;
    double total = 0;
    double paid = 0;
    double remaining = 0;
    QString clientNom;
};

// One row of the payments register as read page by page from the database.
struct PaymentRow {
    Payment payment;
    QString clientNom; // "Client inconnu" when the sale or its client is gone
    double saleRemaining = 0; // of the readable payments of the sale
    bool pending = false; // the sale still has more than 0 to pay
};

class PaymentRegister {
public:
    void setData(QList<Payment> payments, QList<Vente> ventes, const QList<Client>& clients);

    const QList<Payment>& payments() const { return m_payments; }
    const QList<Vente>& ventes() const { return m_ventes; }
    const QList<Client>& clients() const { return m_clients; }

    // The sale's total (0 when the sale is gone), paid (0 without payments) and remaining.
    double saleTotal(qint64 venteId) const { return m_totals.value(venteId, 0.0); }
    double salePaid(qint64 venteId) const { return paidOf(m_paid, venteId); }
    double saleRemaining(qint64 venteId) const { return remaining(saleTotal(venteId), salePaid(venteId)); }
    // The name of the client of the payment's sale; "Client inconnu" when the sale or its client is gone.
    QString clientName(qint64 venteId) const;

    // Positions in payments() that pass the filter, in the sort order (descending reverses the
    // comparison; equal keys keep the order read). A keystroke only filters: each order is
    // sorted once per read.
    QList<int> filter(const PaymentFilter& filter, PaymentSort sort, bool ascending) const;
    // Count, total (added in the order listed) and average.
    PaymentFigures figures(const QList<int>& shown) const;
    // "En attente": listed payments whose sale still has more than 0 to pay.
    int pendingCount(const QList<int>& shown) const;

    // What clients owe on the sales read (the dashboard's "Créances clients" rule).
    Creances creances() const;
    // Positions in ventes() of the sales whose remaining is above 0, in the order read.
    QList<int> eligibleVentes() const;
    // Those of them whose id contains the lowered query or whose lowered client name does.
    QList<int> searchEligible(const QString& query) const;

private:
    // Every payment in the sort order, computed once per read and order, then kept.
    const std::vector<int>& sorted(PaymentSort sort, bool ascending) const;
    // hits[i] = 1 when payment i's searched texts hold needle; only the candidates are looked
    // at when there are few of them, else one scan of all the texts.
    void markMatches(const QString& needle, const QList<int>* candidates, std::vector<quint8>& hits) const;
    QStringView searchedText(int i) const
    {
        return QStringView(m_text).mid(m_textStarts[size_t(i)], m_textStarts[size_t(i) + 1] - m_textStarts[size_t(i)] - 1);
    }

    QList<Payment> m_payments;
    QList<Vente> m_ventes;
    QList<Client> m_clients;
    QHash<qint64, QString> m_clientNames; // client id -> nom
    QHash<qint64, qint64> m_venteClients; // sale id -> client id
    QHash<qint64, double> m_totals; // sale id -> total
    PaidAmounts m_paid;
    // Per payment, in the order read: the keys a keystroke, a figure or a sort looks at.
    QStringList m_names; // distinct client names shown
    std::vector<int> m_nameOf; // payment -> index in m_names
    std::vector<double> m_amounts;
    std::vector<quint8> m_pending; // its sale still has more than 0 to pay
    // The searched texts of every payment (id, amount as a real, lowered note, lowered client,
    // sale id), fields and payments separated by the haystack separator; payment i starts at
    // m_textStarts[i].
    QString m_text;
    std::vector<qsizetype> m_textStarts;
    mutable QHash<int, std::vector<int>> m_sorted; // key: sort * 2 + ascending
    // The results of the last searches whose texts each extend the one before, for the same
    // other filters and order: typing one more letter only looks through the previous result.
    struct Search {
        QString needle;
        QList<int> rows;
    };
    mutable QString m_searchKey;
    mutable QList<Search> m_searches;
};

// "{n} paiement(s) trouvé(s)"
QString paymentCountText(int count);

// "Montant (FCFA)", read as an amount ("5 000" is 5000; no comma). limit: the most the payment may be (none: no
// limit). Returns the message, empty when the amount is accepted.
QString validatePaymentAmount(const QString& text, std::optional<double> limit);
// The limit of a new payment on a sale: its remaining.
inline double newPaymentLimit(double saleRemaining) { return saleRemaining; }
// The limit of an edited payment: the sale's remaining without this payment, that is, the
// remaining plus the payment's amount before the edit.
inline double editedPaymentLimit(double saleRemaining, double amountBefore) { return saleRemaining + amountBefore; }

// The payment to write: amount from the trimmed text, note trimmed (none when empty).
Payment buildNewPayment(qint64 venteId, const QString& amount, const QString& note, qint64 nowMs);
// Same id, sale and createdAt; new amount and note; updatedAt = now.
Payment buildEditedPayment(const Payment& existing, const QString& amount, const QString& note, qint64 nowMs);

} // namespace velmora::sales
