#pragma once

#include <QLabel>

namespace velmora::ui {

// A one-line label that cuts its text with an ellipsis to the width it is given; the full
// text stays readable through fullText() and the tooltip.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(const QString& text = {}, QWidget* parent = nullptr);

    void setFullText(const QString& text);
    QString fullText() const { return m_full; }
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void elide();

    QString m_full;
};

} // namespace velmora::ui
