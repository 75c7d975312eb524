#pragma once

#include <QColor>
#include <QWidget>

namespace velmora::ui {

// The body of a screen while it reads its data: a centred busy bar ("loadingIndicator").
// It counts the times it was painted, so that a screen (and a test) can tell that the
// indicator reached the screen before a long read began.
class LoadingPage : public QWidget {
    Q_OBJECT
public:
    explicit LoadingPage(const QColor& color, QWidget* parent = nullptr);

    int paintCount() const { return m_paints; }

Q_SIGNALS:
    // The indicator was painted (reported after each paint).
    void painted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_bar = nullptr;
    int m_paints = 0;
};

} // namespace velmora::ui
