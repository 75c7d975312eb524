#pragma once

#include <QObject>

class QAbstractScrollArea;
class QToolButton;
class QWidget;

namespace velmora::ui {

// Reloading a screen on demand, the desktop form of "pull down to refresh": F5 while the
// screen is shown, the refresh button that the screen places where it likes, and scrolling
// further up (three wheel notches) while a watched list is already at its top.
class RefreshControl : public QObject {
    Q_OBJECT
public:
    explicit RefreshControl(QWidget* screen);

    // The visible control ("refreshButton", tooltip "Actualiser"); owned by whoever places it.
    QToolButton* button();
    void watch(QAbstractScrollArea* area);

Q_SIGNALS:
    void refreshRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_screen = nullptr;
    QToolButton* m_button = nullptr;
    int m_pull = 0;
};

} // namespace velmora::ui
