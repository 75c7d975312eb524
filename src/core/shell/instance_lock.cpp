/*
 * Holds the single-instance lock through a QLockFile owned by m_lock. acquire creates it and tries
 * it once; the lock is released when this object and its QLockFile are destroyed.
 */
#include "shell/instance_lock.h"

#include "util/paths.h"

#include <QDir>
#include <QLockFile>

namespace velmora {

InstanceLock::InstanceLock() = default;

InstanceLock::~InstanceLock() = default;

QString InstanceLock::path() { return Paths::appSupportDir() + QStringLiteral("/velmora.lock"); }

QString InstanceLock::alreadyOpenMessage()
{
    return QStringLiteral("Velmora est déjà ouvert sur cet ordinateur : fermez l'autre fenêtre de Velmora avant de le relancer.");
}

std::optional<QString> InstanceLock::acquire()
{
    // A second acquire while the lock is held succeeds without touching the file.
    if (isHeld())
        return std::nullopt;
    m_lock = std::make_unique<QLockFile>(path());
    // Age alone never makes a lock stale: only a holder that no longer runs does.
    m_lock->setStaleLockTime(0);
    // A timeout of 0 makes a single attempt without waiting.
    if (m_lock->tryLock(0))
        return std::nullopt;
    // The error is read before m_lock is reset, because the reset destroys the QLockFile that
    // reports it, which also leaves isHeld false.
    const QLockFile::LockError error = m_lock->error();
    m_lock.reset();
    // LockFailedError means a running process holds the lock; any other error gets the
    // access-rights text with the lock's path.
    if (error == QLockFile::LockFailedError)
        return alreadyOpenMessage();
    return QStringLiteral("Impossible de créer le verrou %1 : vérifiez les droits d'accès au dossier.")
        .arg(QDir::toNativeSeparators(path()));
}

bool InstanceLock::isHeld() const { return m_lock && m_lock->isLocked(); }

} // namespace velmora
