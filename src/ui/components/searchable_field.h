#pragma once

#include <QLineEdit>

class QAction;

namespace velmora::ui {

// The one-line search box: a search icon in front, the hint, and a clear button at the end
// while the text is not empty. The clear button empties the box (textChanged follows) and
// emits cleared().
class SearchableField : public QLineEdit {
    Q_OBJECT
public:
    explicit SearchableField(const QString& hint, QWidget* parent = nullptr);

    QAction* clearAction() const { return m_clear; }

Q_SIGNALS:
    void cleared();

private:
    QAction* m_clear = nullptr;
};

} // namespace velmora::ui
