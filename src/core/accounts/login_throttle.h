#pragma once

#include <QHash>
#include <QString>

namespace velmora {

// Slows password guessing at the login screen: after kFreeFailures failed logins for a user name,
// each further attempt for that name must wait 2 s after the last failure, doubling with each
// further failure up to 60 s. A successful login forgets the name's failures. Times come from
// Clock, so tests pin them.
class LoginThrottle {
public:
    static constexpr int kFreeFailures = 5;
    static constexpr qint64 kFirstWaitMs = 2000;
    static constexpr qint64 kLongestWaitMs = 60000;

    // Whole seconds, rounded up, before an attempt for username is heard again; 0: now.
    int secondsToWait(const QString& username) const;
    void recordFailure(const QString& username);
    void recordSuccess(const QString& username);
    void clear();

    // The wait imposed after the given number of consecutive failures.
    static qint64 waitAfterFailures(int failures);

private:
    struct Failures {
        int count = 0;
        qint64 lastMs = 0;
    };
    QHash<QString, Failures> m_failures;
};

} // namespace velmora
