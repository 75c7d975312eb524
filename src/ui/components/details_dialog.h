#pragma once

#include "ui/components/overlay_dialog.h"

#include <QString>

#include <functional>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace velmora::ui {

// The read-only card of one record: a header with icon, title, subtitle and close button, a
// scrolling column of titled cards of label/value rows, and a footer of buttons ("Fermer" on the
// left, the first action added, the main one, on the right). Its height follows its cards. A
// click beside it or Escape closes it; "Fermer" (else the first footer button) takes the focus.
class DetailsDialog : public OverlayDialog {
    Q_OBJECT
public:
    struct Frame {
        QString icon;
        QString title;
        QString subtitle;
        int minWidth = 400;
        int maxWidth = 600;
        qreal maxHeightFraction = 0.8;
        qreal blurRadius = 0;
        int labelWidth = 120; // the label column of the rows
    };

    DetailsDialog(QWidget* context, const Frame& frame);

protected:
    // The scrolling column, for anything that is not a card.
    QVBoxLayout* column() const { return m_column; }
    // A titled card added to the column; rows go in the returned layout.
    QVBoxLayout* addCard(const QString& title, const QString& icon);
    QLabel* addRow(QVBoxLayout* card, const QString& label, const QString& value, const QString& name = {});
    // "Fermer": closes.
    QPushButton* addCloseButton();
    // A footer button that closes the dialog, then runs then (which may open another dialog).
    QPushButton* addActionButton(
        const QString& text, const QString& name, const QColor& color, const QString& icon, std::function<void()> then);
    // A footer button that runs action and leaves the dialog open (printing).
    QPushButton* addStayingButton(
        const QString& text, const QString& name, const QColor& color, const QString& icon, std::function<void()> action);

    void showEvent(QShowEvent* event) override;

private:
    void addFooterAction(QPushButton* button);

    QVBoxLayout* m_column = nullptr;
    QHBoxLayout* m_footer = nullptr;
    int m_labelWidth = 120;
    QPushButton* m_first = nullptr;
    bool m_hasClose = false;
};

} // namespace velmora::ui
