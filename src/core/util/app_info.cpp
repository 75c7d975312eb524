/*
 * Reports the version and build text compiled into the program unless override() replaced both at
 * once. reset() returns to the compiled values.
 */
#include "util/app_info.h"

#include <optional>

namespace velmora {

namespace {
struct Override {
    QString version;
    QString buildNumber;
};

std::optional<Override>& current()
{
    static std::optional<Override> value;
    return value;
}
} // namespace

QString AppInfo::version() { return current() ? current()->version : QStringLiteral(VELMORA_VERSION); }

QString AppInfo::buildNumber() { return current() ? current()->buildNumber : QStringLiteral(VELMORA_BUILD_NUMBER); }

// Both fields are replaced together, so overriding only the build still requires passing a
// version.
void AppInfo::override(const QString& version, const QString& buildNumber) { current() = Override { version, buildNumber }; }

void AppInfo::reset() { current().reset(); }

} // namespace velmora
