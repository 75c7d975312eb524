#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace velmora {

namespace rec {
class Row;
}

// A day's closing of the till, for one cashier or every one (userId 0), with its figures as
// they were when it was recorded.
struct Cloture {
    std::optional<qint64> id;
    QString jour; // yyyy-MM-dd
    qint64 userId = 0; // 0: every cashier
    QString caissier; // the cashier's name, or "Tous les caissiers"
    qint64 nombreVentes = 0;
    double totalVentes = 0;
    double especes = 0;
    double mobileMoney = 0;
    double carteBancaire = 0;
    double cheque = 0;
    double virement = 0;
    double autres = 0;
    double depenses = 0;
    double attendu = 0; // cash expected in the drawer
    double compte = 0; // cash counted
    double ecart = 0; // counted - expected
    std::optional<qint64> clotureParId;
    QString clotureParNom;
    std::optional<qint64> createdAt; // ms

    QVariantMap toMap() const;
    static Cloture fromMap(const QVariantMap& map);
    static Cloture fromRow(const rec::Row& row);
};

namespace sales {

// What a closing adds up, as read from the records of one day.
struct JourneeCaisse {
    struct Vente {
        qint64 id = 0;
        double total = 0;
    };
    struct Paiement {
        qint64 id = 0;
        double amount = 0;
        std::optional<QString> note;
    };
    QList<Vente> ventes; // the sales dated that day
    QList<Paiement> paiements; // the payments received that day
    QList<double> depenses; // the expenses dated that day (empty for one cashier)
};

// "Tous les caissiers": the closing of every cashier together.
QString tousLesCaissiers();
// "Autres": a payment whose note names no mode.
QString autresModes();

// The figures of a day: the number and total of its sales, the payments by mode (the five modes
// then "Autres", each added in payment id order), the payments' total, the expenses, and the cash
// expected in the drawer (the cash received less the expenses).
struct ClotureFigures {
    qint64 nombreVentes = 0;
    double totalVentes = 0;
    QList<QPair<QString, double>> parMode;
    double encaisse = 0;
    double depenses = 0;
    double attendu = 0;

    double mode(const QString& name) const;
};
ClotureFigures calculerCloture(const JourneeCaisse& journee);

// The cash counted as typed ("125 000", "12,5"): none, with its message, when it does not read
// as an amount of 0 or more.
struct CompteLu {
    std::optional<double> montant;
    QString message;
};
CompteLu lireCompte(const QString& text);

// What a difference between the cash counted and expected means, to the whole franc as shown:
// the drawer is right, short or over.
enum class EcartTon { Juste, Manquant, Excedent };
EcartTon ecartTon(double ecart);
// The difference as shown: "+2 000 FCFA (excédent)", "-500 FCFA (manquant)", "0 FCFA (caisse juste)".
QString ecartTexte(double ecart);

// What the expenses of a closing cover: the whole shop's for every cashier (userId 0), none for
// one cashier (an expense belongs to no cashier).
QString depensesPortee(qint64 userId);

// The closing to record: the day's figures, the cash counted and the difference, who closed it.
Cloture clotureDe(const QDate& jour, qint64 userId, const QString& caissier, const ClotureFigures& figures, double compte,
    std::optional<qint64> clotureParId, const QString& clotureParNom, qint64 nowMs);

// The figures a recorded closing holds, in the same order as calculerCloture's.
ClotureFigures figuresDe(const Cloture& cloture);

} // namespace sales
} // namespace velmora
