/*
 * Carries out the backup server's operations (login, logout, creating, listing, statistics,
 * deleting and fetching backups) and applies a fetched backup to the local database. Every network
 * call goes through send, which builds the request from BackupConfig, caps the answer size and
 * passes an HttpAnswer to a callback tied to a context object. Failures found before any request
 * are delivered through answerLater, so no callback runs synchronously. Reading tables and writing
 * a restore run through runInBackground, on a connection opened from the database path, and report
 * their progress as BackupProgress steps.
 */
#include "backups/backup_service.h"

#include "backups/backup_config.h"
#include "backups/backup_extractor.h"
#include "backups/backup_restorer.h"
#include "database/database_error.h"
#include "database/database_service.h"
#include "database/scoped_connection.h"
#include "util/answer_limit.h"
#include "util/background_job.h"
#include "util/clock.h"
#include "util/json_writer.h"
#include "util/log.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTimer>

namespace velmora {

namespace {

// Filled by initialize and read by deviceId and appVersion. Both stay empty until initialize has
// run.
struct State {
    QString deviceId;
    QString appVersion;
};

State& state()
{
    static State s;
    return s;
}

// What came back from the server: an HTTP status with its body, or a failure text when no
// answer arrived (unreachable server, time-out).
struct HttpAnswer {
    int status = 0;
    QByteArray body;
    QString failure;
    QByteArray retryAfter; // the Retry-After header, when sent
};

QNetworkAccessManager* manager()
{
    // The manager is parented to the application object. The QPointer notices when that parent has
    // deleted it and builds a new one on the next call.
    static QPointer<QNetworkAccessManager> nam;
    if (!nam)
        nam = new QNetworkAccessManager(QCoreApplication::instance());
    return nam;
}

QString networkFailure(QNetworkReply* reply)
{
    // Both a cancelled and a timed-out reply are reported as a server that did not answer in time.
    switch (reply->error()) {
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::TimeoutError:
        return QStringLiteral("le serveur ne répond pas (délai dépassé)");
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("connexion refusée par le serveur %1").arg(reply->url().authority());
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("serveur introuvable: %1").arg(reply->url().host());
    default:
        return reply->errorString();
    }
}

// Sends one request; an answer longer than maxBytes is refused as soon as it shows.
void send(const QByteArray& verb, const QString& path, const QByteArray* body, QObject* context,
    std::function<void(HttpAnswer)> done, BackupService::Progress progress = {}, qint64 maxBytes = BackupConfig::kAnswerLimit)
{
    // Every request carries the default headers, including Authorization while a token is held,
    // and the inactivity time-out from BackupConfig.
    QNetworkRequest request(BackupConfig::endpoint(path));
    for (const auto& [name, value] : BackupConfig::getDefaultHeaders())
        request.setRawHeader(name, value);
    request.setTransferTimeout(BackupConfig::requestTimeoutMs());
    QNetworkReply* reply
        = body ? manager()->sendCustomRequest(request, verb, *body) : manager()->sendCustomRequest(request, verb);
    // Aborting emits finished() at once: the answer must not reach an object that is going away.
    QObject::connect(context, &QObject::destroyed, reply, [reply, context] {
        // Disconnecting first keeps the finished() that abort emits from calling done on the dying
        // context.
        QObject::disconnect(reply, nullptr, context, nullptr);
        reply->abort();
    });
    if (progress) {
        QObject::connect(reply, &QNetworkReply::uploadProgress, context, [progress](qint64 sent, qint64 total) {
            // Upload progress is reported only while the total is known and above zero.
            if (total > 0)
                progress({ BackupProgress::Step::Sending, sent, total });
        });
        QObject::connect(reply, &QNetworkReply::downloadProgress, context, [progress](qint64 received, qint64 total) {
            // A total of -1, which Qt reports for an unknown length, is clamped to 0.
            progress({ BackupProgress::Step::Downloading, received, std::max<qint64>(total, 0) });
        });
    }
    // The shared flag is read when the reply finishes. Once it is set, the answer becomes a
    // failure text that names maxBytes, whatever the status.
    const std::shared_ptr<bool> tooLarge = limitAnswer(reply, maxBytes);
    QObject::connect(reply, &QNetworkReply::finished, context, [reply, tooLarge, maxBytes, done = std::move(done)] {
        HttpAnswer answer;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (*tooLarge) {
            answer.failure = answerTooLargeText(maxBytes);
        } else if (status.isValid()) {
            answer.status = status.toInt();
            answer.body = reply->readAll();
            answer.retryAfter = reply->rawHeader("Retry-After");
        } else {
            answer.failure = networkFailure(reply);
        }
        done(std::move(answer));
    });
    // This is connected to the reply itself, so the reply is freed even after context is gone and
    // its handler has been disconnected.
    QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
}

// Calls done(result) from the event loop, so that every operation answers asynchronously.
template <typename T> void answerLater(QObject* context, std::function<void(T)> done, T result)
{
    // The call is queued through context, so done is dropped if context is destroyed first.
    QTimer::singleShot(0, context, [done = std::move(done), result = std::move(result)] { done(result); });
}

// The decoded body; throws BackupFormatError when it is not JSON.
QJsonDocument decode(const QByteArray& body)
{
    QJsonParseError error {};
    QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        throw BackupFormatError(
            QStringLiteral("réponse illisible du serveur (%1, position %2)").arg(error.errorString()).arg(error.offset));
    return doc;
}

QJsonValue decodedValue(const QByteArray& body)
{
    // A blank body decodes as JSON null instead of failing, so a 201 with no body still counts as
    // success.
    if (body.trimmed().isEmpty())
        return QJsonValue(QJsonValue::Null);
    const QJsonDocument doc = decode(body);
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

// A read request's answer (status 200) decoded by parse; nothing when there is no answer,
// another status or a body of another shape, logged as failureText with the reason.
template <typename T, typename Parse>
std::optional<T> readAnswer(const HttpAnswer& answer, const QString& failureText, Parse parse)
{
    // A transport failure takes precedence over the status, and any status other than 200 fails,
    // e.g. a 204 is logged as "statut 204". A BackupFormatError thrown by parse becomes the
    // reason.
    QString reason = answer.failure;
    if (reason.isEmpty() && answer.status != 200)
        reason = QStringLiteral("statut %1").arg(answer.status);
    if (reason.isEmpty()) {
        try {
            return parse(decode(answer.body));
        } catch (const BackupFormatError& e) {
            reason = e.message();
        }
    }
    Log::raw(failureText.arg(reason));
    return std::nullopt;
}

// A session token that can travel in a header: visible ASCII only.
bool usableToken(const QString& token)
{
    // Between 1 and 1024 printable ASCII characters, 0x21 to 0x7E with no space or control
    // character, anchored at both ends, so the token can go into a header as it is.
    static const QRegularExpression pattern(QStringLiteral("\\A[\\x21-\\x7E]{1,1024}\\z"));
    return pattern.match(token).hasMatch();
}

// The path of an action on one backup; the id is percent-encoded so that it stays one path
// segment. Empty for ids that cannot be one ("", ".", "..").
QString pathWithId(const QString& id, const char* action)
{
    // "." and ".." would pass through percent-encoding unchanged and be read as path steps, which
    // would send the request to another path.
    if (id.isEmpty() || id == QLatin1String(".") || id == QLatin1String(".."))
        return {};
    // Percent-encoding also escapes "/", e.g. "a/b" becomes "a%2Fb", so the id stays one segment.
    const QByteArray encoded = QUrl::toPercentEncoding(id);
    return QStringLiteral("/backups/%1/%2/").arg(QString::fromLatin1(encoded), QLatin1String(action));
}

const QString kInvalidId = QStringLiteral("Erreur: identifiant de backup invalide");

// The "message" of a JSON error answer, as plain text of bounded length; empty when none.
QString serverReason(const QByteArray& body)
{
    // A body that is not a JSON object, or whose message is not a string, gives an empty text.
    const QJsonValue message = QJsonDocument::fromJson(body).object().value(QLatin1String("message"));
    QString text = message.toString().simplified().left(300);
    // simplified has already turned runs of whitespace, line breaks included, into single spaces.
    // The remaining control and format characters are removed so that the text stays on one
    // visible line.
    text.removeIf([](QChar c) { return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format; });
    return text;
}

// Seconds to wait from a Retry-After header: a number of seconds or an HTTP date.
std::optional<qint64> retryAfterSeconds(const QByteArray& header)
{
    bool ok = false;
    const qint64 seconds = header.trimmed().toLongLong(&ok);
    // A plain number such as "120" gives 120 seconds. A negative number gives nothing instead of
    // being tried as a date.
    if (ok)
        return seconds >= 0 ? std::optional<qint64>(seconds) : std::nullopt;
    const QDateTime when = QDateTime::fromString(QString::fromLatin1(header.trimmed()), Qt::RFC2822Date);
    if (!when.isValid())
        return std::nullopt;
    // The wait is rounded up to whole seconds and never goes below zero, e.g. a date 1.2 s ahead
    // gives 2, and a past date gives 0.
    return std::max<qint64>(0, (when.toMSecsSinceEpoch() - Clock::now().toMSecsSinceEpoch() + 999) / 1000);
}

// What to tell the user about a login that gave no session.
QString loginRefusal(const HttpAnswer& answer)
{
    if (!answer.failure.isEmpty())
        return QStringLiteral("Erreur de connexion: %1").arg(answer.failure);
    // Without a readable Retry-After, the message gives no delay.
    if (answer.status == 429) {
        if (const std::optional<qint64> seconds = retryAfterSeconds(answer.retryAfter))
            return QStringLiteral("Trop de tentatives. Réessayez dans %1 s.").arg(*seconds);
        return QStringLiteral("Trop de tentatives. Réessayez plus tard.");
    }
    // A 200 reaches this point when the body lacked "success": true, so it is shown as wrong
    // credentials, like 401 and 403.
    if (answer.status == 200 || answer.status == 401 || answer.status == 403)
        return QStringLiteral("Nom d'utilisateur ou mot de passe incorrect");
    const QString reason = serverReason(answer.body);
    return QStringLiteral("Erreur de connexion: %1")
        .arg(reason.isEmpty() ? QStringLiteral("statut %1").arg(answer.status) : reason);
}

std::optional<QString> databasePath(QString* failure)
{
    try {
        // The open database's file name becomes the path from which the background jobs open their
        // own connections. On failure the error text goes to *failure.
        return DatabaseService().database().databaseName();
    } catch (const DatabaseError& e) {
        *failure = e.message();
        return std::nullopt;
    }
}

struct Extraction {
    QByteArray body;
    QString failure;
};

} // namespace

QString BackupProgress::text() const
{
    switch (step) {
    case Step::Reading:
        return QStringLiteral("Lecture des données...");
    case Step::Sending:
        return QStringLiteral("Envoi au serveur...");
    case Step::Downloading:
        return QStringLiteral("Téléchargement du backup...");
    case Step::Decoding:
        return QStringLiteral("Lecture du backup...");
    case Step::Restoring:
        return QStringLiteral("Restauration des données...");
    }
    return {};
}

void BackupService::initialize()
{
    state().deviceId = QString::fromLatin1(QSysInfo::machineUniqueId());
    state().appVersion = QStringLiteral(VELMORA_VERSION);
}

QString BackupService::deviceId() { return state().deviceId; }

QString BackupService::appVersion() { return state().appVersion; }

void BackupService::authenticateUser(
    const QString& username, const QString& password, QObject* context, std::function<void(std::optional<QJsonObject>)> done)
{
    // Keeps only the session object: nothing for any refusal, and the login reply when a token was
    // stored.
    login(username, password, context, [done = std::move(done)](const BackupLogin& outcome) { done(outcome.session); });
}

void BackupService::login(
    const QString& username, const QString& password, QObject* context, std::function<void(BackupLogin)> done)
{
    QByteArray body;
    // JsonWriter escapes the credentials as JSON strings, whatever characters they contain.
    JsonWriter w(&body);
    w.beginObject();
    w.key("username");
    w.string(username);
    w.key("password");
    w.string(password);
    w.endObject();
    send("POST", QStringLiteral("/auth/login/"), &body, context, [done = std::move(done)](const HttpAnswer& answer) {
        BackupLogin outcome;
        if (!answer.failure.isEmpty()) {
            Log::raw(QStringLiteral("Erreur d'authentification: %1").arg(answer.failure));
            outcome.refusal = loginRefusal(answer);
            done(outcome);
            return;
        }
        if (answer.status != 200) {
            Log::raw(QStringLiteral("Connexion au serveur de sauvegarde refusée (statut %1)").arg(answer.status));
            outcome.refusal = loginRefusal(answer);
            done(outcome);
            return;
        }
        try {
            const QJsonDocument doc = decode(answer.body);
            const QJsonObject reply = doc.object();
            // "success" must be exactly JSON true. A string "true" or the number 1 counts as a
            // refusal.
            if (!doc.isObject() || reply.value(QLatin1String("success")) != QJsonValue(true)) {
                outcome.refusal = loginRefusal(answer);
                done(outcome);
                return;
            }
            const QJsonValue token = reply.value(QLatin1String("token"));
            // A success without a usable token is reported as a format error. setToken is then not
            // called, so any token held before stays.
            if (!token.isString() || !usableToken(token.toString()))
                throw BackupFormatError(QStringLiteral("jeton de session absent ou invalide"));
            BackupConfig::setToken(token.toString());
            outcome.session = reply;
            done(outcome);
        } catch (const BackupFormatError& e) {
            Log::raw(QStringLiteral("Erreur d'authentification: %1").arg(e.message()));
            outcome.refusal = QStringLiteral("Erreur de connexion: %1").arg(e.message());
            done(outcome);
        }
    });
}

void BackupService::logoutUser(QObject* context, std::function<void(bool)> done)
{
    send("POST", QStringLiteral("/auth/logout/"), nullptr, context, [done = std::move(done)](const HttpAnswer& answer) {
        if (!answer.failure.isEmpty()) {
            Log::raw(QStringLiteral("Erreur de déconnexion: %1").arg(answer.failure));
            done(false);
            return;
        }
        if (answer.status != 200) {
            done(false);
            return;
        }
        // The token is cleared only when the server confirms with 200. A failed logout leaves the
        // session set.
        BackupConfig::clearToken();
        done(true);
    });
}

void BackupService::createBackup(const QString& name, const std::optional<QString>& description, QObject* context,
    std::function<void(BackupResult)> done, Progress progress)
{
    // Device id and version are read again, so the request carries current values.
    initialize();
    QString failure;
    const std::optional<QString> path = databasePath(&failure);
    if (!path) {
        answerLater(context, std::move(done), BackupResult { false, {}, QStringLiteral("Erreur: %1").arg(failure), {}, {} });
        return;
    }
    BackupCreateRequest request;
    request.nom = name;
    request.description = description;
    request.deviceId = deviceId();
    request.versionApp = appVersion();

    // Runs in the background on a connection of its own. The mutable copy of request receives the
    // extracted tables and is serialized there, so the upload gets a finished body.
    std::function<Extraction(JobProgress&)> work = [path = *path, request](JobProgress& job) mutable {
        ScopedConnection connection(path, true);
        if (!connection.isOpen())
            return Extraction { {}, connection.errorText() };
        request.backupData = BackupExtractor::extractAllData(connection.database(), &job);
        return Extraction { request.toJson(), {} };
    };
    // Holds context weakly for the upload that starts only after the extraction ends.
    QPointer<QObject> guard(context);
    std::function<void(Extraction)> then = [guard, done, progress](Extraction extraction) {
        if (!extraction.failure.isEmpty()) {
            done(BackupResult { false, {}, QStringLiteral("Erreur: %1").arg(extraction.failure), {}, {} });
            return;
        }
        send(
            "POST", QStringLiteral("/backups/create/"), &extraction.body, guard,
            [done](const HttpAnswer& answer) {
                BackupResult result;
                if (!answer.failure.isEmpty()) {
                    result.message = QStringLiteral("Erreur: %1").arg(answer.failure);
                } else if (answer.status == 507 && !serverReason(answer.body).isEmpty()) {
                    // No room on the server: its reason (quota, full disk) says what to do.
                    result.message
                        = QStringLiteral("Erreur lors de la création du backup: 507 (%1)").arg(serverReason(answer.body));
                } else if (answer.status != 201) {
                    result.message = QStringLiteral("Erreur lors de la création du backup: %1").arg(answer.status);
                } else {
                    try {
                        // The server's JSON answer is handed back as it is.
                        result.data = decodedValue(answer.body);
                        result.success = true;
                    } catch (const BackupFormatError& e) {
                        result.message = QStringLiteral("Erreur: %1").arg(e.message());
                    }
                }
                done(result);
            },
            progress);
    };
    std::function<void(int, qint64, qint64)> report;
    if (progress)
        report = [progress](int, qint64 read, qint64 total) { progress({ BackupProgress::Step::Reading, read, total }); };
    runInBackground(context, std::move(work), std::move(then), std::move(report));
}

void BackupService::getBackups(QObject* context, std::function<void(std::optional<QList<Backup>>)> done)
{
    initialize();
    send(
        "GET", QStringLiteral("/backups/list/"), nullptr, context,
        [done = std::move(done)](const HttpAnswer& answer) {
            done(readAnswer<QList<Backup>>(
                answer, QStringLiteral("Erreur lors de la récupération des backups: %1"), [](const QJsonDocument& doc) {
                    if (!doc.isArray())
                        throw BackupFormatError(QStringLiteral("la réponse n'est pas une liste"));
                    QList<Backup> backups;
                    for (const QJsonValue& item : doc.array()) {
                        if (!item.isObject())
                            throw BackupFormatError(QStringLiteral("un élément de la liste n'est pas un objet"));
                        backups << Backup::fromJson(item.toObject());
                    }
                    return backups;
                }));
        },
        {}, BackupConfig::kListLimit);
}

void BackupService::getBackupStats(QObject* context, std::function<void(std::optional<BackupStats>)> done)
{
    initialize();
    send("GET", QStringLiteral("/backups/stats/"), nullptr, context, [done = std::move(done)](const HttpAnswer& answer) {
        done(readAnswer<BackupStats>(
            answer, QStringLiteral("Erreur lors de la récupération des statistiques: %1"), [](const QJsonDocument& doc) {
                if (!doc.isObject())
                    throw BackupFormatError(QStringLiteral("la réponse n'est pas un objet"));
                return BackupStats::fromJson(doc.object());
            }));
    });
}

void BackupService::deleteBackup(const QString& id, QObject* context, std::function<void(BackupResult)> done)
{
    const QString path = pathWithId(id, "delete");
    if (path.isEmpty()) {
        // No request is sent for an invalid id. kInvalidId goes in the error field, still
        // delivered asynchronously.
        answerLater(context, std::move(done), BackupResult { false, {}, {}, kInvalidId, {} });
        return;
    }
    send("DELETE", path, nullptr, context, [done = std::move(done)](const HttpAnswer& answer) {
        BackupResult result;
        if (!answer.failure.isEmpty()) {
            result.error = QStringLiteral("Erreur: %1").arg(answer.failure);
        } else if (answer.status != 200) {
            result.error = QStringLiteral("Erreur lors de la suppression du backup: %1").arg(answer.status);
        } else {
            try {
                result.data = decodedValue(answer.body);
                result.success = true;
            } catch (const BackupFormatError& e) {
                result.error = QStringLiteral("Erreur: %1").arg(e.message());
            }
        }
        done(result);
    });
}

void BackupService::restoreBackup(const QString& id, QObject* context, std::function<void(BackupResult)> done, Progress progress)
{
    const QString path = pathWithId(id, "restore");
    if (path.isEmpty()) {
        answerLater(context, std::move(done), BackupResult { false, {}, {}, kInvalidId, {} });
        return;
    }
    QPointer<QObject> guard(context);
    send(
        "GET", path, nullptr, context,
        [guard, done, progress](const HttpAnswer& answer) {
            // A transport failure shows its own text. Otherwise any status other than 200 shows
            // the status number.
            if (!answer.failure.isEmpty() || answer.status != 200) {
                BackupResult result;
                result.error = answer.failure.isEmpty()
                    ? QStringLiteral("Erreur lors de la restauration du backup: %1").arg(answer.status)
                    : QStringLiteral("Erreur: %1").arg(answer.failure);
                done(result);
                return;
            }
            if (progress)
                progress({ BackupProgress::Step::Decoding, 0, 0 });
            const QByteArray body = answer.body;
            // The body can be as large as restoreLimit, so it is parsed in the background instead
            // of on the event loop.
            std::function<BackupResult(JobProgress&)> work = [body](JobProgress&) {
                BackupResult result;
                try {
                    const QJsonDocument doc = decode(body);
                    if (!doc.isObject())
                        throw BackupFormatError(QStringLiteral("la réponse n'est pas un objet"));
                    result.data = doc.object();
                    result.success = true;
                } catch (const BackupFormatError& e) {
                    result.error = QStringLiteral("Erreur: %1").arg(e.message());
                }
                return result;
            };
            // When context went away during the download, nothing is decoded and done is never
            // called.
            if (guard)
                runInBackground(guard.data(), std::move(work), std::function<void(BackupResult)>(done));
        },
        progress, BackupConfig::restoreLimit());
}

void BackupService::applyBackupData(
    const QJsonObject& data, QObject* context, std::function<void(BackupResult)> done, Progress progress)
{
    QString failure;
    const std::optional<QString> path = databasePath(&failure);
    if (!path) {
        BackupResult result;
        result.error = QStringLiteral("Erreur lors de la restauration: %1").arg(failure);
        answerLater(context, std::move(done), result);
        return;
    }
    // The copy's name is chosen now, beside the database file. BackupRestorer::apply copies the
    // file only once it holds the write lock, and removes the copy if the restore fails.
    const QString copyPath = BackupRestorer::safetyCopyPath(*path, Clock::now());
    std::function<BackupResult(JobProgress&)> work = [path = *path, copyPath, data](JobProgress& job) {
        BackupResult result;
        ScopedConnection connection(path, false);
        if (!connection.isOpen()) {
            result.error = QStringLiteral("Erreur lors de la restauration: %1").arg(connection.errorText());
            return result;
        }
        // apply checks the whole body before clearing anything, and rolls everything back on any
        // failure, so result.error then leaves the local data as it was.
        const BackupRestorer::Outcome outcome = BackupRestorer::apply(connection.database(), data, copyPath, &job);
        if (outcome.success) {
            result.success = true;
            result.message = QStringLiteral("Backup restauré avec succès");
            result.safetyCopy = outcome.safetyCopy;
        } else {
            result.error = QStringLiteral("Erreur lors de la restauration: %1").arg(outcome.error);
        }
        return result;
    };
    std::function<void(int, qint64, qint64)> report;
    if (progress)
        report = [progress](int, qint64 written, qint64 total) { progress({ BackupProgress::Step::Restoring, written, total }); };
    runInBackground(context, std::move(work), std::move(done), std::move(report));
}

QString BackupService::generateBackupName()
{
    // Local time to the minute, so two names generated within the same minute are equal.
    return Clock::now().toLocalTime().toString(QStringLiteral("'Backup_'yyyyMMdd'_'HHmm"));
}

QString BackupService::formatFileSize(qint64 bytes)
{
    // Binary units: 1536 gives "1.5 KB", 1048576 gives "1.0 MB", and 1073741824 gives "1.0 GB".
    // The GB test comes before the MB fallback.
    if (bytes < 1024)
        return QStringLiteral("%1 B").arg(bytes);
    if (bytes < 1048576)
        return QStringLiteral("%1 KB").arg(QString::number(double(bytes) / 1024.0, 'f', 1));
    if (bytes >= 1073741824)
        return QStringLiteral("%1 GB").arg(QString::number(double(bytes) / 1073741824.0, 'f', 1));
    return QStringLiteral("%1 MB").arg(QString::number(double(bytes) / 1048576.0, 'f', 1));
}

} // namespace velmora
