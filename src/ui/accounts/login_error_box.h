#pragma once

#include <QWidget>

namespace velmora::ui {

// The red-tinted box with an error icon and the error text of the login card. It keeps its
// place in the layout whatever its scale, which animates its pop-in and shrink.
class LoginErrorBox : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qreal scale READ scale WRITE setScale)
    Q_PROPERTY(QString text READ text WRITE setText)
public:
    explicit LoginErrorBox(QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    qreal scale() const { return m_scale; }
    void setScale(qreal scale);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect textRect(int width) const;

    QString m_text;
    qreal m_scale = 0;
};

} // namespace velmora::ui
