#pragma once

#include "expenses/depense.h"

#include <QList>

namespace velmora::depenses {

// What the expense screen reads and writes. The list leaves out a row it cannot read (with a
// warning); every failure throws DatabaseError.
QList<Depense> loadDepenses();
// Creates the expense when it has no id, otherwise updates it.
void saveDepense(const Depense& depense);
void removeDepense(qint64 id);

} // namespace velmora::depenses
