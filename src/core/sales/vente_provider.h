#pragma once

#include "database/vente_db.h"

#include <QList>
#include <QObject>

namespace velmora::sales {

// The application-wide sales state: all sales as last loaded. Listeners connect to changed().
class VenteProvider : public QObject {
    Q_OBJECT
public:
    explicit VenteProvider(QObject* parent = nullptr);

    const QList<Vente>& ventes() const { return m_ventes; }

    // Reads all sales, stores them and notifies once. A read error is thrown to the caller and
    // nothing changes (no notification).
    void loadVentes();

Q_SIGNALS:
    void changed();

private:
    VenteDB m_venteDb;
    QList<Vente> m_ventes;
};

} // namespace velmora::sales
