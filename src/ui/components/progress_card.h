#pragma once

#include <QColor>
#include <QFrame>

class QLabel;
class QProgressBar;

namespace velmora::ui {

// A part of a whole on a white card: the icon and the title, a bar filled to the share, and
// under it the part (left, in the card's colour) and the share as a whole percent (right).
class ProgressCard : public QFrame {
    Q_OBJECT
public:
    ProgressCard(const QString& title, const QString& iconName, const QColor& color, QWidget* parent = nullptr);

    // ratio in [0, 1] fills the bar; the texts are shown as given.
    void setProgress(double ratio, const QString& part, const QString& percent);
    QString partText() const;
    QString percentText() const;
    int barValue() const; // per mille

private:
    QProgressBar* m_bar = nullptr;
    QLabel* m_part = nullptr;
    QLabel* m_percent = nullptr;
};

} // namespace velmora::ui
