#include "expenses/depense_service.h"

#include "database/save_record.h"
#include "expenses/depense_db.h"

namespace velmora::depenses {

QList<Depense> loadDepenses() { return DepenseDB().getAllDepenses(); }
void saveDepense(const Depense& depense) { saveRecord<DepenseDB>(depense); }
void removeDepense(qint64 id) { DepenseDB().remove(id); }

} // namespace velmora::depenses
