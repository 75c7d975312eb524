#pragma once

#include <QString>

#include <optional>

namespace velmora::server {

// Run as root against a data folder that belongs to another account (the service's
// /var/lib/velmora-server), the command becomes that account before it touches anything, so that
// every file it writes stays the service's own. Returns the error text when the switch fails;
// nothing when it was done or not needed (not root, folder missing or root's own, not Unix).
std::optional<QString> actAsDataOwner(const QString& dataDir);

} // namespace velmora::server
