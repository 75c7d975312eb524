/*
 * Talks to the update server through one network manager owned by the service. A check fetches and
 * parses the manifest, a download streams the installer into a partial file, and a checksum job
 * hashes that file in slices on the event loop. Then acceptDownload and installUpdate rename and
 * launch it. Every request goes through get(), which records the reply so that dispose() can abort
 * them all without calling back, and dropWith ties each reply to its caller's context.
 * Asynchronous failures come back as French text in the result structs, while the static steps
 * throw UpdateError.
 */
#include "services/update_service.h"

#include "services/update_error.h"
#include "services/update_paths.h"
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
// One mebibyte (1048576 bytes): the size of each hashed slice and the cap on the download's read
// buffer.
constexpr qint64 kSlice = 1 << 20;

// A function-local static holds one time-out shared by every service; a change only affects checks
// started afterwards, since fetchAvailableUpdate reads it when it arms its timer.
int& checkTimeout()
{
    static int ms = 15000;
    return ms;
}

// Calls done(value) from the event loop, so that every operation answers asynchronously.
template <typename T> void later(QObject* context, std::function<void(T)> done, T value)
{
    QTimer::singleShot(0, context, [done = std::move(done), value = std::move(value)] { done(value); });
}

// Builds the message for a reply without a usable HTTP status. A refused connection names host and
// port, an unknown host names the host, and NoError (no status but no failure either) names the
// whole URL; any other error uses the reply's own text.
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
    QObject::connect(context, &QObject::destroyed, reply, [reply] {
        reply->disconnect();
        reply->abort();
        reply->deleteLater();
    });
}

// Shared by the download's readyRead and finished handlers: the open partial file, the byte count
// used for progress and the log, and the first write failure, which finished reports ahead of any
// network error.
struct DownloadState {
    QFile file;
    qint64 received = 0;
    QString failure;
};

// One SHA-256 computation spread over event-loop turns. Each queued lambda holds the shared
// pointer, so the file and hash stay alive between slices. The service is a QPointer, so a
// destroyed service is seen as null.
struct ChecksumJob {
    QFile file;
    QCryptographicHash hash { QCryptographicHash::Sha256 };
    QString expected;
    std::function<void(bool)> done;
    QPointer<UpdateService> service;
};

void hashSlice(const std::shared_ptr<ChecksumJob>& job, QObject* context)
{
    // A disposed or destroyed service ends the job silently: done is never called.
    if (!job->service || job->service->isDisposed())
        return;
    const QByteArray slice = job->file.read(kSlice);
    // An empty read with an error means the file failed; an empty read without one is the end of
    // the file.
    if (slice.isEmpty() && job->file.error() != QFileDevice::NoError) {
        Log::error(kComponent, QStringLiteral("Lecture impossible de %1: %2").arg(job->file.fileName(), job->file.errorString()));
        job->done(false);
        return;
    }
    job->hash.addData(slice);
    // The next slice is queued instead of looping, so the event loop runs between slices. For
    // example, a 3 MiB file takes three turns, and the third one reaches the end and compares.
    if (!job->file.atEnd() && !slice.isEmpty()) {
        QTimer::singleShot(0, context, [job, context] { hashSlice(job, context); });
        return;
    }
    // The result is compared as lowercase hex with expected, which verifyChecksum lowercased, so
    // the match ignores case.
    job->done(QString::fromLatin1(job->hash.result().toHex()) == job->expected);
}
} // namespace

