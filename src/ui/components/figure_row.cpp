/*
 * Builds a column with an optional section title over a row of KpiCards, one per FigureInfo. Each
 * card starts at the value 0 and is named kpi plus its name. Later calls find cards by that name,
 * so updates to an unknown name do nothing.
 */
#include "ui/components/figure_row.h"

#include "ui/components/kpi_card.h"
#include "ui/components/section_title.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QVBoxLayout>

namespace velmora::ui {

FigureRow::FigureRow(const QString& title, const QList<FigureInfo>& figures, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("figureRow"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    if (!title.isEmpty()) {
        m_title = new SectionTitle(title, QStringLiteral("bar_chart"));
        column->addWidget(m_title);
    }
    auto* cards = new QHBoxLayout;
    m_row = cards;
    cards->setSpacing(10);
    for (const FigureInfo& f : figures) {
        KpiColors extra;
        extra.valueColor = f.valueColor;
        auto* card = new KpiCard(f.title, QStringLiteral("0"), f.icon, f.color, extra);
        card->setObjectName(QStringLiteral("kpi") + f.name);
        // Equal stretch gives every card the same width.
        cards->addWidget(card, 1);
        m_cards << card;
    }
    column->addLayout(cards);
}

KpiCard* FigureRow::card(const QString& name) const
{
    const QString objectName = QStringLiteral("kpi") + name;
    for (KpiCard* c : m_cards)
        if (c->objectName() == objectName)
            return c;
    return nullptr;
}

void FigureRow::setValue(const QString& name, const QString& value)
{
    if (KpiCard* c = card(name))
        c->setValue(value);
}

void FigureRow::reserveColumns(int columns)
{
    // Empty places as wide as cards, with the same spacing between them.
    for (int i = int(m_cards.size()); i < columns; ++i) {
        // Each missing column gets an empty stretch-1 placeholder. With 3 cards and columns 5, two
        // placeholders are added and each card takes a fifth of the width.
        auto* place = new QWidget;
        place->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        m_row->addWidget(place, 1);
    }
}

void FigureRow::setCompact(bool compact)
{
    for (KpiCard* c : std::as_const(m_cards))
        c->setCompact(compact);
}

void FigureRow::setNote(const QString& name, const QString& note, const QColor& pill)
{
    KpiCard* c = card(name);
    if (!c)
        return;
    const bool shown = !c->note().isEmpty();
    c->setNote(note, pill);
    // Heights are evened out only when the note appears or disappears, not when only its text
    // changes.
    if (shown != !note.isEmpty())
        equalizeHeights();
}

void FigureRow::equalizeHeights()
{
    int height = 0;
    for (KpiCard* c : std::as_const(m_cards)) {
        // Every card drops back to the 96 px floor first, so the row can shrink again when a note
        // is removed; the layout is invalidated so sizeHint reflects the new note.
        c->setMinimumHeight(96);
        if (c->layout())
            c->layout()->invalidate();
        height = std::max(height, c->sizeHint().height());
    }
    // Every card then gets the tallest hint as its minimum height.
    for (KpiCard* c : std::as_const(m_cards))
        c->setMinimumHeight(height);
}

} // namespace velmora::ui
