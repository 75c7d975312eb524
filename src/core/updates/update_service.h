#pragma once

#include "updates/update_info.h"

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
        bool cancelled = false; // by cancelDownload(); the partial file is then removed
    };
    using Progress = std::function<void(double)>;

    explicit UpdateService(QObject* parent = nullptr);
    ~UpdateService() override;

    // The server base URL followed by "/updates/{platform}/velmora-manifest.json", the platform's
    // folder being update_platform::folderName(update_platform::current()).
    static QUrl manifestUrl();
    // The installed build number (0 when the package's build text is not an integer).
    static qint64 installedBuild();
    // How long a check waits for the manifest before giving up with an error (15 s).
    static int checkTimeoutMs();
    static void setCheckTimeoutMs(int ms);
    // How long a download may receive nothing before it is abandoned (30 s).
    static int downloadTimeoutMs();
    static void setDownloadTimeoutMs(int ms);
    // The largest manifest read; a longer answer is refused as soon as it shows.
    static constexpr qint64 kManifestLimit = 64 * 1024;

    // Whether the program was built with the publisher's key, so that updates must be signed.
    static bool signsUpdates();
    // With a key: "La signature de la mise à jour est invalide." unless the manifest's signature
    // verifies for its digest. Without a key: nothing (updates are not signed).
    static std::optional<QString> signatureRefusal(const UpdateInfo& info);

    // GET the manifest; the update when its build is above the installed one. A time-out, a
    // status other than 200, an answer above kManifestLimit, an unreachable server or an
    // unreadable manifest is an error.
    void fetchAvailableUpdate(QObject* context, std::function<void(Check)> done);

    // Streams the installer to disk under its temporary name. After each chunk, when the
    // answer declared a length, onProgress gets the fraction received. Refused at once when
    // signatureRefusal() refuses, or when the file's name is not what the platform installs
    // (update_platform::acceptsFileName); abandoned when nothing arrives for downloadTimeoutMs().
    void downloadUpdate(const UpdateInfo& info, Progress onProgress, QObject* context, std::function<void(Download)> done);

    // The file's SHA-256 against expected, case-insensitive; false at once for an empty expected
    // digest. The file is read in slices from the event loop.
    void verifyChecksum(const QString& file, const QString& expected, QObject* context, std::function<void(bool)> done);

    // Gives a checked download its installer's name, replacing an older file of that name.
    // Returns the installer's path; throws UpdateError.
    static QString acceptDownload(const Download& download);

    // How a checked installer was handed over.
    enum class Handover {
        Started, // Windows: the installer runs; the program exits for it
        Opened, // Linux: the package was given to the system's package installer
        NotOpened, // Linux: no package installer could be started; the user installs it by hand
    };
    // Windows: starts the installer as a new process with no arguments and does not wait for it
    // (on Unix it first gets its owner's execute permission). Linux: never runs the file; opens
    // the package with update_platform::packageOpener(), without waiting. Throws UpdateError
    // ("Installateur introuvable" when the file does not exist; on Linux, a file that is not a
    // .deb package).
    static Handover installUpdate(const QString& file);

    // Stops the downloads in progress: each answers with cancelled set.
    void cancelDownload();

    // Closes the client: requests in progress are dropped without calling back, later calls fail.
    void dispose();
    bool isDisposed() const { return m_disposed; }

Q_SIGNALS:
    void cancelRequested(); // emitted by cancelDownload()

private:
    QNetworkReply* get(const QUrl& url, int transferTimeoutMs = 0);

    QNetworkAccessManager* m_network = nullptr;
    QList<QPointer<QNetworkReply>> m_replies;
    bool m_disposed = false;
};

} // namespace velmora
