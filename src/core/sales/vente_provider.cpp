/*
 * Holds the last loaded list of all sales and emits changed() after each reload.
 */
#include "sales/vente_provider.h"

namespace velmora::sales {

VenteProvider::VenteProvider(QObject* parent)
    : QObject(parent)
{
}

void VenteProvider::loadVentes()
{
    m_ventes = m_venteDb.getAllVentes();
    Q_EMIT changed();
}

} // namespace velmora::sales
