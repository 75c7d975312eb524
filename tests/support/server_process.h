#pragma once

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace velmora::test {

// The real velmora-server, started on a free loopback port with its data in a temporary folder.
// Stopped with SIGTERM when destroyed.
class ServerProcess {
public:
    explicit ServerProcess(const QStringList& extraOptions = {});
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    static QString executable();

    // Starts it and waits for its address line; false when it did not come up.
    bool start();
    // Runs "user add NAME" with the password on standard input; the command's exit code.
    int addUser(const QString& name, const QString& password, QString* output = nullptr);
    // Runs any subcommand with --data; returns the exit code and fills output (stdout + stderr).
    int runCommand(const QStringList& arguments, const QByteArray& input, QString* output = nullptr);

    int port() const { return m_port; }
    qint64 pid() const { return m_process.processId(); }
    QString baseUrl() const; // http://127.0.0.1:{port}/api
    QString dataDir() const { return m_dir.path(); }
    QString databasePath() const;
    bool isRunning() const { return m_process.state() == QProcess::Running; }

    // Everything it printed so far (kept in a file of its data folder).
    QString output();
    // Sends SIGTERM and waits; the exit code, or -1 when it did not stop within timeoutMs.
    int stop(int timeoutMs = 10000);

private:
    QTemporaryDir m_dir;
    QStringList m_options;
    QProcess m_process;
    int m_port = 0;
};

} // namespace velmora::test