UpdateService::UpdateService(QObject* parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
{
}

// Aborts every reply still running without calling back, exactly as an explicit dispose would.
UpdateService::~UpdateService() { dispose(); }

QUrl UpdateService::manifestUrl()
{
    QString base = Settings::serverBaseUrl();
    // Trailing slashes are stripped so the base joins the manifest path with exactly one slash,
    // even when the setting ends in several.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return QUrl(base + QStringLiteral("/updates/windows/velmora-manifest.json"));
}

qint64 UpdateService::installedBuild()
{
    bool ok = false;
    const qint64 build = AppInfo::buildNumber().toLongLong(&ok);
    // A build text that does not parse counts as 0, so any published build above 0 is offered.
    return ok ? build : 0;
}

int UpdateService::checkTimeoutMs() { return checkTimeout(); }
void UpdateService::setCheckTimeoutMs(int ms) { checkTimeout() = ms; }

QNetworkReply* UpdateService::get(const QUrl& url)
{
    // After dispose the manager is gone; callers turn the null reply into the closed-service
    // error.
    if (m_disposed)
        return nullptr;
    QNetworkReply* reply = m_network->get(QNetworkRequest(url));
    // deleteLater is deferred, so the other finished handlers still run on a live reply. Entries
    // of deleted replies become null in the QPointer list and are pruned on the next get.
    connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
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
        // Even this immediate failure goes through later, so done is never called before
        // fetchAvailableUpdate returns.
        later(context, std::move(done), Check { std::nullopt, kClosed });
        return;
    }
    dropWith(context, reply);
    // A time-out counts as an answer with status 408 and no body.
    auto timedOut = std::make_shared<bool>(false);
    // The timer is a child of the reply, so it is deleted with it and cannot fire for a reply that
    // is gone.
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, reply, [reply, timedOut] {
        *timedOut = true;
        // Aborting makes the reply emit finished; the flag tells that handler to report 408
        // instead of the abort's error.
        reply->abort();
    });
    timer->start(checkTimeoutMs());

    connect(reply, &QNetworkReply::finished, context, [reply, timedOut, done = std::move(done)] {
        Check check;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // There are three outcomes. No status and no time-out is a network failure and sets error.
        // Any status other than 200, a time-out's 408 included, is logged as no update, with no
        // error. A 200 is parsed.
        const int code = *timedOut ? 408 : status.toInt();
        if (!*timedOut && !status.isValid()) {
            check.error = networkFailure(reply);
            Log::error(kComponent, QStringLiteral("Vérification impossible: %1").arg(check.error));
        } else if (code != 200) {
            Log::write(Log::Marker::Nothing, kComponent, QStringLiteral("Pas de manifeste lisible (code %1)").arg(code));
        } else {
            try {
                const QJsonDocument doc = QJsonDocument::fromJson(reply->readAll());
                if (!doc.isObject())
                    throw UpdateError(QStringLiteral("manifeste de mise à jour illisible: un objet JSON est attendu"));
                const UpdateInfo info = UpdateInfo::fromJson(doc.object());
                const qint64 installed = installedBuild();
                // Only a strictly higher published build is an update: installed 120 against
                // published 120 gives none.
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
                // Any UpdateError raised while reading the manifest becomes the check's error
                // instead of escaping the slot.
                check.error = e.message();
                Log::error(kComponent, e.message());
            }
        }
        done(std::move(check));
    });
}

void UpdateService::downloadUpdate(
    const UpdateInfo& info, Progress onProgress, QObject* context, std::function<void(Download)> done)
{
    Download result;
    try {
        // The network layer also reads local files and resources; only an HTTP answer is a download.
        const QString scheme = info.downloadUrl.scheme().toLower();
        if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
            throw UpdateError(QStringLiteral("Téléchargement impossible: adresse non HTTP %1").arg(info.downloadUrl.toString()));
        // installerPath refuses names that are not one plain file name; its UpdateError takes the
        // same route as the scheme refusal.
        result.installerPath = update_paths::installerPath(info.downloadUrl);
    } catch (const UpdateError& e) {
        Log::error(kComponent, e.message());
        result.error = e.message();
        later(context, std::move(done), std::move(result));
        return;
    }
    result.partialPath = update_paths::partialPath(result.installerPath);

    // Both reply handlers capture this state, so it outlives the call until the reply's
    // connections are gone.
    auto state = std::make_shared<DownloadState>();
    state->file.setFileName(result.partialPath);
    // Unbuffered: each chunk is on disk as soon as it has arrived.
    QFile::remove(result.partialPath);
    // The removal plus Truncate make the partial file start empty even when an earlier attempt
    // left one. Opening it before the request means an unwritable folder fails without any network
    // traffic.
    if (!state->file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        result.error = QStringLiteral("écriture impossible de %1: %2").arg(result.partialPath, state->file.errorString());
        later(context, std::move(done), std::move(result));
        return;
    }
    QNetworkReply* reply = get(info.downloadUrl);
    if (!reply) {
        result.error = kClosed;
        later(context, std::move(done), std::move(result));
        return;
    }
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
        // A short write records the failure and aborts; finished then reports that failure rather
        // than the abort's network error.
        if (state->file.write(chunk) != chunk.size()) {
            state->failure
                = QStringLiteral("écriture impossible de %1: %2").arg(state->file.fileName(), state->file.errorString());
            reply->abort();
            return;
        }
        state->received += chunk.size();
        // Progress is only reported when Content-Length is known: 512 KiB received of 2 MiB gives
        // 0.25.
        const qint64 total = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (total > 0 && onProgress)
            onProgress(double(state->received) / double(total));
    });

    // mutable lets the handler move its copy of result into done.
    connect(reply, &QNetworkReply::finished, context, [reply, state, result, done = std::move(done)]() mutable {
        // Flushing only when no write has failed keeps the first failure. Errors are then ranked:
        // write failure, then a status other than 200, then a network error or missing status.
        if (state->failure.isEmpty() && !state->file.flush())
            state->failure
                = QStringLiteral("écriture impossible de %1: %2").arg(state->file.fileName(), state->file.errorString());
        state->file.close();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!state->failure.isEmpty())
            result.error = state->failure;
        else if (status.isValid() && status.toInt() != 200)
            result.error = QStringLiteral("Téléchargement impossible (code %1)").arg(status.toInt());
        else if (reply->error() != QNetworkReply::NoError || !status.isValid())
            result.error = QStringLiteral("Téléchargement impossible: %1").arg(networkFailure(reply));
        if (result.error.isEmpty())
            Log::success(kComponent, QStringLiteral("Téléchargé: %1 octets").arg(state->received));
        else
            Log::error(kComponent, QStringLiteral("Téléchargement échoué: %1").arg(result.error));
        done(std::move(result));
    });
}

