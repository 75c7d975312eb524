#pragma once

#include <QString>

namespace velmora {

// The installed program's package information: its version text and build number, both set by
// the build. Tests stand in other values.
class AppInfo {
public:
    static QString version();
    static QString buildNumber(); // as text, as the build gave it
    static void override(const QString& version, const QString& buildNumber);
    static void reset();
};

} // namespace velmora
