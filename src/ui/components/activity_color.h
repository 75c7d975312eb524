#pragma once

#include "ui/components/style.h"
#include "util/activity.h"

namespace velmora::ui {

// The colour of an activity status: green "Récent", teal "Actif", grey "Inactif".
inline QColor activityColor(ActivityStatus status)
{
    switch (status) {
    case ActivityStatus::Recent:
        return style::green();
    case ActivityStatus::Actif:
        return style::primary();
    case ActivityStatus::Inactif:
        break;
    }
    return style::grey();
}

} // namespace velmora::ui
