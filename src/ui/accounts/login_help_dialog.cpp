/*
 * Builds a help overlay with a large help icon, a title, a tinted panel of word-wrapped hints each
 * led by an icon, and a close button that ends the dialog as accepted. Two local helpers make the
 * wrapped labels and the icon-plus-text rows the panel is built from.
 */
#include "ui/accounts/login_help_dialog.h"

#include "ui/components/icons.h"
#include "ui/components/style.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora::ui {

namespace {
// Wraps style::label with word wrap on, so long hint text breaks into lines within the dialog
// width instead of widening it.
QLabel* text(const QString& s, int size, QFont::Weight weight, const QColor& color)
{
    QLabel* l = style::label(s, size, weight, color);
    l->setWordWrap(true);
    return l;
}

QWidget* infoLine(const QString& icon, const QString& s)
{
    auto* w = new QWidget;
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(icons::label(icon, style::primaryDeep(), 18));
    // Stretch 1 gives the text all the width left beside the fixed-size icon, which is where it
    // wraps.
    row->addWidget(text(s, 14, QFont::Normal, style::text()), 1);
    return w;
}
} // namespace

LoginHelpDialog::LoginHelpDialog(QWidget* context)
    : OverlayDialog(context)
{
    setObjectName(QStringLiteral("loginHelpDialog"));
    setWindowTitle(QStringLiteral("Aide - Connexion"));
    setDismissible(true);
    setBoxConstraints({ 380, 460, 0, INT_MAX, 0.9, 0.9 });

    // Content goes into the overlay's box(), not into the dialog widget itself.
    auto* layout = new QVBoxLayout(box());
    layout->setContentsMargins(24, 24, 24, 20);
    layout->setSpacing(14);
    layout->addWidget(icons::label(QStringLiteral("help_outline"), style::primary(), 56), 0, Qt::AlignHCenter);
    auto* title = text(QStringLiteral("Aide - Connexion"), 22, QFont::Bold, style::text());
    title->setObjectName(QStringLiteral("helpTitle"));
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);

    auto* panel = new QFrame;
    panel->setObjectName(QStringLiteral("helpPanel"));
    // The id selector limits the tint and border to the panel itself, so its child labels do not
    // inherit them. Alpha 20 gives a faint fill and alpha 80 a stronger outline, both taken from
    // the primary colour.
    panel->setStyleSheet(
        QStringLiteral("#helpPanel { background: %1; border: 1px solid %2; border-radius: 10px; }")
            .arg(style::css(style::withAlpha(style::primary(), 20)), style::css(style::withAlpha(style::primary(), 80))));
    auto* inner = new QVBoxLayout(panel);
    inner->setContentsMargins(16, 14, 16, 14);
    inner->setSpacing(8);
    inner->addWidget(text(QStringLiteral("Informations de connexion par défaut :"), 15, QFont::DemiBold, style::primaryDeep()));
    inner->addWidget(infoLine(QStringLiteral("person"), QStringLiteral("Nom d'utilisateur : admin")));
    inner->addSpacing(6);
    inner->addWidget(
        text(QStringLiteral("Si vous avez oublié vos identifiants, vous pouvez :"), 15, QFont::DemiBold, style::primaryDeep()));
    inner->addWidget(infoLine(QStringLiteral("refresh"), QStringLiteral("Réinitialiser la base de données")));
    inner->addWidget(infoLine(QStringLiteral("supervisor_account"), QStringLiteral("Contacter l'administrateur")));
    layout->addWidget(panel);

    auto* close = new QPushButton(QStringLiteral("Fermer"));
    close->setObjectName(QStringLiteral("helpCloseButton"));
    close->setCursor(Qt::PointingHandCursor);
    // Kept from becoming the dialog's default button, so Enter does not press it on its own.
    close->setAutoDefault(false);
    close->setMinimumHeight(44);
    close->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 10px;"
                                        " font-size: 15px; font-weight: 600; }")
                             .arg(style::css(style::primary()), style::css(style::onColor())));
    layout->addWidget(close);
    // Closing through this button ends the dialog's exec() with Accepted.
    connect(close, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
}

} // namespace velmora::ui
