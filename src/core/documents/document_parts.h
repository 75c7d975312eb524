#pragma once

#include "documents/page_layout.h"
#include "settings/boutique.h"

#include <QImage>

#include <optional>

namespace velmora::documents {

// What the header of a document shows beside the shop identity.
struct HeaderInfo {
    QString title; // "FACTURE"
    QString number; // "N° 000042" or a date
};

// The header image across the width with "{title} {number}" under it, or else the gradient band
// with the logo, the shop identity and the title box.
Block buildHeader(const Boutique& boutique, const HeaderInfo& info, const std::optional<QImage>& headerImage,
    const std::optional<QImage>& logo, const QColor& primary);
// The short title line at the top of the pages after the first.
Block buildContinuationHeader(const HeaderInfo& info, const QColor& primary);
// The fiscal identifiers and the city; the page number when there are several pages.
Footer buildFooter(const Boutique& boutique);
// A composer with the shop's header (its logo and header image loaded now) and footer.
PageComposer startDocument(const Boutique& boutique, const HeaderInfo& info, const QColor& primary);

// A bordered card with a value above its label, both centred, and an optional note under them
// (a change against the previous period) in its own colour.
Block buildCard(const QString& value, const QString& label, const QColor& color, const QColor& background, double width,
    const QString& note = {}, const QColor& noteColor = QColor(), int valueSize = 14, double verticalPadding = 12);
Block buildSummaryCard(const QString& value, const QString& label, const QColor& color, double width);
Block buildStatCard(const QString& value, const QString& label, const QColor& color, double width);

struct CardInfo {
    CardInfo(QString value, QString label, QColor color, QString note = {}, QColor noteColor = QColor::fromRgba(color::secondary))
        : value(std::move(value))
        , label(std::move(label))
        , color(std::move(color))
        , note(std::move(note))
        , noteColor(std::move(noteColor))
    {
    }
    QString value;
    QString label;
    QColor color;
    QString note; // none when empty
    QColor noteColor;
};
// Cards of equal width in one row, gap points apart; values of valueSize points (a row of many
// cards takes smaller ones). Statistics cards are a little flatter than summary cards.
Block buildCardRow(const QList<CardInfo>& cards, double width, bool summary, int valueSize = 14, double gap = 12);

// Blocks stacked top to bottom with a gap between them.
Block stack(const QList<Block>& blocks, double gap = 0);
// A block of text lines.
Block textBlock(const TextStack& text);

struct PanelStyle {
    QColor background = QColor::fromRgba(color::panel);
    QColor border = QColor::fromRgba(color::border); // invalid: no border
    double radius = 8;
    double padding = 16;
};
// A rounded panel around content laid out for the inner width.
Block buildPanel(const PanelStyle& style, double width, const std::function<Block(double innerWidth)>& content);
// Two panels side by side, of equal width and height, gap points apart.
Block buildPanelPair(const PanelStyle& style, double width, double gap, const std::function<Block(double)>& left,
    const std::function<Block(double)>& right);

// The totals box: label on the left, amount on the right.
class TotalsBox {
public:
    void addRow(const QString& label, const QString& amount, bool total, const QColor& amountColor = QColor());
    void addDivider();
    void addSpace(double height);
    // A box of the given width pushed to the right of the content width.
    Block build(double width) const;

private:
    struct Row {
        enum Kind { Line, Divider, Space } kind = Line;
        QString label;
        QString amount;
        bool total = false;
        QColor amountColor;
        double height = 0;
    };
    QList<Row> m_rows;
};

} // namespace velmora::documents
