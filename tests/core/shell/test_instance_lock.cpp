/*
 * Tests the single-instance lock: while one InstanceLock holds the lock file in the app support
 * folder, a second is refused with a message, and once the holder is destroyed the file is gone
 * and the second can acquire. A lock file naming a process that no longer runs is taken over. Each
 * test gets a fresh TestEnv from init, released in cleanup.
 */
#include "shell/instance_lock.h"
#include "support/test_env.h"
#include "util/paths.h"

#include <QFile>
#include <QSysInfo>
#include <QTest>

#include <memory>

using namespace velmora;
using velmora::test::TestEnv;

class TestInstanceLock : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnv> m_env;

private Q_SLOTS:
    void init() { m_env = std::make_unique<TestEnv>(); }
    void cleanup() { m_env.reset(); }

    void secondCopyIsRefusedWhileTheFirstRuns()
    {
        auto first = std::make_unique<InstanceLock>();
        QCOMPARE(first->acquire(), std::nullopt);
        QVERIFY(first->isHeld());
        QCOMPARE(InstanceLock::path(), Paths::appSupportDir() + QStringLiteral("/velmora.lock"));
        QVERIFY(QFile::exists(InstanceLock::path()));

        InstanceLock second;
        const auto refusal = second.acquire();
        QVERIFY(refusal);
        QVERIFY2(refusal->startsWith(QStringLiteral("Velmora est déjà ouvert")), qPrintable(*refusal));
        QVERIFY(!second.isHeld());
        QVERIFY(first->isHeld());

        first.reset(); // the first copy is closed
        // Destroying the holder deletes the lock file, so the waiting lock can then acquire.
        QVERIFY(!QFile::exists(InstanceLock::path()));
        QCOMPARE(second.acquire(), std::nullopt);
        QVERIFY(second.isHeld());
    }

    // A copy that crashed left its lock file behind: its process no longer runs, the lock is taken over.
    void lockOfACrashedCopyIsTakenOver()
    {
        {
            QFile stale(InstanceLock::path());
            QVERIFY(stale.open(QIODevice::WriteOnly));
            // The lock file holds a process id, the app name and this host's name, one per line.
            stale.write("999999999\nvelmora\n" + QSysInfo::machineHostName().toUtf8() + '\n');
        }
        InstanceLock lock;
        QCOMPARE(lock.acquire(), std::nullopt);
        QVERIFY(lock.isHeld());
        InstanceLock other;
        // After the takeover the lock is live, so another copy is refused.
        QVERIFY(other.acquire());
    }
};

QTEST_GUILESS_MAIN(TestInstanceLock)
#include "test_instance_lock.moc"
