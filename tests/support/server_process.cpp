#include "support/server_process.h"

#include <QElapsedTimer>
#include <QRegularExpression>

namespace velmora::test {

ServerProcess::ServerProcess(const QStringList& extraOptions)
    : m_options(extraOptions)
{
    m_process.setProcessChannelMode(QProcess::MergedChannels);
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
        m_process.waitForReadyRead(100);
        m_output += QString::fromUtf8(m_process.readAll());
        const QRegularExpressionMatch match = address.match(m_output);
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
    m_output += QString::fromUtf8(m_process.readAll());
    return m_output;
}

int ServerProcess::stop(int timeoutMs)
{
    m_process.terminate();
    if (!m_process.waitForFinished(timeoutMs)) {
        m_process.kill();
        m_process.waitForFinished(5000);
        return -1;
    }
    output();
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

} // namespace velmora::test
