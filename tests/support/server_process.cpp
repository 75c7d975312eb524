#include "support/server_process.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#endif

namespace velmora::test {

ServerProcess::ServerProcess(const QStringList& extraOptions)
    : m_options(extraOptions)
{
    // Into a file rather than a pipe: a test that does not spin the event loop while it sends
    // requests would let a pipe fill up and block the server's log writes.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setStandardOutputFile(m_dir.filePath(QStringLiteral("server.log")));
#ifdef Q_OS_LINUX
    // A test that dies (a fatal failure, a time-out) takes its server with it.
    // A write past a file size limit that a test sets fails instead of killing the server.
    m_process.setChildProcessModifier([] {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        ::signal(SIGXFSZ, SIG_IGN);
    });
#endif
}

ServerProcess::~ServerProcess()
{
    if (isRunning())
        stop();
}

QString ServerProcess::executable() { return QStringLiteral(VELMORA_SERVER_EXECUTABLE); }

bool ServerProcess::start()
{
    m_process.start(executable(),
        QStringList {
            QStringLiteral("serve"), QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"), dataDir() }
            + m_options);
    if (!m_process.waitForStarted(10000))
        return false;
    static const QRegularExpression address(QStringLiteral("http://127\\.0\\.0\\.1:(\\d+)/api"));
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 20000 && isRunning()) {
        m_process.waitForFinished(50);
        const QRegularExpressionMatch match = address.match(output());
        if (match.hasMatch()) {
            m_port = match.captured(1).toInt();
            return true;
        }
    }
    return false;
}

int ServerProcess::runCommand(const QStringList& arguments, const QByteArray& input, QString* output)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(executable(), arguments + QStringList { QStringLiteral("--data"), dataDir() });
    if (!process.waitForStarted(10000))
        return -1;
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000))
        return -1;
    if (output)
        *output = QString::fromUtf8(process.readAll());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

int ServerProcess::addUser(const QString& name, const QString& password, QString* output)
{
    return runCommand({ QStringLiteral("user"), QStringLiteral("add"), name }, password.toUtf8() + '\n', output);
}

QString ServerProcess::baseUrl() const { return QStringLiteral("http://127.0.0.1:%1/api").arg(m_port); }

QString ServerProcess::databasePath() const { return dataDir() + QStringLiteral("/velmora-server.db"); }

QString ServerProcess::output()
{
    QFile log(m_dir.filePath(QStringLiteral("server.log")));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

int ServerProcess::stop(int timeoutMs)
{
    m_process.terminate();
    if (!m_process.waitForFinished(timeoutMs)) {
        m_process.kill();
        m_process.waitForFinished(5000);
        return -1;
    }
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

} // namespace velmora::test
