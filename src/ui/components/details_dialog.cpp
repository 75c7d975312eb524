/*
 * Builds an overlay dialog made of a header, a scrolling column of info cards and a footer row of
 * buttons, leaving each part to dialog_parts. Subclasses add cards and rows to the column, then
 * buttons to the footer. Where a footer button is inserted depends on whether "Fermer" was added
 * first. m_first records which button takes the focus when the dialog is shown.
 */
#include "ui/components/details_dialog.h"

#include "ui/components/dialog_parts.h"
#include "ui/components/style.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora::ui {

DetailsDialog::DetailsDialog(QWidget* context, const Frame& frame)
    : OverlayDialog(context)
    , m_labelWidth(frame.labelWidth)
{
    setWindowTitle(frame.title);
    setDismissible(true);
    setBarrierColor(style::withAlpha(style::shadow(), 77));
    setBlurRadius(frame.blurRadius);
    setBoxConstraints({ frame.minWidth, frame.maxWidth, 0, INT_MAX, 0.95, frame.maxHeightFraction });
    setBoxPreferredSize(QSize(frame.maxWidth, 10000));

    auto* outer = new QVBoxLayout(box());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    QToolButton* close = nullptr;
    outer->addWidget(dialog_parts::header(frame.icon, frame.title, frame.subtitle, &close));
    // header() fills in close through its out-parameter. The close button rejects the dialog, just
    // as "Fermer" does.
    connect(close, &QToolButton::clicked, this, [this] { done(QDialog::Rejected); });

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* content = new QWidget;
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(20, 16, 20, 16);
    m_column->setSpacing(12);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    outer->addWidget(dialog_parts::footer(&m_footer));
    fitHeightTo(scroll);
}

QVBoxLayout* DetailsDialog::addCard(const QString& title, const QString& icon)
{
    QVBoxLayout* rows = nullptr;
    m_column->addWidget(dialog_parts::infoCard(title, icon, &rows));
    return rows;
}

QLabel* DetailsDialog::addRow(QVBoxLayout* card, const QString& label, const QString& value, const QString& name)
{
    return dialog_parts::addInfoRow(card, label, value, name, m_labelWidth);
}

QPushButton* DetailsDialog::addCloseButton()
{
    QPushButton* b = dialog_parts::textButton(QStringLiteral("Fermer"), QStringLiteral("fermerButton"), style::muted());
    m_footer->insertWidget(1, b); // the leftmost, after the stretch
    // From here on, footer actions are inserted at index 2, just after this button.
    m_hasClose = true;
    connect(b, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    m_first = b; // Enter on opening closes, rather than acting
    return b;
}

QPushButton* DetailsDialog::addActionButton(
    const QString& text, const QString& name, const QColor& color, const QString& icon, std::function<void()> then)
{
    QPushButton* b = dialog_parts::filledButton(text, name, color, icon);
    addFooterAction(b);
    // The dialog is finished with Accepted before then runs.
    connect(b, &QPushButton::clicked, this, [this, then = std::move(then)] {
        done(QDialog::Accepted);
        if (then)
            then();
    });
    // Only the first filled button added before any "Fermer" becomes the focus target;
    // addCloseButton replaces it whatever the order.
    if (!m_first)
        m_first = b;
    return b;
}

QPushButton* DetailsDialog::addStayingButton(
    const QString& text, const QString& name, const QColor& color, const QString& icon, std::function<void()> action)
{
    QPushButton* b = dialog_parts::filledButton(text, name, color, icon);
    addFooterAction(b);
    connect(b, &QPushButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
    if (!m_first)
        m_first = b;
    return b;
}

// If the footer holds only its stretch, adding "Fermer", then A, then B gives stretch, Fermer, B,
// A, because each action goes in at index 2. A, the first one added, stays rightmost.
void DetailsDialog::addFooterAction(QPushButton* button)
{
    // The first action is the main one, on the right; later ones go to its left, "Fermer" leftmost.
    m_footer->insertWidget(m_hasClose ? 2 : 1, button);
}

void DetailsDialog::showEvent(QShowEvent* event)
{
    OverlayDialog::showEvent(event);
    // Without any footer button, nothing is focused here.
    if (m_first)
        m_first->setFocus(Qt::TabFocusReason);
}

} // namespace velmora::ui
