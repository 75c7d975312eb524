/*
 * Implements the update client. fetchAvailableUpdate reads the manifest, and downloadUpdate
 * streams the installer to a partial file. verifyChecksum hashes that file in slices,
 * acceptDownload renames it, and installUpdate hands it over. Every request goes through get(),
 * which records the reply in m_replies so that dispose() can abort them all and mark the service
 * closed. Callbacks run on the caller's context: dropWith aborts a reply whose context is
 * destroyed, and later() defers any immediate answer through the event loop. cancelDownload
 * reaches each running download through the cancelRequested signal.
 */
#include "updates/update_service.h"

#include "updates/update_error.h"
#include "updates/update_paths.h"
#include "updates/update_platform.h"
#include "updates/update_signature.h"
#include "util/answer_limit.h"
#include "util/app_info.h"
#include "util/log.h"
#include "util/settings.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTimer>

#include <memory>

namespace velmora {

namespace {
const QString kComponent = QStringLiteral("UpdateService");
const QString kClosed = QStringLiteral("le service de mise à jour est fermé");
// 1 << 20 is 1 048 576 bytes. It is the size of each hashed slice and of the download reply's read
// buffer.
constexpr qint64 kSlice = 1 << 20;

// These are function-local statics shared by every instance, in milliseconds. A new value applies
// to requests started after it is set.
int& checkTimeout()
{
    static int ms = 15000;
    return ms;
}

int& downloadTimeout()
{
    static int ms = 30000;
    return ms;
}

QString packageRefusal(const QString& name)
{
    return QStringLiteral("paquet de mise à jour refusé: « %1 » n'est pas un paquet Debian (.deb)").arg(name);
}

// Rounds up to whole seconds: 15000 gives "15", 1500 gives "2" and 1 gives "1".
QString seconds(int ms) { return QString::number((ms + 999) / 1000); }

// Calls done(value) from the event loop, so that every operation answers asynchronously.
template <typename T> void later(QObject* context, std::function<void(T)> done, T value)
{
    // The call is queued with context as receiver, so if context is destroyed before the loop
    // runs, done is never called.
    QTimer::singleShot(0, context, [done = std::move(done), value = std::move(value)] { done(value); });
}

// NoError here means the reply ended without any HTTP status. The refused case uses authority(),
// so the port is named along with the host.
QString networkFailure(QNetworkReply* reply)
{
    switch (reply->error()) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("connexion refusée par le serveur %1").arg(reply->url().authority());
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("serveur introuvable: %1").arg(reply->url().host());
    case QNetworkReply::NoError:
        return QStringLiteral("aucune réponse HTTP de %1").arg(reply->url().toString());
    default:
        return reply->errorString();
    }
}

// When the caller goes away its request is dropped without answering: the answer would reach
// an object that is being destroyed.
void dropWith(QObject* context, QNetworkReply* reply)
{
    // disconnect() removes the finished handlers, so abort() cannot reach done. It also cuts the
    // reply's own finished-to-deleteLater link, hence the explicit deleteLater.
    QObject::connect(context, &QObject::destroyed, reply, [reply] {
        reply->disconnect();
        reply->abort();
        reply->deleteLater();
    });
}

// State shared by the cancel, readyRead and finished lambdas of one download: the open partial
// file, the byte count written, the first write failure and the cancel flag.
struct DownloadState {
    QFile file;
    qint64 received = 0;
    QString failure;
    bool cancelled = false;
};

// Kept alive only by the shared_ptr copies held in each queued slice. service is a QPointer, so a
// destroyed service reads as null and stops the hashing.
struct ChecksumJob {
    QFile file;
    QCryptographicHash hash { QCryptographicHash::Sha256 };
    QString expected;
    std::function<void(bool)> done;
    QPointer<UpdateService> service;
};

void hashSlice(const std::shared_ptr<ChecksumJob>& job, QObject* context)
{
    // Stops without calling done once the service is destroyed or disposed.
    if (!job->service || job->service->isDisposed())
        return;
    const QByteArray slice = job->file.read(kSlice);
    // An empty read with no error is the end of the file, not a failure. A zero-byte file
    // therefore hashes to the SHA-256 of nothing.
    if (slice.isEmpty() && job->file.error() != QFileDevice::NoError) {
        Log::error(kComponent, QStringLiteral("Lecture impossible de %1: %2").arg(job->file.fileName(), job->file.errorString()));
        job->done(false);
        return;
    }
    job->hash.addData(slice);
    // Each slice is queued as its own event so a large file never blocks the loop: a 3 MiB file is
    // read in three slices, after which atEnd ends the loop. An empty slice also ends it.
    if (!job->file.atEnd() && !slice.isEmpty()) {
        QTimer::singleShot(0, context, [job, context] { hashSlice(job, context); });
        return;
    }
    // toHex gives lowercase, and verifyChecksum lowercased expected, so the published digest may
    // be in either case.
    job->done(QString::fromLatin1(job->hash.result().toHex()) == job->expected);
}
} // namespace

