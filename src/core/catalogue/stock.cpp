#include "catalogue/stock.h"

#include "records/record_fields.h"

namespace velmora {

namespace {
// The entry date, stored as ISO-8601 local text. An unreadable date leaves it invalid (shown
// as "-"): the entry stays listed, so that it can still be deleted and its quantity given back.
struct EntryDate {
    static QVariant write(const QDateTime& v) { return rec::toIsoLocal(v); }
    static QDateTime read(const rec::Row& r, const char* key)
    {
        const QVariant date = r.value(key);
        if (date.typeId() == QMetaType::QString) {
            try {
                return rec::fromIso(date.toString());
            } catch (const RecordError&) {
            }
        }
        return {};
    }
};

constexpr rec::Fields kFields {
    rec::field("fournisseurId", &Stock::fournisseurId),
    rec::field("produitId", &Stock::produitId),
    rec::field("quantite", &Stock::quantite),
    rec::field("prixUnitaire", &Stock::prixUnitaire),
    rec::field<EntryDate>("dateEntree", &Stock::dateEntree),
    rec::field("createdAt", &Stock::createdAt),
    rec::field("updatedAt", &Stock::updatedAt),
};
} // namespace

QVariantMap Stock::toMap() const { return kFields.toMap(*this); }

Stock Stock::fromMap(const QVariantMap& m) { return fromRow(rec::MapRow(m)); }

Stock Stock::fromRow(const rec::Row& row) { return kFields.read<Stock>(row); }

} // namespace velmora
