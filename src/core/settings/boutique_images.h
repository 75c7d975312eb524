#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace velmora {

// The logo and the header image while the shop profile is edited. A chosen picture is
// copied at once into the folder "boutique_images" of the documents directory, but the files
// that the stored profile names are deleted only once the profile has been saved with
// other paths (commit); leaving the form unsaved deletes the copies it made (discard). Only
// files inside that folder are ever deleted.
class BoutiqueImages {
public:
    enum class Kind { Logo, Header };

    struct Outcome {
        bool ok = false;
        QString message; // the text to show, green when ok, red otherwise
    };

    static constexpr qint64 kMaxBytes = 10485760; // 10 MB

    static QString folder();
    static const QStringList& extensions(); // jpg, jpeg, png, gif, bmp, webp
    static QString fileFilter(); // for the file chooser
    // The path when it is set, not empty and names an existing file.
    static std::optional<QString> existingFile(const std::optional<QString>& path);

    BoutiqueImages(std::optional<QString> logoPath, std::optional<QString> headerImagePath);

    std::optional<QString> path(Kind kind) const;

    // Copies the file as "logo_{millis}.{ext}" or "header_{millis}.{ext}" and makes it the
    // current picture of its kind. A copy made earlier in this session is deleted at once.
    Outcome importImage(Kind kind, const QString& source);
    // Clears the current picture of its kind.
    Outcome removeImage(Kind kind);

    // The profile was saved with the current paths: delete the files it no longer names.
    void commit();
    // The form is left unsaved: delete the copies made since the last commit.
    void discard();

private:
    struct Slot {
        std::optional<QString> saved;
        std::optional<QString> current;
        bool currentIsCopy = false;
    };

    Slot& slot(Kind kind) { return kind == Kind::Logo ? m_logo : m_header; }
    const Slot& slot(Kind kind) const { return kind == Kind::Logo ? m_logo : m_header; }
    static void removeOwnFile(const std::optional<QString>& path);

    Slot m_logo;
    Slot m_header;
};

} // namespace velmora
