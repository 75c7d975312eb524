/*
 * Builds one picture block of the shop form. The kind chooses the object-name prefix, the
 * placeholder text, how the preview is sized and the import label. Its two buttons only emit
 * signals: the owning form performs the import or removal and then pushes the resulting path back
 * through setPath().
 */
#include "ui/settings/boutique_image_section.h"

#include "ui/components/dialog_parts.h"
#include "ui/components/picture_preview.h"
#include "ui/components/style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora::ui {

BoutiqueImageSection::BoutiqueImageSection(BoutiqueImages::Kind kind, QWidget* parent)
    : QWidget(parent)
{
    const bool logo = kind == BoutiqueImages::Kind::Logo;
    const QString prefix = logo ? QStringLiteral("logo") : QStringLiteral("header");
    // With the prefix, the names come out as "logoSection", "headerPreview", "logoRemoveButton",
    // and so on.
    setObjectName(prefix + QStringLiteral("Section"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    m_preview = new PicturePreview(logo ? QStringLiteral("Aucun logo") : QStringLiteral("Aucune image d'en-tête"));
    m_preview->setObjectName(prefix + QStringLiteral("Preview"));
    m_preview->setUnreadableIcon(QStringLiteral("image_not_supported"));
    if (logo) {
        // The logo gets a fixed 150 by 150 box fitted with Contain. The header image gets only a
        // fixed height and takes the layout's width.
        m_preview->setFit(PicturePreview::Fit::Contain);
        m_preview->setFixedSize(150, 150);
        column->addWidget(m_preview, 0, Qt::AlignLeft);
    } else {
        m_preview->setFixedHeight(200);
        column->addWidget(m_preview);
    }

    QString note = QStringLiteral("Formats acceptés: JPG, PNG, GIF, BMP, WEBP (max 10 MB)");
    if (!logo)
        note += QStringLiteral("\nRecommandé: 1200x300px ou plus");
    auto* noteLabel = new QLabel(note);
    noteLabel->setObjectName(prefix + QStringLiteral("Note"));
    noteLabel->setFont(style::font(12));
    style::setTextColor(noteLabel, style::muted());
    column->addWidget(noteLabel);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    m_import
        = dialog_parts::filledButton(logo ? QStringLiteral("Importer un logo") : QStringLiteral("Importer une image d'en-tête"),
            prefix + QStringLiteral("ImportButton"), style::primaryDeep(), QStringLiteral("upload"));
    m_remove = dialog_parts::filledButton(
        QStringLiteral("Supprimer"), prefix + QStringLiteral("RemoveButton"), style::danger(), QStringLiteral("delete"));
    buttons->addWidget(m_import);
    buttons->addWidget(m_remove);
    buttons->addStretch();
    column->addLayout(buttons);

    connect(m_import, &QPushButton::clicked, this, &BoutiqueImageSection::importRequested);
    connect(m_remove, &QPushButton::clicked, this, &BoutiqueImageSection::removeRequested);
    // Starts with no picture, so "Supprimer" stays hidden until the owner sets a path.
    setPath(std::nullopt);
}

void BoutiqueImageSection::setPath(const std::optional<QString>& path)
{
    // The preview receives a path only when existingFile() returns one; otherwise it gets an empty
    // string. The remove button, by contrast, shows for any non-empty path, even one whose file is
    // missing, so such a path can still be removed.
    m_preview->setPath(BoutiqueImages::existingFile(path).value_or(QString()));
    m_remove->setVisible(path && !path->isEmpty());
}

} // namespace velmora::ui
