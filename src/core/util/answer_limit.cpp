#include "util/answer_limit.h"

#include <QNetworkReply>

namespace velmora {

namespace {
QString sizeText(qint64 bytes)
{
    if (bytes < 1048576)
        return QStringLiteral("%1 KB").arg(QString::number(double(bytes) / 1024.0, 'f', 1));
    return QStringLiteral("%1 MB").arg(QString::number(double(bytes) / 1048576.0, 'f', 1));
}
} // namespace

std::shared_ptr<bool> limitAnswer(QNetworkReply* reply, qint64 maxBytes)
{
    auto exceeded = std::make_shared<bool>(false);
    const auto stop = [reply, exceeded] {
        if (*exceeded)
            return;
        *exceeded = true;
        reply->abort();
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, maxBytes, stop] {
        bool ok = false;
        const qint64 declared = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
        if (ok && declared > maxBytes)
            stop();
    });
    // What has arrived waits in the reply until it is read at the end: its size is what was
    // received (progress signals are spaced out, so they may come too late).
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, maxBytes, stop] {
        if (reply->bytesAvailable() > maxBytes)
            stop();
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [maxBytes, stop](qint64 received, qint64 total) {
        if (received > maxBytes || total > maxBytes)
            stop();
    });
    return exceeded;
}

QString answerTooLargeText(qint64 maxBytes)
{
    return QStringLiteral("la réponse du serveur dépasse la taille permise (%1)").arg(sizeText(maxBytes));
}

} // namespace velmora