UpdateService::UpdateService(QObject* parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
{
}

// Destruction disposes, so pending replies are aborted without calling back.
UpdateService::~UpdateService() { dispose(); }

QUrl UpdateService::manifestUrl()
{
    // Every trailing slash is removed first, so a base ending in "/" or "//" still gets exactly
    // one slash before "updates".
    QString base = Settings::serverBaseUrl();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return QUrl(
        base + QStringLiteral("/updates/%1/velmora-manifest.json").arg(update_platform::folderName(update_platform::current())));
}

// A build text that is not an integer gives 0, so any published build above 0 counts as newer.
qint64 UpdateService::installedBuild()
{
    bool ok = false;
    const qint64 build = AppInfo::buildNumber().toLongLong(&ok);
    return ok ? build : 0;
}

int UpdateService::checkTimeoutMs() { return checkTimeout(); }
void UpdateService::setCheckTimeoutMs(int ms) { checkTimeout() = ms; }
int UpdateService::downloadTimeoutMs() { return downloadTimeout(); }
void UpdateService::setDownloadTimeoutMs(int ms) { downloadTimeout() = ms; }

bool UpdateService::signsUpdates() { return update_signature::isConfigured(); }

// Without a configured key every update passes. With one, a missing or malformed signature fails
// inside verify and is refused here.
std::optional<QString> UpdateService::signatureRefusal(const UpdateInfo& info)
{
    if (!update_signature::isConfigured())
        return std::nullopt;
    if (update_signature::verify(info.sha256, info.signature))
        return std::nullopt;
    Log::error(kComponent, QStringLiteral("Signature absente ou invalide pour la version %1").arg(info.version));
    return QStringLiteral("La signature de la mise à jour est invalide.");
}

// Returns null once disposed, and each caller then answers with kClosed. A transfer time-out of 0
// or less leaves the request without one.
QNetworkReply* UpdateService::get(const QUrl& url, int transferTimeoutMs)
{
    if (m_disposed)
        return nullptr;
    QNetworkRequest request(url);
    if (transferTimeoutMs > 0)
        request.setTransferTimeout(transferTimeoutMs);
    QNetworkReply* reply = m_network->get(request);
    connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    // The reply deletes itself when finished, which turns its QPointer null. Those null entries
    // are pruned before the new reply is added, so the list only grows with live requests.
    m_replies.removeAll(nullptr);
    m_replies << reply;
    return reply;
}

void UpdateService::fetchAvailableUpdate(QObject* context, std::function<void(Check)> done)
{
    const QUrl url = manifestUrl();
    Log::info(kComponent, QStringLiteral("Recherche de mise à jour: %1").arg(url.toString()));
    QNetworkReply* reply = get(url);
    if (!reply) {
        // Even an immediate failure answers through later(), so done never runs inside this call.
        later(context, std::move(done), Check { std::nullopt, kClosed });
        return;
    }
    dropWith(context, reply);
    // limitAnswer aborts the reply once it passes 64 KiB. Its flag is tested first because that
    // abort would otherwise look like a network failure.
    const std::shared_ptr<bool> tooLarge = limitAnswer(reply, kManifestLimit);
    // A server that does not answer in time ends the check with an error.
    auto timedOut = std::make_shared<bool>(false);
    // The timer is a child of the reply, so it dies with the reply and cannot fire on a deleted
    // one.
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    // The flag lets the finished handler tell the time-out's abort apart from other network
    // errors.
    connect(timer, &QTimer::timeout, reply, [reply, timedOut] {
        *timedOut = true;
        reply->abort();
    });
    timer->start(checkTimeoutMs());

    // dispose() and dropWith disconnect the reply before aborting it, so this handler never runs
    // for a dropped request.
    connect(reply, &QNetworkReply::finished, context, [reply, timedOut, tooLarge, done = std::move(done)] {
        Check check;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // Without a status, toInt() gives 0. That is why the status's validity is tested before
        // its code.
        const int code = status.toInt();
        // Whatever kept the manifest from being read is said, never shown as "no update".
        if (*tooLarge) {
            check.error = answerTooLargeText(kManifestLimit);
        } else if (*timedOut) {
            check.error = QStringLiteral("le serveur n'a pas répondu dans les %1 s").arg(seconds(checkTimeoutMs()));
        } else if (!status.isValid()) {
            check.error = networkFailure(reply);
        } else if (code != 200) {
            check.error = QStringLiteral("le serveur a répondu par le code %1").arg(code);
        }
        if (!check.error.isEmpty()) {
            Log::error(kComponent, QStringLiteral("Vérification impossible: %1").arg(check.error));
        } else {
            try {
                const QJsonDocument doc = QJsonDocument::fromJson(reply->readAll());
                if (!doc.isObject())
                    throw UpdateError(QStringLiteral("manifeste de mise à jour illisible: un objet JSON est attendu"));
                // The throw above, and any UpdateError raised while parsing, end in the catch
                // below, where the message becomes the check's error.
                const UpdateInfo info = UpdateInfo::fromJson(doc.object());
                const qint64 installed = installedBuild();
                // Only a strictly higher build is offered: with 120 installed, a published 120
                // gives no update and 121 gives one.
                if (installed < info.build) {
                    Log::success(kComponent,
                        QStringLiteral("Mise à jour disponible: %1 (build %2, installé %3)")
                            .arg(info.version)
                            .arg(info.build)
                            .arg(installed));
                    check.update = info;
                } else {
                    Log::write(Log::Marker::Nothing, kComponent,
                        QStringLiteral("Aucune mise à jour (build publié %1, installé %2)").arg(info.build).arg(installed));
                }
            } catch (const UpdateError& e) {
                check.error = e.message();
                Log::error(kComponent, e.message());
            }
        }
        // done is called exactly once. It receives an update, an error, or neither when the
        // installed build is current.
        done(std::move(check));
    });
}

void UpdateService::downloadUpdate(
    const UpdateInfo& info, Progress onProgress, QObject* context, std::function<void(Download)> done)
{
    Download result;
    // The signature is checked before anything touches the disk or the network.
    if (const std::optional<QString> refusal = signatureRefusal(info)) {
        result.error = *refusal;
        later(context, std::move(done), std::move(result));
        return;
    }
    try {
        // The network layer also reads local files and resources; only an HTTP answer is a download.
        const QString scheme = info.downloadUrl.scheme().toLower();
        if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
            throw UpdateError(QStringLiteral("Téléchargement impossible: adresse non HTTP %1").arg(info.downloadUrl.toString()));
        // The installer's name comes from the download URL, and the partial file's name from the
        // installer's.
        result.installerPath = update_paths::installerPath(info.downloadUrl);
        const QString name = QFileInfo(result.installerPath).fileName();
        if (!update_platform::acceptsFileName(update_platform::current(), name))
            throw UpdateError(packageRefusal(name));
    } catch (const UpdateError& e) {
        Log::error(kComponent, e.message());
        result.error = e.message();
        later(context, std::move(done), std::move(result));
        return;
    }
    result.partialPath = update_paths::partialPath(result.installerPath);

    auto state = std::make_shared<DownloadState>();
    state->file.setFileName(result.partialPath);
    // Unbuffered: each chunk is on disk as soon as it has arrived.
    QFile::remove(result.partialPath);
    // Opening fails, for example, when the folder is missing or not writable. The error then
    // answers through later() and no request is made.
    if (!state->file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        result.error = QStringLiteral("écriture impossible de %1: %2").arg(result.partialPath, state->file.errorString());
        later(context, std::move(done), std::move(result));
        return;
    }
    // A server that stops sending ends the download instead of holding it open.
    QNetworkReply* reply = get(info.downloadUrl, downloadTimeoutMs());
    if (!reply) {
        result.error = kClosed;
        later(context, std::move(done), std::move(result));
        return;
    }
    // The reply is the receiver, so this connection ends when the reply is deleted. A cancel sets
    // the flag that the finished handler tests first.
    connect(this, &UpdateService::cancelRequested, reply, [reply, state] {
        state->cancelled = true;
        reply->abort();
    });
    Log::info(kComponent, QStringLiteral("Téléchargement de %1").arg(info.downloadUrl.toString()));
    // The network layer stops reading once this much waits, so memory stays bounded.
    reply->setReadBufferSize(kSlice);
    dropWith(context, reply);

    connect(reply, &QNetworkReply::readyRead, context, [reply, state, onProgress = std::move(onProgress)] {
        // Only the body of a 200 is the installer; another answer's body is read and dropped.
        if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200) {
            reply->readAll();
            return;
        }
        const QByteArray chunk = reply->readAll();
        // A short write records the failure and aborts the reply. The finished handler reports
        // that failure rather than the cancellation the abort causes.
        if (state->file.write(chunk) != chunk.size()) {
            state->failure
                = QStringLiteral("écriture impossible de %1: %2").arg(state->file.fileName(), state->file.errorString());
            reply->abort();
            return;
        }
        state->received += chunk.size();
        // Progress needs a declared length: 512 KiB received of 2 MiB gives 0.25. Without
        // Content-Length the header reads 0 and no progress is sent.
        const qint64 total = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (total > 0 && onProgress)
            onProgress(double(state->received) / double(total));
    });

    // result is captured by value and made mutable, so the paths computed above travel to done.
    connect(reply, &QNetworkReply::finished, context, [reply, state, result, done = std::move(done)]() mutable {
        // The flush is tried only when no write failed, which keeps the first error text.
        if (state->failure.isEmpty() && !state->file.flush())
            state->failure
                = QStringLiteral("écriture impossible de %1: %2").arg(state->file.fileName(), state->file.errorString());
        state->file.close();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // The first matching case sets the error, in this order: cancel, write failure, non-200
        // status, abort or time-out, then any other network error.
        if (state->cancelled) {
            result.cancelled = true;
            result.error = QStringLiteral("Téléchargement annulé");
            // Only a cancelled download deletes its partial file; the other failures leave it on
            // disk.
            QFile::remove(result.partialPath);
        } else if (!state->failure.isEmpty()) {
            result.error = state->failure;
        } else if (status.isValid() && status.toInt() != 200) {
            result.error = QStringLiteral("Téléchargement impossible (code %1)").arg(status.toInt());
        } else if (reply->error() == QNetworkReply::OperationCanceledError || reply->error() == QNetworkReply::TimeoutError) {
            // Only the inactivity time-out aborts a download that was not cancelled.
            result.error = QStringLiteral("Téléchargement interrompu: le serveur n'a rien envoyé pendant %1 s")
                               .arg(seconds(downloadTimeoutMs()));
        } else if (reply->error() != QNetworkReply::NoError || !status.isValid()) {
            // This case is also reached when no HTTP status arrived, even without a network error.
            result.error = QStringLiteral("Téléchargement impossible: %1").arg(networkFailure(reply));
        }
        if (result.error.isEmpty())
            Log::success(kComponent, QStringLiteral("Téléchargé: %1 octets").arg(state->received));
        else
            Log::error(kComponent, QStringLiteral("Téléchargement échoué: %1").arg(result.error));
        // installerPath and partialPath are set here even on failure, so error alone tells the
        // caller whether the download succeeded.
        done(std::move(result));
    });
}

