/*
 * Connects the expense screen to storage. Plain loads, saves and removals go through DepenseDB.
 * The register's figures and pages are read from the RegistreDepensesDB model, on the database
 * that DatabaseService gives.
 */
#include "expenses/depense_service.h"

#include "database/database_service.h"
#include "database/save_record.h"
#include "expenses/depense_db.h"
#include "expenses/registre_depenses_db.h"

namespace velmora::depenses {

QList<Depense> loadDepenses() { return DepenseDB().getAllDepenses(); }

DepenseFigures depenseRegisterFigures(const DepenseFilter& filter, DepenseSort sort, bool ascending)
{
    // The filter, sort and direction travel as one selection. A total with fractions is kept per
    // sort order, so the figures depend on the sort too.
    return RegistreDepensesDB::figures(DatabaseService().database(), { filter, sort, ascending });
}

QList<DepenseRow> depenseRegisterPage(const DepenseFilter& filter, DepenseSort sort, bool ascending, int offset, int limit)
{
    return RegistreDepensesDB::page(DatabaseService().database(), { filter, sort, ascending }, offset, limit);
}
void saveDepense(const Depense& depense) { saveRecord<DepenseDB>(depense); }
void removeDepense(qint64 id) { DepenseDB().remove(id); }

} // namespace velmora::depenses
