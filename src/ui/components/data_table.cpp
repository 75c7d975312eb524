#include "ui/components/data_table.h"

#include "ui/components/icons.h"
#include "ui/components/style.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableView>
#include <QTextLayout>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace velmora::ui {

namespace {
constexpr int kPadding = 12;
constexpr int kActionSize = 32;
constexpr int kActionGap = 4;

QColor textColor(const TableCell& c) { return c.color.isValid() ? c.color : QColor(0x21, 0x21, 0x21); }

// Lays text out on at most maxLines lines of the width, the last one cut with an ellipsis.
QStringList wrapLines(const QString& text, const QFont& font, int width, int maxLines)
{
    const QFontMetrics fm(font);
    if (maxLines <= 1 || width <= 0)
        return { fm.elidedText(QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')), Qt::ElideRight, width) };
    QTextLayout layout(QString(text).replace(QLatin1Char('\n'), QChar::LineSeparator), font);
    QStringList lines;
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        if (lines.size() == maxLines - 1) {
            lines << fm.elidedText(text.mid(line.textStart()).simplified(), Qt::ElideRight, width);
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}
} // namespace

// ---------------------------------------------------------------- model

DataTableModel::DataTableModel(QList<TableColumn> columns, QObject* parent)
    : QAbstractTableModel(parent)
    , m_columns(std::move(columns))
{
}

void DataTableModel::setRows(int count, CellProvider provider)
{
    beginResetModel();
    m_count = std::max(0, count);
    m_provider = std::move(provider);
    endResetModel();
}

TableCell DataTableModel::cell(int row, int column) const
{
    if (!m_provider || row < 0 || row >= m_count || column < 0 || column >= m_columns.size())
        return {};
    return m_provider(row, column);
}

int DataTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_count; }
int DataTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_columns.size()); }

QVariant DataTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return cell(index.row(), index.column()).text;
    return {};
}

QVariant DataTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return {};
    const auto& c = m_columns[section];
    if (role == Qt::DisplayRole)
        return c.title;
    if (role == Qt::DecorationRole && !c.icon.isEmpty())
        return icons::icon(c.icon, Qt::white, 18);
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

// ---------------------------------------------------------------- delegate

