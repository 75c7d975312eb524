#pragma once

#include <QDateTime>
#include <QStringList>
#include <QTemporaryDir>

namespace velmora::test {

// One isolated world per test: folders, preferences and the database under a temporary
// directory, the clock pinned, no pre-filled asset unless a test sets one.
class TestEnv {
public:
    explicit TestEnv(const QDateTime& now = QDateTime(QDate(2026, 12, 15), QTime(10, 15, 0)));
    ~TestEnv();
    TestEnv(const TestEnv&) = delete;
    TestEnv& operator=(const TestEnv&) = delete;

    QString root() const { return m_dir.path(); }
    QString databasePath() const;
    // Closes the shared connection so the next access opens the file again (a "restart").
    void closeDatabase();

private:
    QTemporaryDir m_dir;
};

// Collects every log line written while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const QStringList& lines() const { return m_lines; }
    bool contains(const QString& text) const; // any line containing text
    int indexOf(const QString& line, int from = 0) const; // exact line
    QString joined() const { return m_lines.join(QLatin1Char('\n')); }
    void clear() { m_lines.clear(); }

private:
    QStringList m_lines;
    int m_handle = 0;
};

} // namespace velmora::test
