/*
 * Copies product pictures into a folder under the documents directory, naming each copy by the
 * clock's milliseconds and the source file name, so copies of the same file made at different
 * milliseconds get different names. Every failure returns an empty path and, when asked for, a
 * message.
 */
#include "catalogue/produit_images.h"

#include "util/clock.h"
#include "util/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace velmora::catalogue {

QString produitImagesDir() { return Paths::documentsDir() + QStringLiteral("/images"); }

QString copyProduitImage(const QString& source, QString* error)
{
    const QFileInfo info(source);
    if (!info.isFile()) {
        if (error)
            *error = QStringLiteral("Fichier introuvable: %1").arg(source);
        return {};
    }
    const QString dir = produitImagesDir();
    // mkpath also succeeds when the folder already exists, so this only fails when it cannot be
    // created.
    if (!QDir().mkpath(dir)) {
        if (error)
            *error = QStringLiteral("Impossible de créer le dossier %1").arg(dir);
        return {};
    }
    const QString target = dir + QLatin1Char('/') + QString::number(Clock::nowMs()) + QLatin1Char('_') + info.fileName();
    QFile file(source);
    // QFile::copy does not overwrite an existing target, so a name clash within the same
    // millisecond fails here with the file's error text.
    if (!file.copy(target)) {
        if (error)
            *error = file.errorString();
        return {};
    }
    return target;
}

} // namespace velmora::catalogue
