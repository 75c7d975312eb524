#pragma once

#include <QSettings>
#include <QString>

namespace velmora::test {

// Preferences kept in a real file, through QSettings, whose writes can be made to fail as on a
// full or read-only disk. While it lives it is QSettings' default format (under the folder the
// TestEnv gave to the preferences).
class FailingPreferences {
public:
    FailingPreferences();
    ~FailingPreferences();
    FailingPreferences(const FailingPreferences&) = delete;
    FailingPreferences& operator=(const FailingPreferences&) = delete;

    void setWritesFail(bool fail);
    // The next start of the program: what the file on disk holds, read without this process's
    // cache of unsaved values.
    void restart();

private:
    QString m_root;
    int m_starts = 0;
};

} // namespace velmora::test
