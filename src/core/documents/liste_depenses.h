#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace velmora {

// The expense list as the screen shows it, for its printed document.
struct ListeDepenses {
    QString filtres; // the active filters in words
    double total = 0;
    int nombre = 0;
    double moyenne = 0;
    double plusElevee = 0;
    QList<QStringList> lignes; // "#12", date, description, "2500 F", recorded on
};

} // namespace velmora
