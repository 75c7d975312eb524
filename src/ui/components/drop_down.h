#pragma once

#include <QComboBox>

class QCompleter;

namespace velmora::ui {

// The drop-downs of the screens: a style-sheet box with the Material expand arrow drawn at
// its right end (a styled QComboBox loses its native arrow) and a visible focus ring.
//
// A searchable drop-down (a long list: 2 000 products) also takes typed text: the entries
// that contain it, whatever the case, are offered in a list below; choosing one, or leaving
// the box on a text that names an entry exactly, selects it. Any other text is put back to
// the selected entry, so the box always shows a real choice.
class DropDown : public QComboBox {
    Q_OBJECT
public:
    explicit DropDown(QWidget* parent = nullptr);

    void setSearchable(bool searchable);
    bool isSearchable() const { return m_completer != nullptr; }
    QCompleter* searchCompleter() const { return m_completer; }

    // The style of a drop-down in a form or a filter panel.
    static QString boxCss();

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void settleTypedText();

    QCompleter* m_completer = nullptr;
};

} // namespace velmora::ui
