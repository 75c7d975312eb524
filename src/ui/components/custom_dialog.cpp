/*
 * Builds a dismissible overlay box stacked top to bottom: a header from dialog_parts with its
 * close button, a 3-pixel rule in the given colour, the content inside a scroll area that takes
 * the remaining height, and a footer that stays hidden until addFooterButton puts a button in it.
 * Clicking the close button rejects the dialog.
 */
#include "ui/components/custom_dialog.h"

#include "ui/components/dialog_parts.h"
#include "ui/components/style.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora::ui {

CustomDialog::CustomDialog(
    QWidget* context, const QString& title, QWidget* content, int width, int height, const QColor& ruleColor, const QString& icon)
    : OverlayDialog(context)
    , m_content(content)
{
    setObjectName(QStringLiteral("customDialog"));
    setWindowTitle(title);
    setDismissible(true);
    setBlurRadius(8); // a Gaussian of sigma 4
    setBarrierColor(style::withAlpha(style::shadow(), 60));
    setBoxConstraints({ 500, INT_MAX, 200, INT_MAX, 0.85, 0.85 });
    setBoxPreferredSize(QSize(width, height));

    auto* layout = new QVBoxLayout(box());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // header() fills m_close through the pointer; the connect at the end of the constructor needs
    // it set here.
    layout->addWidget(dialog_parts::header(icon, title, QString(), &m_close));

    auto* rule = new QFrame;
    rule->setObjectName(QStringLiteral("dialogRule"));
    rule->setFixedHeight(3);
    rule->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(style::css(ruleColor)));
    layout->addWidget(rule);

    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("dialogScroll"));
    // The content is laid to the viewport's width and no horizontal bar is shown, so only vertical
    // scrolling is offered.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(content);
    // Stretch 1 gives the scroll area all height left by the header, rule and footer.
    layout->addWidget(m_scroll, 1);

    // footer() fills m_buttons, the row addFooterButton appends to.
    m_footer = dialog_parts::footer(&m_buttons);
    m_footer->hide();
    layout->addWidget(m_footer);

    connect(m_close, &QToolButton::clicked, this, [this] { done(QDialog::Rejected); });
}

void CustomDialog::addFooterButton(QPushButton* button)
{
    // Each call appends to the right and shows the footer; nothing in this class hides it again.
    m_buttons->addWidget(button);
    m_footer->show();
}

} // namespace velmora::ui
