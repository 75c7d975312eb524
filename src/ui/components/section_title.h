#pragma once

#include "ui/components/style.h"

#include <QFrame>

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace velmora::ui {

// The title box of a screen section ("STATISTIQUES DES PRODUITS", "RECHERCHE ET FILTRES"):
// a tinted bar with a coloured accent, an optional icon, the title, and room at the right for
// the section's buttons.
class SectionTitle : public QFrame {
    Q_OBJECT
public:
    explicit SectionTitle(const QString& title, const QString& iconName = {}, QWidget* parent = nullptr);

    QString title() const;
    void setTitle(const QString& title);
    // Adds a widget at the right end; insertTrailing(0, w) puts it before the others there.
    void addTrailing(QWidget* widget);
    void insertTrailing(int index, QWidget* widget);

    // A filled button in the section style (teal by default) with an optional icon.
    static QPushButton* actionButton(
        const QString& text, const QString& iconName = {}, const QColor& color = style::primaryDeep());

private:
    QLabel* m_title = nullptr;
    QHBoxLayout* m_row = nullptr;
    int m_trailingStart = 0;
};

} // namespace velmora::ui
