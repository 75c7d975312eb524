#pragma once

namespace velmora {

// Creates the record through its data-access object when it has no id yet, otherwise updates it.
template <typename DB, typename Record> void saveRecord(const Record& record)
{
    if (record.id)
        DB().update(record);
    else
        DB().create(record);
}

} // namespace velmora
