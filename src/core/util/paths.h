#pragma once

#include <QString>

namespace velmora {

// Folders the program writes to. Tests redirect all of them below one root.
class Paths {
public:
    static QString appSupportDir(); // created if missing
    static QString documentsDir(); // created if missing
    static QString tempDir(); // created if missing
    static void redirect(const QString& root);
    static void reset();
};

} // namespace velmora
