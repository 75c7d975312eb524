#pragma once

#include <QDateTime>
#include <QMap>
#include <QString>

namespace velmora::demo {

// Size and shape of a generated shop. The defaults describe a busy shop after three years.
struct GeneratorOptions {
    quint64 seed = 20261215;
    QDateTime now; // every date falls before it; invalid means Clock::now()
    int days = 3 * 365; // how far back the history goes
    int recentDays = 30; // a share of the sales falls in the last recentDays days
    double recentShare = 0.1;

    int categories = 40;
    int produits = 2000;
    int fournisseurs = 50;
    int clients = 5000;
    int ventes = 100000;
    int minLines = 1;
    int maxLines = 8;
    int stocks = 20000;
    int depenses = 10000;
    int demandes = 3000;
    bool profile = true; // the shop profile row
    bool users = true; // the administrator and a few staff accounts

    // A small shop for demonstrations and screenshots (a few hundred sales over one year).
    static GeneratorOptions small();
};

struct GeneratorReport {
    QMap<QString, qint64> rows; // table name -> rows written
    qint64 elapsedMs = 0;
};

// Fills the shared database (DatabaseService) with a shop made from options.seed: the same
// options always give the same rows. Every write runs in one transaction; product stock equals
// its purchases minus its sales plus an opening quantity. Throws DatabaseError.
GeneratorReport generate(const GeneratorOptions& options);

} // namespace velmora::demo
