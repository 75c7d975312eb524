#pragma once

#include "services/update_info.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace velmora {

// The update server's client: reads the manifest, downloads the installer, checks its digest
// and starts it. Network and file work is asynchronous: an operation returns at once and later
// calls done on context's thread, exactly once, unless context was destroyed first or the
// service was disposed.
class UpdateService : public QObject {
    Q_OBJECT
public:
    // The answer of a check: a newer build, or nothing; error is set when the check failed.
    struct Check {
        std::optional<UpdateInfo> update;
        QString error;
    };
    // A finished download: the file under its temporary name, and the installer's name it gets
    // once its digest is checked; error is set when the download failed.
    struct Download {
        QString partialPath;
        QString installerPath;
        QString error;
    };
    using Progress = std::function<void(double)>;

    explicit UpdateService(QObject* parent = nullptr);
    ~UpdateService() override;

    // The server base URL followed by "/updates/windows/velmora-manifest.json".
    static QUrl manifestUrl();
    // The installed build number (0 when the package's build text is not an integer).
    static qint64 installedBuild();
    // How long a check waits for the manifest before counting it as status 408 (15 s).
    static int checkTimeoutMs();
    static void setCheckTimeoutMs(int ms);

    // GET the manifest; the update when its build is above the installed one. A time-out or a
    // status other than 200 is no update; an unreachable server or an unreadable manifest is
    // an error.
    void fetchAvailableUpdate(QObject* context, std::function<void(Check)> done);

    // Streams the installer to disk under its temporary name. After each chunk, when the
    // answer declared a length, onProgress gets the fraction received.
    void downloadUpdate(const UpdateInfo& info, Progress onProgress, QObject* context, std::function<void(Download)> done);

    // The file's SHA-256 against expected, case-insensitive; false at once for an empty expected
    // digest. The file is read in slices from the event loop.
    void verifyChecksum(const QString& file, const QString& expected, QObject* context, std::function<void(bool)> done);

    // Gives a checked download its installer's name, replacing an older file of that name.
    // Returns the installer's path; throws UpdateError.
    static QString acceptDownload(const Download& download);

    // Starts the installer as a new process with no arguments and does not wait for it; on
    // Unix it first gets its owner's execute permission. Throws UpdateError ("Installateur
    // introuvable" when the file does not exist).
    static void installUpdate(const QString& file);

    // Closes the client: requests in progress are dropped without calling back, later calls fail.
    void dispose();
    bool isDisposed() const { return m_disposed; }

private:
    QNetworkReply* get(const QUrl& url);

    QNetworkAccessManager* m_network = nullptr;
    QList<QPointer<QNetworkReply>> m_replies;
    bool m_disposed = false;
};

} // namespace velmora