void UpdateService::verifyChecksum(const QString& file, const QString& expected, QObject* context, std::function<void(bool)> done)
{
    // An empty digest fails without opening the file, so a download whose digest was not published
    // never passes.
    if (expected.isEmpty()) {
        Log::warning(kComponent, QStringLiteral("Aucune empreinte SHA-256 publiée: l'installateur ne sera pas lancé"));
        later(context, std::move(done), false);
        return;
    }
    auto job = std::make_shared<ChecksumJob>();
    job->file.setFileName(file);
    job->expected = expected.toLower();
    job->done = std::move(done);
    // As a QPointer, a destroyed service reads as null in hashSlice, which then stops.
    job->service = this;
    if (!job->file.open(QIODevice::ReadOnly)) {
        Log::error(kComponent, QStringLiteral("Lecture impossible de %1: %2").arg(file, job->file.errorString()));
        later(context, std::move(job->done), false);
        return;
    }
    QTimer::singleShot(0, context, [job, context] { hashSlice(job, context); });
}

QString UpdateService::acceptDownload(const Download& download)
{
    // The older installer is removed first because QFile::rename does not overwrite an existing
    // target; if the rename still fails, the older file is already gone.
    QFile::remove(download.installerPath);
    QFile partial(download.partialPath);
    if (!partial.rename(download.installerPath))
        throw UpdateError(
            QStringLiteral("impossible de nommer l'installateur %1: %2").arg(download.installerPath, partial.errorString()));
    return download.installerPath;
}

void UpdateService::installUpdate(const QString& file)
{
    const QFileInfo info(file);
    if (!info.isFile())
        throw UpdateError(QStringLiteral("Installateur introuvable: %1").arg(file));
#ifndef Q_OS_WIN
    // The owner's execute bit is added to the existing permissions; the other bits are kept.
    if (!QFile::setPermissions(file, QFile::permissions(file) | QFileDevice::ExeOwner))
        throw UpdateError(QStringLiteral("impossible de rendre l'installateur exécutable: %1").arg(file));
#endif
    // The process is started detached, with the installer's folder as its working directory, so it
    // does not depend on this process staying alive.
    if (!QProcess::startDetached(info.absoluteFilePath(), {}, info.absolutePath()))
        throw UpdateError(QStringLiteral("impossible de lancer l'installateur: %1").arg(file));
    Log::success(kComponent, QStringLiteral("Installateur lancé: %1").arg(file));
}

void UpdateService::dispose()
{
    // Repeated calls do nothing, so the destructor's call after an explicit dispose is harmless.
    if (m_disposed)
        return;
    m_disposed = true;
    for (const QPointer<QNetworkReply>& reply : std::as_const(m_replies)) {
        if (!reply)
            continue;
        // Disconnecting before the abort keeps the resulting finished signal from reaching any
        // done handler; the self-deletion link is cut too, hence the explicit deleteLater.
        reply->disconnect();
        reply->abort();
        reply->deleteLater();
    }
    m_replies.clear();
    if (m_network) {
        m_network->deleteLater();
        // Cleared so the destructor's second pass and get() never touch the manager again.
        m_network = nullptr;
    }
}

} // namespace velmora
