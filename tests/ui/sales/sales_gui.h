/*
 * Inline helpers that store one client, product, sale or payment and return its id. Fields a test
 * does not pass get fixed defaults. Timestamps come from Clock, so they follow the test clock.
 */
#pragma once

// Records and small helpers shared by the sales screens' GUI tests.

#include "catalogue/produit_db.h"
#include "sales/client_db.h"
#include "sales/payment_db.h"
#include "sales/vente_db.h"
#include "util/clock.h"

#include <QDateTime>

namespace velmora::test {

inline qint64 addClient(const QString& nom, const QString& telephone, const QString& email = QStringLiteral("client@exemple.bf"),
    const QString& adresse = QStringLiteral("Ouagadougou"))
{
    Client c;
    c.nom = nom;
    c.email = email;
    c.telephone = telephone;
    c.adresse = adresse;
    // The creation date is 30 days before Clock::now().
    c.createdAt = Clock::now().addDays(-30);
    return ClientDB().create(c);
}

inline qint64 addProduit(const QString& nom, double prix, qint64 quantite, const QString& unite = QStringLiteral("sac"))
{
    Produit p;
    p.nom = nom;
    p.description = nom;
    p.prix = prix;
    p.quantiteEnStock = quantite;
    // Every product goes into category 1, and its description repeats its name.
    p.categorieId = 1;
    p.unite = unite;
    p.createdAt = Clock::nowMs();
    return ProduitDB().create(p);
}

inline qint64 addVente(qint64 clientId, double total, const QDateTime& date)
{
    return VenteDB().createVente(Vente { std::nullopt, clientId, date, total, Clock::nowMs(), std::nullopt });
}

inline qint64 addPayment(qint64 venteId, double amount, const QDateTime& at, const std::optional<QString>& note = std::nullopt)
{
    // The payment time is stored as milliseconds since the epoch; the note is optional.
    return PaymentDB().create(Payment { std::nullopt, venteId, amount, at.toMSecsSinceEpoch(), std::nullopt, note });
}

} // namespace velmora::test
