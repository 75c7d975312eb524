#pragma once

#include "expenses/depense.h"
#include "expenses/depense_rules.h"

#include <QList>

namespace velmora::depenses {

// What the expense screen reads and writes. The list leaves out a row it cannot read (with a
// warning); every failure throws DatabaseError.
QList<Depense> loadDepenses();

// The expenses register read from the database (see RegistreDepensesDB): the four figures (their
// count is the number of expenses listed) and one slice of the rows in the sort order.
DepenseFigures depenseRegisterFigures(const DepenseFilter& filter, DepenseSort sort, bool ascending);
QList<DepenseRow> depenseRegisterPage(const DepenseFilter& filter, DepenseSort sort, bool ascending, int offset, int limit);
// Creates the expense when it has no id, otherwise updates it.
void saveDepense(const Depense& depense);
void removeDepense(qint64 id);

} // namespace velmora::depenses
