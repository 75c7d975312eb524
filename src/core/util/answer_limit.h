#pragma once

#include <QString>

#include <memory>

class QNetworkReply;

namespace velmora {

// Caps what is read of an HTTP answer whose body is read at its end: a declared length above
// maxBytes, or more bytes than that waiting in the reply, aborts the request at once instead of
// reading the body whole. The returned flag is set when it happened (the reply then finishes
// with OperationCanceledError).
std::shared_ptr<bool> limitAnswer(QNetworkReply* reply, qint64 maxBytes);

// "la réponse du serveur dépasse la taille permise (64.0 KB)".
QString answerTooLargeText(qint64 maxBytes);

} // namespace velmora
