/*
 * Paints every cell of a DataTable from the model's TableCell rather than from item data: an
 * alternating row background, a frame on the keyboard's row, then action buttons, an image, a
 * badge pill or text, tried in that order. The same constants and helpers give the widths
 * DataTable sizes its columns with (naturalWidth, fittingWidth, actionsWidth) and the button
 * geometry (actionRects) shared by paint, editorEvent, helpEvent and DataTable::actionRect, so hit
 * areas match what is drawn. A left-button release on a button emits actionClicked, and tooltips
 * show a button's tooltip or a cut text whole.
 */
#include "ui/components/data_table_delegate.h"

#include "ui/components/icons.h"
#include "ui/components/style.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QToolTip>

namespace velmora::ui {

namespace {
// kPadding is the inset on each side of a cell's content; the other sizes are in pixels for
// buttons, gaps and badge parts.
constexpr int kPadding = 12;
constexpr int kActionSize = 32;
constexpr int kActionGap = 4;
constexpr int kBadgeIcon = 20;
constexpr int kBadgePadding = 10;

QColor textColor(const TableCell& c) { return c.color.isValid() ? c.color : style::ink(); }

struct Wrapped {
    QStringList lines;
    bool cut = false; // the text does not show whole
};

// Lays text out on at most maxLines lines of the width, the last one cut with an ellipsis. Lines
// break between words only, never at a hyphen ("Bobo-Dioulasso" stays whole).
Wrapped wrapLines(const QString& text, const QFont& font, int width, int maxLines)
{
    const QFontMetrics fm(font);
    // One-line path: newlines become spaces and the text is elided to the width, clamped at 0; cut
    // is set when elision changed it.
    if (maxLines <= 1 || width <= 0) {
        const QString line = QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '));
        const QString shown = fm.elidedText(line, Qt::ElideRight, std::max(0, width));
        return { { shown }, shown != line };
    }
    QString laid = QString(text).replace(QLatin1Char('\n'), QChar::LineSeparator);
    // Both replacements swap one character for one, so line.textStart and textLength still index
    // the unchanged text.
    laid.replace(QLatin1Char('-'), QChar(0x2011)); // a non-breaking hyphen, as wide, offers no break
    QTextLayout layout(laid, font);
    Wrapped out;
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // On the last allowed line, all text from its start is simplified and elided into it.
        // Example: with maxLines 2 the first line is laid normally and the second takes the rest,
        // cut with "…" when it does not fit.
        if (out.lines.size() == maxLines - 1) {
            const QString rest = text.mid(line.textStart()).simplified();
            out.lines << fm.elidedText(rest, Qt::ElideRight, width);
            out.cut = out.lines.last() != rest;
            break;
        }
        // Trimmed so the space at a break does not remain on the line.
        out.lines << text.mid(line.textStart(), line.textLength()).trimmed();
        if (line.naturalTextWidth() > width)
            out.cut = true; // one word wider than the column
    }
    layout.endLayout();
    return out;
}

bool isEmptyText(const TableCell& c) { return c.text.trimmed().isEmpty() && c.icon.isEmpty(); }

QFont cellFont(const QFont& base, bool bold)
{
    QFont font = base;
    // The pixel size is always 14, whatever the base font's size; only the family and other
    // settings are kept.
    font.setPixelSize(14);
    font.setBold(bold);
    return font;
}

QFont badgeFont(const QFont& base)
{
    QFont font = cellFont(base, false);
    font.setWeight(QFont::DemiBold);
    return font;
}

void paintActions(QPainter* p, const QRect& r, const TableCell& c)
{
    const auto rects = DataTableDelegate::actionRects(r, int(c.actions.size()));
    for (int i = 0; i < c.actions.size(); ++i) {
        const auto& a = c.actions[i];
        const QColor color = a.color.isValid() ? a.color : style::primaryDeep();
        p->setPen(Qt::NoPen);
        // A light tint of the action colour fills the button, and its glyph is drawn in the full
        // colour.
        p->setBrush(style::withAlpha(color, 28));
        p->drawRoundedRect(rects[i], 8, 8);
        p->setPen(color);
        p->setFont(icons::font(20));
        p->drawText(rects[i], Qt::AlignCenter, icons::glyph(a.icon));
    }
}

void paintImage(QPainter* p, const QRect& r, const QRect& content, const TableCell& c)
{
    // The image box is at most the cell less 4 px each way, set at the content's left and centred
    // vertically.
    const QSize s = c.imageSize.boundedTo(r.size() - QSize(4, 4));
    const QRect box(content.left(), r.top() + (r.height() - s.height()) / 2, s.width(), s.height());
    QPainterPath clip;
    clip.addRoundedRect(box, 6, 6);
    p->setClipPath(clip);
    if (!c.image.isNull()) {
        // Scaled to cover the box and then cropped from the centre. Example: a 40x40 box and an
        // 80x40 image give a source rect starting at x = 20.
        const QPixmap scaled = c.image.scaled(box.size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        p->drawPixmap(box, scaled,
            QRect((scaled.width() - box.width()) / 2, (scaled.height() - box.height()) / 2, box.width(), box.height()));
    } else {
        p->fillRect(box, style::border());
        p->setPen(style::grey());
        p->setFont(icons::font(24));
        p->drawText(box, Qt::AlignCenter, icons::glyph(c.placeholderIcon));
    }
    // Clipping is turned off so later drawing in this cell is not held to the rounded box.
    p->setClipping(false);
}

void paintBadge(QPainter* p, const QRect& r, const QRect& content, const TableCell& c, const QFont& base)
{
    const QFont font = badgeFont(base);
    const QFontMetrics fm(font);
    const int iconW = c.icon.isEmpty() ? 0 : kBadgeIcon;
    // The text width is capped by what the content leaves after the icon slot and both paddings.
    // Example: content 100 wide with an icon gives at most 100 - 20 - 20 = 60.
    const int textW = std::min(fm.horizontalAdvance(c.text) + 2, content.width() - iconW - 2 * kBadgePadding); // +2: rounding
    // The pill is 28 px high, centred, and never negative in width when the content is narrower
    // than the padding.
    const QRect pill(content.left(), r.top() + (r.height() - 28) / 2, std::max(0, iconW + textW + 2 * kBadgePadding), 28);
    p->setPen(QPen(style::withAlpha(c.badge, 90), 1));
    p->setBrush(style::withAlpha(c.badge, 30));
    p->drawRoundedRect(pill, 14, 14);
    p->setPen(c.badge.darker(115));
    int x = pill.left() + kBadgePadding;
    if (iconW) {
        p->setFont(icons::font(16));
        p->drawText(QRect(x, pill.top(), 16, pill.height()), Qt::AlignCenter, icons::glyph(c.icon));
        x += iconW;
    }
    p->setFont(font);
    p->drawText(QRect(x, pill.top(), textW, pill.height()), Qt::AlignVCenter | Qt::AlignLeft,
        fm.elidedText(c.text, Qt::ElideRight, textW));
}

void paintText(QPainter* p, const QRect& r, QRect content, const TableCell& c, const QFont& base, bool amount)
{
    // Amount columns are always right-aligned, whatever the cell's own alignment.
    const Qt::Alignment alignment = amount ? Qt::AlignRight | Qt::AlignVCenter : c.alignment;
    if (isEmptyText(c)) { // nothing to show: a dash, not a blank that reads as missing data
        p->setFont(cellFont(base, false));
        p->setPen(style::muted());
        p->drawText(content, int(alignment), DataTableDelegate::emptyText());
        return;
    }
    if (!c.icon.isEmpty()) {
        p->setPen(textColor(c));
        p->setFont(icons::font(18));
        p->drawText(QRect(content.left(), r.top(), 20, r.height()), Qt::AlignCenter, icons::glyph(c.icon));
        // 26 px is the 20 px icon box plus a 6 px gap, the same offset naturalWidth and isCut use.
        content.setLeft(content.left() + 26);
    }
    const QFont font = cellFont(base, c.bold);
    p->setFont(font);
    p->setPen(textColor(c));
    const QStringList lines = wrapLines(c.text, font, content.width(), c.maxLines).lines;
    // The laid lines are drawn as one block in the content rect with the chosen alignment.
    p->drawText(content, int(alignment), lines.join(QLatin1Char('\n')));
}
} // namespace

DataTableDelegate::DataTableDelegate(DataTableModel* model, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_model(model)
{
}

QList<QRect> DataTableDelegate::actionRects(const QRect& cellRect, int count)
{
    QList<QRect> rects;
    // The buttons and gaps are centred, with at least 4 px inset from the left. Example: two
    // buttons take 68 px, so a 100 px cell starts them 16 px in; a 60 px cell starts them 4 px in.
    const int total = count * kActionSize + std::max(0, count - 1) * kActionGap;
    int x = cellRect.left() + std::max(4, (cellRect.width() - total) / 2);
    const int y = cellRect.top() + (cellRect.height() - kActionSize) / 2;
    for (int i = 0; i < count; ++i) {
        rects << QRect(x, y, kActionSize, kActionSize);
        x += kActionSize + kActionGap;
    }
    return rects;
}

int DataTableDelegate::fittingWidth(const QString& text, const QFont& font, bool badge)
{
    // Badge width: icon slot, text, 2 px for rounding, badge padding and cell padding on both
    // sides. Plain text is measured in bold so a bold cell fits as well.
    if (badge)
        return kBadgeIcon + QFontMetrics(badgeFont(font)).horizontalAdvance(text) + 2 + 2 * kBadgePadding + 2 * kPadding;
    return QFontMetrics(cellFont(font, true)).horizontalAdvance(text) + 2 + 2 * kPadding;
}

QString DataTableDelegate::emptyText() { return QStringLiteral("—"); }

int DataTableDelegate::naturalWidth(const TableCell& c, const QFont& font)
{
    if (!c.actions.isEmpty())
        return actionsWidth(int(c.actions.size()));
    if (!c.image.isNull() || !c.placeholderIcon.isEmpty())
        return c.imageSize.width() + 2 * kPadding;
    // A badge without an icon does not count the icon slot.
    if (c.badge.isValid())
        return fittingWidth(c.text, font, true) - (c.icon.isEmpty() ? kBadgeIcon : 0);
    const QFontMetrics fm(cellFont(font, c.bold));
    const int icon = c.icon.isEmpty() ? 0 : 26;
    if (isEmptyText(c))
        return fm.horizontalAdvance(emptyText()) + 2 * kPadding;
    const QString line = QString(c.text).replace(QLatin1Char('\n'), QLatin1Char(' '));
    int width = fm.horizontalAdvance(line);
    if (c.maxLines > 1) { // the lines shared out, never narrower than the longest word
        int longest = 0;
        for (const QString& word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            longest = std::max(longest, fm.horizontalAdvance(word));
        // Several lines share the width, plus four average characters of slack, but never narrower
        // than the longest word. Example: 300 px of text on 2 lines with 7 px characters gives
        // 178, raised to 200 when one word is 200 px.
        width = std::max(longest, width / c.maxLines + fm.averageCharWidth() * 4);
    }
    return width + icon + 2 + 2 * kPadding;
}

bool DataTableDelegate::isCut(const TableCell& c, const QRect& cellRect, const QFont& font)
{
    // Actions, images, placeholders and empty text are never reported as cut, so they get no text
    // tooltip.
    if (!c.actions.isEmpty() || !c.image.isNull() || !c.placeholderIcon.isEmpty() || c.text.isEmpty())
        return false;
    QRect content = cellRect.adjusted(kPadding, 0, -kPadding, 0);
    if (c.badge.isValid()) {
        const int iconW = c.icon.isEmpty() ? 0 : kBadgeIcon;
        return QFontMetrics(badgeFont(font)).horizontalAdvance(c.text) + 2 > content.width() - iconW - 2 * kBadgePadding;
    }
    if (!c.icon.isEmpty())
        content.setLeft(content.left() + 26);
    return wrapLines(c.text, cellFont(font, c.bold), content.width(), c.maxLines).cut;
}

// The extra 8 matches the 4 px inset actionRects keeps on each side.
int DataTableDelegate::actionsWidth(int count) { return count * kActionSize + std::max(0, count - 1) * kActionGap + 8; }

void DataTableDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const TableCell c = m_model->cell(index.row(), index.column());
    const QRect r = option.rect;
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    const bool selected = option.state & QStyle::State_Selected;
    // The keyboard's row is framed only while the view has the focus; DataTable repaints on focus
    // changes for this.
    const bool focusRow = view && view->hasFocus() && view->currentIndex().row() == index.row();
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    // Even rows, starting with row 0, are grey; hover darkens the background by 3 %.
    QColor bg = index.row() % 2 == 0 ? style::rowGrey() : style::card();
    if (selected)
        bg = style::selection(); // opaque over the view's own highlight
    else if (option.state & QStyle::State_MouseOver)
        bg = bg.darker(103);
    p->fillRect(r, bg);
    p->setPen(style::divider());
    p->drawLine(r.bottomLeft(), r.bottomRight());
    if (focusRow) {
        // The keyboard's row: a frame drawn across the whole row, its ends on the first and last cells.
        p->setRenderHint(QPainter::Antialiasing, false);
        p->setPen(QPen(style::primaryDeep(), 2));
        p->drawLine(r.left(), r.top() + 1, r.right(), r.top() + 1);
        p->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        if (index.column() == 0)
            p->drawLine(r.left() + 1, r.top(), r.left() + 1, r.bottom());
        if (index.column() == m_model->columnCount() - 1)
            p->drawLine(r.right(), r.top(), r.right(), r.bottom());
        p->setRenderHint(QPainter::Antialiasing);
    }

    const QRect content = r.adjusted(kPadding, 0, -kPadding, 0);
    // Only one kind of content is drawn per cell, in this order, so a cell with actions and a
    // badge shows only its actions.
    if (!c.actions.isEmpty())
        paintActions(p, r, c);
    else if (!c.image.isNull() || !c.placeholderIcon.isEmpty())
        paintImage(p, r, content, c);
    else if (c.badge.isValid())
        paintBadge(p, r, content, c, option.font);
    else
        paintText(p, r, content, c, option.font, m_model->isAmountColumn(index.column()));
    p->restore();
}

bool DataTableDelegate::editorEvent(
    QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    // Presses pass through untouched, so the view still selects the row on press.
    if (event->type() != QEvent::MouseButtonRelease && event->type() != QEvent::MouseButtonDblClick)
        return false;
    auto* me = static_cast<QMouseEvent*>(event);
    if (me->button() != Qt::LeftButton)
        return false;
    const TableCell c = m_model->cell(index.row(), index.column());
    if (c.actions.isEmpty())
        return false;
    const auto rects = actionRects(option.rect, int(c.actions.size()));
    for (int i = 0; i < rects.size(); ++i) {
        // The mouse position is in the viewport's coordinates, the same as option.rect.
        if (rects[i].contains(me->position().toPoint())) {
            if (event->type() == QEvent::MouseButtonRelease)
                Q_EMIT actionClicked(index.row(), c.actions[i], me->globalPosition().toPoint());
            return true; // a double click on a button is not a double click on the row
        }
    }
    return false;
}

bool DataTableDelegate::helpEvent(
    QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() == QEvent::ToolTip && index.isValid()) {
        const TableCell c = m_model->cell(index.row(), index.column());
        if (!c.actions.isEmpty()) {
            const auto rects = actionRects(option.rect, int(c.actions.size()));
            for (int i = 0; i < rects.size(); ++i)
                if (rects[i].contains(event->pos())) {
                    QToolTip::showText(event->globalPos(), c.actions[i].tooltip, view);
                    return true;
                }
            // Over an actions cell but between buttons the tooltip is hidden and the event still
            // taken.
            QToolTip::hideText();
            return true;
        }
        // A text cut with "…" shows whole in its tooltip; a text shown whole needs none.
        if (isCut(c, option.rect, option.font))
            QToolTip::showText(event->globalPos(), c.text, view, option.rect);
        else
            QToolTip::hideText();
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

} // namespace velmora::ui
