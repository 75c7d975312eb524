#include "updates/update_info.h"

#include "updates/update_error.h"
#include "util/format.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

namespace velmora {

namespace {
// Any JSON value written as text: texts as they are, numbers as JSON writes them, objects
// and arrays as compact JSON.
QString asText(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        // A real with a fraction keeps it ("6.5"), so it is no build number.
        const QVariant v = value.toVariant();
        return v.typeId() == QMetaType::Double ? format::shortestReal(v.toDouble()) : QString::number(v.toLongLong());
    }
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    default:
        return {};
    }
}

// A text key: its text, or nothing when missing or null; another type is an error.
std::optional<QString> optionalText(const QJsonObject& json, const QString& key)
{
    const QJsonValue value = json.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString())
        throw UpdateError(QStringLiteral("manifeste de mise à jour invalide: « %1 » n'est pas un texte").arg(key));
    return value.toString();
}
} // namespace

UpdateInfo UpdateInfo::fromJson(const QJsonObject& json)
{
    UpdateInfo info;
    const QJsonValue version = json.value(QStringLiteral("version"));
    if (!version.isUndefined() && !version.isNull())
        info.version = asText(version);

    bool ok = false;
    const qint64 build = asText(json.value(QStringLiteral("build"))).toLongLong(&ok);
    info.build = ok ? build : 0;

    const std::optional<QString> url = optionalText(json, QStringLiteral("download_url"));
    if (!url)
        throw UpdateError(QStringLiteral("manifeste de mise à jour invalide: « download_url » manquant"));
    info.downloadUrl = QUrl(*url);
    if (url->isEmpty() || !info.downloadUrl.isValid())
        throw UpdateError(QStringLiteral("manifeste de mise à jour invalide: adresse de téléchargement illisible"));

    if (const std::optional<QString> changelog = optionalText(json, QStringLiteral("changelog_url"))) {
        const QUrl parsed(*changelog);
        if (!changelog->isEmpty() && parsed.isValid())
            info.changelogUrl = parsed;
    }
    info.sha256 = optionalText(json, QStringLiteral("sha256")).value_or(QString()).toLower();
    info.signature = optionalText(json, QStringLiteral("signature")).value_or(QString()).toLower();
    return info;
}

} // namespace velmora
