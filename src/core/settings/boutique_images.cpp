/*
 * Manages the shop profile's logo and header picture as two slots. Each slot holds the path the
 * stored profile names (saved) and the path the form now shows (current). importImage and
 * removeImage change only current, and delete a copy made earlier in the same session. commit
 * deletes saved files that the profile no longer names; discard deletes the session's copies and
 * restores saved. Every deletion goes through removeOwnFile, which only deletes files whose
 * directory resolves to the images folder, and copies made in a session stay on disk until commit
 * or discard runs.
 */
#include "settings/boutique_images.h"

#include "util/clock.h"
#include "util/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace velmora {

QString BoutiqueImages::folder() { return Paths::documentsDir() + QStringLiteral("/boutique_images"); }

const QStringList& BoutiqueImages::extensions()
{
    static const QStringList list { "jpg", "jpeg", "png", "gif", "bmp", "webp" };
    return list;
}

QString BoutiqueImages::fileFilter()
{
    QStringList patterns;
    for (const QString& e : extensions())
        patterns << QStringLiteral("*.") + e;
    return QStringLiteral("Images (%1)").arg(patterns.join(QLatin1Char(' ')));
}

// Rejects an unset path, an empty one and one that names a folder or nothing, so callers get a
// path only when there is a file to show.
std::optional<QString> BoutiqueImages::existingFile(const std::optional<QString>& path)
{
    if (!path || path->isEmpty() || !QFileInfo(*path).isFile())
        return std::nullopt;
    return path;
}

// Both slots start with saved equal to current and currentIsCopy false, so discard changes nothing
// and commit deletes nothing until a picture is imported or removed.
BoutiqueImages::BoutiqueImages(std::optional<QString> logoPath, std::optional<QString> headerImagePath)
{
    m_logo.saved = m_logo.current = std::move(logoPath);
    m_header.saved = m_header.current = std::move(headerImagePath);
}

std::optional<QString> BoutiqueImages::path(Kind kind) const { return slot(kind).current; }

void BoutiqueImages::removeOwnFile(const std::optional<QString>& path)
{
    if (!path || path->isEmpty())
        return;
    // A stored path may come from anywhere (a restored database): only our own copies go.
    const QFileInfo file(*path);
    // canonicalPath is empty when the folder does not exist, and then nothing is deleted.
    // Comparing canonical forms means a path through a link or with ".." matches only when it
    // really resolves to that folder.
    const QString own = QDir(folder()).canonicalPath();
    if (file.isFile() && !own.isEmpty() && QDir(file.absolutePath()).canonicalPath() == own)
        QFile::remove(file.absoluteFilePath()); // a failure leaves a stray file, nothing worse
}

BoutiqueImages::Outcome BoutiqueImages::importImage(Kind kind, const QString& source)
{
    const QFileInfo chosen(source);
    if (!chosen.isFile())
        return { false, QStringLiteral("Le fichier sélectionné n'existe plus.") };
    // The size is checked on the source before copying: a file of exactly kMaxBytes passes, and
    // one byte more is refused.
    if (chosen.size() > kMaxBytes)
        return { false, QStringLiteral("Le fichier est trop volumineux. Taille maximale: 10 MB") };
    const QString suffix = chosen.suffix();
    // The suffix is compared without case but kept as written, so "Photo.PNG" is accepted and
    // copied with ".PNG".
    if (!extensions().contains(suffix, Qt::CaseInsensitive))
        return { false,
            QStringLiteral("Erreur lors de l'importation: format non pris en charge (%1)")
                .arg(suffix.isEmpty() ? chosen.fileName() : QStringLiteral(".") + suffix) };

    const QString dir = folder();
    if (!QDir().mkpath(dir))
        return { false, QStringLiteral("Erreur lors de l'importation: impossible de créer le dossier %1").arg(dir) };
    const QString prefix = kind == Kind::Logo ? QStringLiteral("logo_") : QStringLiteral("header_");
    // Two imports within one millisecond (or a pinned clock) take the next free millisecond.
    QString target;
    // With the clock at 5000, "logo_5000.png" is used if free, otherwise "logo_5001.png" is tried,
    // and so on until a name does not exist.
    for (qint64 ms = Clock::nowMs();; ++ms) {
        target = dir + QLatin1Char('/') + prefix + QString::number(ms) + QLatin1Char('.') + suffix;
        if (!QFileInfo::exists(target))
            break;
    }
    QFile file(source);
    // The slot changes only after the copy succeeds, so a failed import leaves the current picture
    // and its file as they were.
    if (!file.copy(target))
        return { false, QStringLiteral("Erreur lors de l'importation: %1").arg(file.errorString()) };

    Slot& s = slot(kind);
    // Only a copy made in this session is deleted. A current path that is still the saved one
    // stays until commit, because discard must be able to restore it.
    if (s.currentIsCopy)
        removeOwnFile(s.current);
    s.current = target;
    s.currentIsCopy = true;
    return { true,
        kind == Kind::Logo ? QStringLiteral("Logo importé avec succès")
                           : QStringLiteral("Image d'en-tête importée avec succès") };
}

BoutiqueImages::Outcome BoutiqueImages::removeImage(Kind kind)
{
    Slot& s = slot(kind);
    if (s.currentIsCopy)
        removeOwnFile(s.current);
    s.current.reset();
    s.currentIsCopy = false;
    return { true, kind == Kind::Logo ? QStringLiteral("Logo supprimé") : QStringLiteral("Image d'en-tête supprimée") };
}

void BoutiqueImages::commit()
{
    for (Slot* s : { &m_logo, &m_header }) {
        // A saved file is deleted only when the profile now names another path or none. Clearing
        // currentIsCopy makes the committed copy the new saved file, so a later discard keeps it.
        if (s->saved && s->saved != s->current)
            removeOwnFile(s->saved);
        s->saved = s->current;
        s->currentIsCopy = false;
    }
}

void BoutiqueImages::discard()
{
    for (Slot* s : { &m_logo, &m_header }) {
        // Copies made since the last commit are deleted before current returns to the saved path,
        // which this loop never deletes.
        if (s->currentIsCopy)
            removeOwnFile(s->current);
        s->current = s->saved;
        s->currentIsCopy = false;
    }
}

} // namespace velmora
