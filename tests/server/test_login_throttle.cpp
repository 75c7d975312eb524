// The server's hold on password guessing, step by step on a pinned clock.
#include "login_throttle.h"

#include <QTest>

using velmora::server::LoginThrottle;

// Each row of holds replays its script on a fresh LoginThrottle and checks the wait, in seconds,
// at every ? step; tableStaysBounded checks what the key cap drops.
class TestLoginThrottle : public QObject {
    Q_OBJECT

private slots:
    // A script of steps, each "[key:]<action><second>[=<expected wait>]": f a failure, s a
    // success, ? the wait asked of the keys a and b together. The default key is a.
    void holds_data()
    {
        QTest::addColumn<QString>("script");
        QTest::newRow("four failures hold nothing") << "f0 f1 f2 f3 ?3=0";
        // Five failures ending at second 4 hold the next attempt for 30 s from that failure, so 1
        // s is left at 33 and none at 34.
        QTest::newRow("five failures hold the next attempt") << "f0 f1 f2 f3 f4 ?4=30 ?33=1 ?34=0";
        QTest::newRow("each further failure doubles the hold, up to 15 minutes")
            << "f0 f1 f2 f3 f4 f34 ?34=60 f94 ?94=120 f214 ?214=240 f454 ?454=480 f934 ?934=900 f1834 ?1834=900";
        QTest::newRow("failures more than 15 minutes apart are not counted together")
            << "f0 f300 f600 f900 f1201 ?1201=0 f1202 f1203 ?1203=30";
        QTest::newRow("a success forgets the failures") << "f0 f1 f2 f3 s4 f5 f6 f7 f8 ?8=0 f9 ?9=30";
        QTest::newRow("a failure soon after a hold doubles it") << "f0 f1 f2 f3 f4 f34 f993 ?993=120";
        // The last hold runs 60 s from second 34 and ends at 94; at 994, 900 s later, nothing is
        // held and four fresh failures hold nothing again.
        QTest::newRow("15 minutes past the last hold, the count starts again")
            << "f0 f1 f2 f3 f4 f34 ?994=0 f994 f995 f996 f997 ?997=0 f998 ?998=30";
        // Key a is held until 34, so 21 s are left at 13, and b until 44, so 24 s are left at 20;
        // s21 clears only a, which leaves b's 23 s.
        QTest::newRow("keys are held apart; the longer hold counts")
            << "f0 f1 f2 f3 f4 b:f10 b:f11 b:f12 b:f13 ?13=21 b:f14 ?20=24 s21 ?21=23";
    }

    void holds()
    {
        QFETCH(QString, script);
        LoginThrottle throttle;
        const std::vector<std::string> both { "a", "b" };
        for (QString step : script.split(QLatin1Char(' '))) {
            const char* key = "a";
            if (step.startsWith(QLatin1String("b:"))) {
                key = "b";
                step = step.mid(2);
            }
            const QChar action = step.at(0);
            const QStringList parts = step.mid(1).split(QLatin1Char('='));
            // Script seconds are multiplied by 1000 before they reach the throttle, while the
            // expected waits stay in seconds.
            const std::int64_t at = parts.at(0).toLongLong() * 1000;
            if (action == QLatin1Char('f'))
                throttle.failed({ key }, at);
            else if (action == QLatin1Char('s'))
                throttle.succeeded({ key });
            else
                QVERIFY2(throttle.retryAfterSeconds(both, at) == parts.at(1).toLongLong(),
                    qPrintable(QStringLiteral("%1: %2").arg(step).arg(throttle.retryAfterSeconds(both, at))));
        }
    }

    // Beyond its size, the table forgets the keys it would forget first.
    void tableStaysBounded()
    {
        LoginThrottle::Rules rules;
        rules.maxKeys = 3;
        LoginThrottle throttle(rules);
        const char* const keys[] = { "k0", "k1", "k2", "k3" };
        for (int k = 0; k < 4; ++k)
            for (int i = 0; i < 5; ++i)
                throttle.failed({ keys[k] }, (k * 10 + i) * 1000);
        // The keys fail at seconds 0-4, 10-14, 20-24 and 30-34; with room for three, k0 is
        // dropped, k3 (held until 64) shows 24 s at second 40 and k1 (held until 44) shows 4 s.
        QCOMPARE(throttle.retryAfterSeconds({ "k0" }, 40000), 0);
        QCOMPARE(throttle.retryAfterSeconds({ "k3" }, 40000), 24);
        QCOMPARE(throttle.retryAfterSeconds({ "k1" }, 40000), 4);
    }
};

QTEST_GUILESS_MAIN(TestLoginThrottle)
#include "test_login_throttle.moc"
