#pragma once

#include <QString>

#include <memory>
#include <optional>

class QLockFile;

namespace velmora {

// One running copy of the program per data folder: a lock file "velmora.lock" in the
// application support folder, held while this object lives. A lock left by a copy that
// crashed (its process no longer runs) is taken over.
class InstanceLock {
public:
    InstanceLock();
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Nothing when the lock is now held; otherwise the French text that says why not.
    std::optional<QString> acquire();
    bool isHeld() const;

    static QString path();
    static QString alreadyOpenMessage();

private:
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace velmora
