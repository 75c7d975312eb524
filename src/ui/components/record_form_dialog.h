#pragma once

#include "ui/components/form_dialog.h"

#include <functional>
#include <optional>

namespace velmora::ui {

// A form that creates a record (no record given) or edits one. The screen gives the save
// function, which writes the record and answers the error text to show (empty on success),
// and the frames of the two modes.
template <typename Record> class RecordFormDialog : public FormDialog {
public:
    using SaveFunction = std::function<QString(const Record&)>;

    RecordFormDialog(
        QWidget* context, std::optional<Record> record, SaveFunction saveFunction, const Frame& create, const Frame& edit)
        : FormDialog(context, record ? edit : create)
        , m_record(std::move(record))
        , m_saveFunction(std::move(saveFunction))
    {
    }

    bool isEditMode() const { return m_record.has_value(); }
    // The record edited; none in create mode.
    const std::optional<Record>& record() const { return m_record; }

protected:
    // Writes the record, then closes, or shows the error and stays open.
    void saveRecord(const Record& record) { finish(m_saveFunction ? m_saveFunction(record) : QString()); }

private:
    std::optional<Record> m_record;
    SaveFunction m_saveFunction;
};

} // namespace velmora::ui
