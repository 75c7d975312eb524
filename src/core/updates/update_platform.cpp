/*
 * Keeps two process-wide overrides in function-local statics, the chosen platform and the package
 * opener program, so tests can change them and restore the defaults with reset and
 * resetPackageOpener.
 */
#include "updates/update_platform.h"

#include <optional>

namespace velmora::update_platform {

namespace {
std::optional<UpdatePlatform>& chosen()
{
    static std::optional<UpdatePlatform> platform;
    return platform;
}

QString& opener()
{
    static QString program = QStringLiteral("xdg-open");
    return program;
}
} // namespace

UpdatePlatform current()
{
    // A platform given to set wins over the build's platform until reset clears it.
    if (chosen())
        return *chosen();
#ifdef Q_OS_LINUX
    return UpdatePlatform::Linux;
#else
    return UpdatePlatform::Windows;
#endif
}

void set(UpdatePlatform platform) { chosen() = platform; }
void reset() { chosen().reset(); }

QString folderName(UpdatePlatform platform)
{
    return platform == UpdatePlatform::Linux ? QStringLiteral("linux") : QStringLiteral("windows");
}

bool acceptsFileName(UpdatePlatform platform, const QString& name)
{
    // The size test refuses a bare ".deb". The suffix check is case-sensitive, so "x.DEB" is
    // refused on Linux.
    return platform != UpdatePlatform::Linux || (name.endsWith(QLatin1String(".deb")) && name.size() > 4);
}

QString packageOpener() { return opener(); }
void setPackageOpener(const QString& program) { opener() = program; }
void resetPackageOpener() { opener() = QStringLiteral("xdg-open"); }

QString installCommand(const QString& packagePath)
{
    QString quoted = packagePath;
    // Each ' becomes '\'' (close the quote, an escaped quote, reopen), so /tmp/it's.deb is written
    // as '/tmp/it'\''s.deb'.
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QStringLiteral("sudo apt-get install '%1'").arg(quoted);
}

} // namespace velmora::update_platform