DataTableDelegate::DataTableDelegate(DataTableModel* model, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_model(model)
{
}

QList<QRect> DataTableDelegate::actionRects(const QRect& cellRect, int count)
{
    QList<QRect> rects;
    const int total = count * kActionSize + std::max(0, count - 1) * kActionGap;
    int x = cellRect.left() + std::max(4, (cellRect.width() - total) / 2);
    const int y = cellRect.top() + (cellRect.height() - kActionSize) / 2;
    for (int i = 0; i < count; ++i) {
        rects << QRect(x, y, kActionSize, kActionSize);
        x += kActionSize + kActionGap;
    }
    return rects;
}

void DataTableDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const TableCell c = m_model->cell(index.row(), index.column());
    const QRect r = option.rect;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    QColor bg = index.row() % 2 == 0 ? style::rowGrey() : QColor(Qt::white);
    if (option.state & QStyle::State_MouseOver)
        bg = bg.darker(103);
    p->fillRect(r, bg);
    p->setPen(QColor(0xEE, 0xEE, 0xEE));
    p->drawLine(r.bottomLeft(), r.bottomRight());

    QRect content = r.adjusted(kPadding, 0, -kPadding, 0);
    QFont font = option.font;
    font.setPixelSize(14);
    font.setBold(c.bold);

    if (!c.actions.isEmpty()) {
        const auto rects = actionRects(r, int(c.actions.size()));
        for (int i = 0; i < c.actions.size(); ++i) {
            const auto& a = c.actions[i];
            const QColor color = a.color.isValid() ? a.color : style::tealDeep();
            p->setPen(Qt::NoPen);
            p->setBrush(style::withAlpha(color, 28));
            p->drawRoundedRect(rects[i], 8, 8);
            p->setPen(color);
            p->setFont(icons::font(20));
            p->drawText(rects[i], Qt::AlignCenter, icons::glyph(a.icon));
        }
    } else if (!c.image.isNull() || !c.placeholderIcon.isEmpty()) {
        const QSize s = c.imageSize.boundedTo(r.size() - QSize(4, 4));
        const QRect box(content.left(), r.top() + (r.height() - s.height()) / 2, s.width(), s.height());
        QPainterPath clip;
        clip.addRoundedRect(box, 6, 6);
        p->setClipPath(clip);
        if (!c.image.isNull()) {
            const QPixmap scaled = c.image.scaled(box.size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            p->drawPixmap(box, scaled,
                QRect((scaled.width() - box.width()) / 2, (scaled.height() - box.height()) / 2, box.width(), box.height()));
        } else {
            p->fillRect(box, QColor(0xE0, 0xE0, 0xE0));
            p->setPen(QColor(0x9E, 0x9E, 0x9E));
            p->setFont(icons::font(24));
            p->drawText(box, Qt::AlignCenter, icons::glyph(c.placeholderIcon));
        }
        p->setClipping(false);
    } else if (c.badge.isValid()) {
        font.setWeight(QFont::DemiBold); // measured in the weight it is drawn with
        const QFontMetrics fm(font);
        const int iconW = c.icon.isEmpty() ? 0 : 20;
        const int textW = std::min(fm.horizontalAdvance(c.text) + 2, content.width() - iconW - 20); // +2: rounding
        const QRect pill(content.left(), r.top() + (r.height() - 28) / 2, std::max(0, iconW + textW + 20), 28);
        p->setPen(QPen(style::withAlpha(c.badge, 90), 1));
        p->setBrush(style::withAlpha(c.badge, 30));
        p->drawRoundedRect(pill, 14, 14);
        p->setPen(c.badge.darker(115));
        int x = pill.left() + 10;
        if (iconW) {
            p->setFont(icons::font(16));
            p->drawText(QRect(x, pill.top(), 16, pill.height()), Qt::AlignCenter, icons::glyph(c.icon));
            x += iconW;
        }
        p->setFont(font);
        p->drawText(QRect(x, pill.top(), textW, pill.height()), Qt::AlignVCenter | Qt::AlignLeft,
            fm.elidedText(c.text, Qt::ElideRight, textW));
    } else {
        if (!c.icon.isEmpty()) {
            p->setPen(textColor(c));
            p->setFont(icons::font(18));
            p->drawText(QRect(content.left(), r.top(), 20, r.height()), Qt::AlignCenter, icons::glyph(c.icon));
            content.setLeft(content.left() + 26);
        }
        p->setFont(font);
        p->setPen(textColor(c));
        const QStringList lines = wrapLines(c.text, font, content.width(), c.maxLines);
        p->drawText(content, int(c.alignment), lines.join(QLatin1Char('\n')));
    }
    p->restore();
}

bool DataTableDelegate::editorEvent(
    QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    auto* me = static_cast<QMouseEvent*>(event);
    if (me->button() != Qt::LeftButton)
        return false;
    const TableCell c = m_model->cell(index.row(), index.column());
    if (c.actions.isEmpty())
        return false;
    const auto rects = actionRects(option.rect, int(c.actions.size()));
    for (int i = 0; i < rects.size(); ++i) {
        if (rects[i].contains(me->position().toPoint())) {
            Q_EMIT actionClicked(index.row(), c.actions[i], me->globalPosition().toPoint());
            return true;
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
            QToolTip::hideText();
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

// ---------------------------------------------------------------- widget

DataTable::DataTable(QList<TableColumn> columns, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("dataTable"));
    m_model = new DataTableModel(std::move(columns), this);

    m_view = new QTableView;
    m_view->setObjectName(QStringLiteral("dataTableView"));
    m_view->setModel(m_model);
    auto* delegate = new DataTableDelegate(m_model, m_view);
    m_view->setItemDelegate(delegate);
    m_view->setSelectionMode(QAbstractItemView::NoSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setFocusPolicy(Qt::NoFocus);
    m_view->setShowGrid(false);
    m_view->setWordWrap(false);
    m_view->setMouseTracking(true);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setDefaultSectionSize(56);
    m_view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->horizontalHeader()->setHighlightSections(false);
    m_view->horizontalHeader()->setSectionsClickable(false);
    m_view->horizontalHeader()->setFixedHeight(46);
    m_view->horizontalHeader()->setMinimumSectionSize(10);
    m_view->setStyleSheet(
        QStringLiteral("QTableView { border: 1px solid %1; border-radius: 10px; background: white; }"
                       "QHeaderView::section { background: %2; color: white; font-weight: bold; font-size: 14px;"
                       " border: none; padding-left: 12px; }")
            .arg(style::css(style::border()), style::css(style::tealDeep())));
    m_view->viewport()->installEventFilter(this);

    m_empty = new QWidget;
    m_empty->setObjectName(QStringLiteral("emptyState"));
    auto* emptyLayout = new QVBoxLayout(m_empty);
    emptyLayout->addStretch();
    m_emptyIcon = icons::label(QStringLiteral("inventory_2"), style::grey(), 64);
    emptyLayout->addWidget(m_emptyIcon, 0, Qt::AlignHCenter);
    m_emptyTitle = new QLabel;
    m_emptyTitle->setObjectName(QStringLiteral("emptyTitle"));
    m_emptyTitle->setFont(style::font(18, QFont::DemiBold));
    m_emptyTitle->setStyleSheet(QStringLiteral("color: %1;").arg(style::css(style::textMedium())));
    emptyLayout->addWidget(m_emptyTitle, 0, Qt::AlignHCenter);
    m_emptySubtitle = new QLabel;
    m_emptySubtitle->setObjectName(QStringLiteral("emptySubtitle"));
    m_emptySubtitle->setFont(style::font(14));
    m_emptySubtitle->setStyleSheet(QStringLiteral("color: %1;").arg(style::css(style::grey())));
    emptyLayout->addWidget(m_emptySubtitle, 0, Qt::AlignHCenter);
    m_emptyButton = new QPushButton;
    m_emptyButton->setObjectName(QStringLiteral("emptyButton"));
    m_emptyButton->setFlat(true);
    m_emptyButton->setCursor(Qt::PointingHandCursor);
    m_emptyButton->setStyleSheet(QStringLiteral("QPushButton { color: %1; font-size: 15px; font-weight: 600; border: none;"
                                                " padding: 6px 12px; }")
                                     .arg(style::css(style::tealDeep())));
    emptyLayout->addWidget(m_emptyButton, 0, Qt::AlignHCenter);
    emptyLayout->addStretch();
    connect(m_emptyButton, &QPushButton::clicked, this, [this] {
        if (m_onEmptyButton)
            m_onEmptyButton();
    });
    setEmptyState(QStringLiteral("inventory_2"), QStringLiteral("Aucune donnée"));

    m_stack = new QStackedWidget;
    m_stack->addWidget(m_view);
    m_stack->addWidget(m_empty);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);

    connect(
        delegate, &DataTableDelegate::actionClicked, this, [this](int row, const TableAction& action, const QPoint& globalPos) {
            if (action.menu.isEmpty())
                Q_EMIT actionTriggered(row, action.id);
            else
                openMenu(row, action, globalPos);
        });
    connect(m_view, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (m_model->cell(index.row(), index.column()).actions.isEmpty())
            Q_EMIT rowClicked(index.row());
    });
    updatePage();
}

void DataTable::openMenu(int row, const TableAction& action, const QPoint& globalPos)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("tableActionMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const auto& entry : action.menu) {
        const QColor color = entry.color.isValid() ? entry.color : style::textDark();
        QAction* a = menu->addAction(icons::icon(entry.icon, color, 18), entry.tooltip);
        a->setObjectName(entry.id);
        connect(a, &QAction::triggered, this, [this, row, id = entry.id] { Q_EMIT actionTriggered(row, id); });
    }
    menu->popup(globalPos);
}

void DataTable::setRows(int count, CellProvider provider)
{
    m_model->setRows(count, std::move(provider));
    updatePage();
}

int DataTable::rowCount() const { return m_model->rowCount(); }
TableCell DataTable::cell(int row, int column) const { return m_model->cell(row, column); }
QString DataTable::cellText(int row, int column) const { return m_model->cell(row, column).text; }

void DataTable::setRowHeight(int height) { m_view->verticalHeader()->setDefaultSectionSize(height); }

void DataTable::setScrollBarAlwaysOn(bool on)
{
    m_view->setVerticalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
}

void DataTable::setEmptyState(
    const QString& icon, const QString& title, const QString& subtitle, const QString& buttonText, std::function<void()> onButton)
{
    icons::setLabelIcon(m_emptyIcon, icon, style::grey(), 64);
    m_emptyTitle->setText(title);
    m_emptySubtitle->setText(subtitle);
    m_emptySubtitle->setVisible(!subtitle.isEmpty());
    m_emptyButton->setText(buttonText);
    m_emptyButton->setVisible(!buttonText.isEmpty());
    m_onEmptyButton = std::move(onButton);
}

bool DataTable::isShowingEmptyState() const { return m_stack->currentWidget() == m_empty; }

QRect DataTable::actionRect(int row, int column, const QString& actionId) const
{
    const TableCell c = m_model->cell(row, column);
    const QRect cellRect = m_view->visualRect(m_model->index(row, column));
    const auto rects = DataTableDelegate::actionRects(cellRect, int(c.actions.size()));
    for (int i = 0; i < c.actions.size(); ++i)
        if (c.actions[i].id == actionId)
            return rects[i];
    return {};
}

void DataTable::updatePage() { m_stack->setCurrentWidget(m_model->rowCount() == 0 ? m_empty : m_view); }

void DataTable::updateColumnWidths()
{
    const auto& cols = m_model->columns();
    const int total
        = std::accumulate(cols.begin(), cols.end(), 0, [](int s, const TableColumn& c) { return s + std::max(0, c.stretch); });
    if (total <= 0)
        return;
    const int width = m_view->viewport()->width();
    int used = 0;
    for (int i = 0; i < cols.size(); ++i) {
        const int w = i == cols.size() - 1 ? width - used : width * std::max(0, cols[i].stretch) / total;
        m_view->setColumnWidth(i, std::max(0, w));
        used += w;
    }
}

bool DataTable::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view->viewport() && event->type() == QEvent::Resize)
        updateColumnWidths();
    return QWidget::eventFilter(watched, event);
}

} // namespace velmora::ui
