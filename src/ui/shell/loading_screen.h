#pragma once

#include <QWidget>

class QVariantAnimation;

namespace velmora::ui {

// A spinning teal ring drawn while it is shown.
class ProgressRing : public QWidget {
    Q_OBJECT
public:
    explicit ProgressRing(const QColor& color, int size = 40, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QColor m_color;
    qreal m_angle = 0;
    QVariantAnimation* m_spin = nullptr;
};

// The screen shown while the session state works: the ring and "Chargement..." in teal.
class LoadingScreen : public QWidget {
    Q_OBJECT
public:
    explicit LoadingScreen(QWidget* parent = nullptr);
};

} // namespace velmora::ui
