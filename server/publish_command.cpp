/*
 * Checks the publish options, loads the signing key from the data folder unless --unsigned is
 * given, and passes the installer path with a Publication to UpdateFolder::publish for the chosen
 * platform. It then prints what was published. Missing or bad options return 2, a key or publish
 * failure returns 1, and success returns 0. Signing is passed as a callback over a digest, so the
 * folder code decides when to call it.
 */
#include "publish_command.h"

#include "signing_key.h"
#include "update_folder.h"

#include <QUrl>

#include <cstdio>

namespace velmora::server {

int publishCommand(const CommandLine& line, const QStringList& arguments)
{
    const ServerOptions& options = line.options;
    const auto fail = [](const QString& text, int code) {
        std::fprintf(stderr, "velmora-server: %s\n", text.toUtf8().constData());
        return code;
    };
    // The trimmed version is both checked and stored, so a value of only spaces is refused.
    if (options.publishVersion.trimmed().isEmpty())
        return fail(QStringLiteral("publish: --version est requis"), 2);
    if (!options.publishBuild)
        return fail(QStringLiteral("publish: --build est requis"), 2);
    UpdateFolder::Publication publication { options.publishVersion.trimmed(), *options.publishBuild, std::nullopt, {} };
    if (options.changelogUrl) {
        // Parsed strictly. The URL must be valid, use http or https and name a host, so a relative
        // path or a mailto address is refused. The stored text is QUrl's own rendering, not the
        // raw option.
        const QUrl url(*options.changelogUrl, QUrl::StrictMode);
        const QString scheme = url.scheme().toLower();
        if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
            return fail(QStringLiteral("publish: --changelog doit être une adresse http(s)"), 2);
        publication.changelogUrl = url.toString();
    }

    // Signed with the publisher's key unless explicitly published unsigned: programs built with
    // the key refuse an installer without a valid signature, and others say it is not signed.
    std::optional<SigningKey> key;
    if (!options.publishUnsigned) {
        QString error;
        key = SigningKey::load(options.dataDir, &error);
        // A missing or unreadable key stops the publish; it never falls back to unsigned on its
        // own.
        if (!key)
            return fail(QStringLiteral("publish: %1 (ou publiez sans signature avec --unsigned)").arg(error), 1);
        publication.sign = [key](const QByteArray& digest) { return key->sign(digest); };
    }

    const UpdateFolder folder(options.dataDir, options.platform);
    // value(0) gives an empty path when no file argument is present.
    if (const std::optional<QString> error = folder.publish(arguments.value(0), publication))
        return fail(QStringLiteral("publish: %1").arg(*error), 1);
    // The key's public half is printed so the published update can be matched to the key that
    // signed it.
    std::fprintf(stdout, "%s\n",
        QStringLiteral("Mise à jour %1 (build %2) publiée dans %3, %4")
            .arg(publication.version)
            .arg(publication.build)
            .arg(folder.path(),
                key ? QStringLiteral("signée avec la clé publique %1").arg(key->publicKeyHex()) : QStringLiteral("NON signée"))
            .toUtf8()
            .constData());
    return 0;
}

} // namespace velmora::server
