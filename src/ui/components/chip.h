#pragma once

#include <QColor>
#include <QFrame>

class QLabel;
class QToolButton;

namespace velmora::ui {

// A rounded label with a close mark ("Filtres actifs", "Client: Awa"); the mark reports
// removeRequested().
class Chip : public QFrame {
    Q_OBJECT
public:
    Chip(const QString& text, const QColor& color, QWidget* parent = nullptr);

    QString text() const;
    QToolButton* closeButton() const { return m_close; }

Q_SIGNALS:
    void removeRequested();

private:
    QLabel* m_text = nullptr;
    QToolButton* m_close = nullptr;
};

} // namespace velmora::ui