void UpdateService::verifyChecksum(const QString& file, const QString& expected, QObject* context, std::function<void(bool)> done)
{
    // An empty expected digest never matches, so a manifest without a digest blocks the installer.
    if (expected.isEmpty()) {
        Log::warning(kComponent, QStringLiteral("Aucune empreinte SHA-256 publiée: l'installateur ne sera pas lancé"));
        later(context, std::move(done), false);
        return;
    }
    auto job = std::make_shared<ChecksumJob>();
    job->file.setFileName(file);
    // Lowercased to match the lowercase hex that hashSlice produces.
    job->expected = expected.toLower();
    job->done = std::move(done);
    // A QPointer, so hashing stops if the service is destroyed between slices.
    job->service = this;
    if (!job->file.open(QIODevice::ReadOnly)) {
        Log::error(kComponent, QStringLiteral("Lecture impossible de %1: %2").arg(file, job->file.errorString()));
        // done was moved into the job, so it is moved back out for the immediate answer.
        later(context, std::move(job->done), false);
        return;
    }
    // The first slice runs from the event loop, so done is always called after this function
    // returns.
    QTimer::singleShot(0, context, [job, context] { hashSlice(job, context); });
}

// Every running download's reply listens to this signal. With no download running, nothing
// happens.
void UpdateService::cancelDownload() { Q_EMIT cancelRequested(); }

