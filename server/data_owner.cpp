/*
 * Gives up root for the account that owns the data folder, on Unix only. Supplementary groups are
 * set first, then the group id, then the user id, because once setuid succeeds the process can no
 * longer change its groups.
 */
#include "data_owner.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace velmora::server {

std::optional<QString> actAsDataOwner(const QString& dataDir)
{
#ifdef Q_OS_UNIX
    struct stat info { };
    if (::geteuid() != 0 || dataDir.isEmpty() || ::stat(QFile::encodeName(dataDir).constData(), &info) != 0 || info.st_uid == 0)
        return std::nullopt;
    const auto failed = [&dataDir](const char* step) {
        return QStringLiteral("impossible d'agir en propriétaire de %1 (%2: %3)")
            .arg(dataDir, QLatin1String(step), QString::fromLocal8Bit(std::strerror(errno)));
    };
    const struct passwd* owner = ::getpwuid(info.st_uid);
    // When the owner's uid has no password entry, supplementary groups are cleared and the
    // folder's own group stands in for the account's group.
    if (owner ? ::initgroups(owner->pw_name, owner->pw_gid) != 0 : ::setgroups(0, nullptr) != 0)
        return failed("groupes");
    if (::setgid(owner ? owner->pw_gid : info.st_gid) != 0)
        return failed("setgid");
    if (::setuid(info.st_uid) != 0)
        return failed("setuid");
    // The switch is for good: root cannot be taken back.
    if (::setuid(0) == 0)
        return QStringLiteral("impossible d'agir en propriétaire de %1 (les droits de root restent)").arg(dataDir);
    return std::nullopt;
#else
    Q_UNUSED(dataDir);
    return std::nullopt;
#endif
}

} // namespace velmora::server