QString UpdateService::acceptDownload(const Download& download)
{
    // An older installer is removed first because QFile::rename does not overwrite an existing
    // file.
    QFile::remove(download.installerPath);
    QFile partial(download.partialPath);
    if (!partial.rename(download.installerPath))
        throw UpdateError(
            QStringLiteral("impossible de nommer l'installateur %1: %2").arg(download.installerPath, partial.errorString()));
    return download.installerPath;
}

UpdateService::Handover UpdateService::installUpdate(const QString& file)
{
    const QFileInfo info(file);
    if (!info.isFile())
        throw UpdateError(QStringLiteral("Installateur introuvable: %1").arg(file));
    // On Linux the file is never executed. Only a name the platform accepts reaches the package
    // opener.
    if (update_platform::current() == UpdatePlatform::Linux) {
        // A package is installed by the system's package installer, never run.
        if (!update_platform::acceptsFileName(UpdatePlatform::Linux, info.fileName()))
            throw UpdateError(packageRefusal(info.fileName()));
        const QString opener = update_platform::packageOpener();
        // If the opener cannot be started, the result is NotOpened rather than an exception.
        if (!QProcess::startDetached(opener, { info.absoluteFilePath() }, info.absolutePath())) {
            Log::warning(kComponent, QStringLiteral("Impossible d'ouvrir le paquet avec %1: %2").arg(opener, file));
            return Handover::NotOpened;
        }
        Log::success(kComponent, QStringLiteral("Paquet ouvert avec %1: %2").arg(opener, file));
        return Handover::Opened;
    }
#ifndef Q_OS_WIN
    // Adds the owner's execute bit and keeps the other permission bits. A failure throws before
    // any launch.
    if (!QFile::setPermissions(file, QFile::permissions(file) | QFileDevice::ExeOwner))
        throw UpdateError(QStringLiteral("impossible de rendre l'installateur exécutable: %1").arg(file));
#endif
    // The installer is started with no arguments, with its own folder as working directory, and is
    // not waited for.
    if (!QProcess::startDetached(info.absoluteFilePath(), {}, info.absolutePath()))
        throw UpdateError(QStringLiteral("impossible de lancer l'installateur: %1").arg(file));
    Log::success(kComponent, QStringLiteral("Installateur lancé: %1").arg(file));
    return Handover::Started;
}

void UpdateService::dispose()
{
    // Repeat calls return here, so the destructor's call after an explicit dispose() does nothing.
    if (m_disposed)
        return;
    m_disposed = true;
    for (const QPointer<QNetworkReply>& reply : std::as_const(m_replies)) {
        if (!reply)
            continue;
        // disconnect() before abort() keeps any finished handler from answering. It also cuts the
        // reply's deleteLater link, hence the explicit deleteLater.
        reply->disconnect();
        reply->abort();
        reply->deleteLater();
    }
    m_replies.clear();
    if (m_network) {
        m_network->deleteLater();
        // Nulled once deletion is scheduled, so a second dispose() cannot schedule it again.
        m_network = nullptr;
    }
}

} // namespace velmora
