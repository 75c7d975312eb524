/*
 * Builds the reusable parts of a shop document: first-page and continuation headers, a footer,
 * cards, panels and a totals box. Each builder measures its content up front and returns a Block
 * with a fixed height and a paint lambda. The lambda captures the measured text stacks and sizes
 * by value and draws inside the rect it is handed. A Footer's paint also receives the page number
 * and the page count. startDocument loads the shop's images and passes the three page parts to a
 * PageComposer. stack, buildPanel and buildCardRow nest blocks by summing their heights and
 * offsetting the child rects.
 */
#include "documents/document_parts.h"

#include <QLinearGradient>

namespace velmora::documents {

namespace {

// Height in points of the cover-image strip at the top of an image header.
constexpr double headerImageHeight = 120;
// Inset on every side between the band's rounded edge and its logo, identity and title box.
constexpr double bandPadding = 16;
constexpr double logoSize = 60;

QColor rgb(QRgb value) { return QColor::fromRgba(value); }

// Draws image scaled to cover target, cropped around its centre.
void drawCover(QPainter& painter, const QRectF& target, const QImage& image)
{
    // The larger of the two ratios makes the image fill both dimensions. A 400x100 image in a
    // 200x120 target scales by max(0.5, 1.2) = 1.2, so a 166.67x100 region from the middle of the
    // image is drawn.
    const double scale = std::max(target.width() / image.width(), target.height() / image.height());
    const QSizeF source(target.width() / scale, target.height() / scale);
    const QRectF sourceRect(
        (image.width() - source.width()) / 2, (image.height() - source.height()) / 2, source.width(), source.height());
    painter.drawImage(target, image, sourceRect);
}

// Draws image scaled to fit inside box, centred.
void drawContain(QPainter& painter, const QRectF& box, const QImage& image)
{
    // The smaller ratio keeps the whole image inside the box. A 200x100 logo in the 60x60 square
    // scales by 0.3 to 60x30, leaving 15 points above and 15 below.
    const double scale = std::min(box.width() / image.width(), box.height() / image.height());
    const QSizeF size(image.width() * scale, image.height() * scale);
    const QRectF target(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2, size.width(), size.height());
    painter.drawImage(target, image);
}

Block imageHeader(const HeaderInfo& info, const QImage& image, const QColor& primary)
{
    const TextStyle titleStyle { 18, true, primary };
    TextStack title(page::contentWidth, Qt::AlignHCenter);
    title.addParagraph(info.title + QLatin1Char(' ') + info.number, titleStyle);
    Block block;
    // The height covers the image strip, a 20-point gap, and then the centred title and number.
    block.height = headerImageHeight + 20 + title.height();
    // The image and the title stack are captured by value, so the block can still be painted after
    // this function returns.
    block.paint = [image, title](QPainter& painter, const QRectF& rect) {
        drawCover(painter, QRectF(rect.left(), rect.top(), rect.width(), headerImageHeight), image);
        title.paint(painter, QPointF(rect.left(), rect.top() + headerImageHeight + 20));
    };
    return block;
}

double widestWord(const TextStyle& style, const QString& text)
{
    double widest = 0;
    // Empty parts are skipped, so repeated spaces add nothing, and an empty text gives 0.
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        widest = std::max(widest, textWidth(style, word));
    return widest;
}

Block bandHeader(const Boutique& boutique, const HeaderInfo& info, const std::optional<QImage>& logo, const QColor& primary)
{
    constexpr double columnGap = 16; // between the identity and the title box
    constexpr double boxPadding = 20; // the title box's side padding, which shrinks before the title wraps
    constexpr double leastBoxPadding = 8;
    constexpr double leastBoxWidth = 120;
    constexpr int nameSize = 24; // the shop name's size, set smaller down to leastNameSize before it wraps
    constexpr int leastNameSize = 12;
    const QColor white = rgb(color::white);
    const TextStyle titleStyle { 16, true, primary };
    const TextStyle numberStyle { 12, true, primary };
    const TextStyle addressStyle { 11, false, white };
    const TextStyle contactStyle { 10, false, white };
    const QString telephone = QStringLiteral("Tél: ") + boutique.telephone;
    const QString email = QStringLiteral("Email: ") + boutique.email;
    const QString contact = telephone + QStringLiteral(" | ") + email;
    const QString site = boutique.siteWeb ? QStringLiteral("Site: ") + *boutique.siteWeb : QString();

    // The logo takes its square plus a 12-point gap. Without a logo, the identity starts right at
    // the padding.
    const double logoSpace = logo ? logoSize + 12 : 0;
    // This width is shared by the identity column and the title box once the padding, the logo and
    // the gap between the column and the box are removed.
    const double available = page::contentWidth - 2 * bandPadding - logoSpace - columnGap;

    // the title box at its natural width, or, when the shop name needs it, down to its longest
    // word with tighter padding
    const double numberWidth = textWidth(numberStyle, info.number);
    const double titleWidth = std::max(textWidth(titleStyle, info.title), numberWidth);
    const double naturalBox = titleWidth + 2 * boxPadding;
    // oneLineBox keeps the title unwrapped using the tightest padding, clamped between
    // leastBoxWidth and the natural width. For example, a 200-point title gives min(240, max(120,
    // 216)) = 216. wrappedBox lets the title break, so only its widest word and the number must
    // fit.
    const double oneLineBox = std::min(naturalBox, std::max(leastBoxWidth, titleWidth + 2 * leastBoxPadding));
    const double wrappedBox = std::min(
        naturalBox, std::max(leastBoxWidth, std::max(widestWord(titleStyle, info.title), numberWidth) + 2 * leastBoxPadding));

    // The shop name on one line: at its size beside the title on one line, else set smaller, else
    // beside the title broken between its words, else broken between its own words.
    TextStyle nameStyle { nameSize, true, white };
    double leastBox = wrappedBox;
    bool nameWhole = false;
    // Tries the wider one-line box first. For each box, the name shrinks one point at a time from
    // 24 down to 12 until it fits beside the box. The inner loop stops on success, so nameStyle
    // keeps the first size that fits and leastBox the box that allowed it.
    for (const double box : { oneLineBox, wrappedBox }) {
        for (int size = nameSize; size >= leastNameSize && !nameWhole; --size) {
            nameStyle.size = size;
            nameWhole = textWidth(nameStyle, boutique.nom) <= available - box;
        }
        if (nameWhole) {
            leastBox = box;
            break;
        }
    }
    // When neither box lets the name fit whole, it is set at the least size and wraps between its
    // words.
    if (!nameWhole)
        nameStyle.size = leastNameSize;

    // the shop identity takes the width it needs first: each line whole
    const double needed = std::max({ nameWhole ? textWidth(nameStyle, boutique.nom) : widestWord(nameStyle, boutique.nom),
        textWidth(addressStyle, boutique.adresse), textWidth(contactStyle, contact), textWidth(contactStyle, site) });
    // The box gets whatever the identity leaves, but never less than leastBox (so the name fits as
    // chosen) and never more than its natural width. For example, available 400, needed 250,
    // leastBox 130 and natural 180 give 150.
    const double boxWidth = std::clamp(available - needed, leastBox, naturalBox);
    // The spare width is split evenly between the two sides, held between 8 and 20. When 8 wins,
    // the stack is narrower than titleWidth and the title wraps.
    const double padding = std::clamp((boxWidth - titleWidth) / 2, leastBoxPadding, boxPadding);
    // The identity column gets the rest, which can be less than needed when leastBox wins; its
    // lines then wrap.
    const double columnWidth = available - boxWidth;

    TextStack box(boxWidth - 2 * padding, Qt::AlignHCenter);
    box.addParagraph(info.title, titleStyle);
    box.addParagraph(info.number, numberStyle, 4);
    // Adds 12 points above and below the text, matching the top offset used when painting.
    const double boxHeight = box.height() + 24;

    TextStack identity(columnWidth);
    identity.addParagraph(boutique.nom, nameStyle);
    identity.addParagraph(boutique.adresse, addressStyle, 4);
    // The contact line stays whole when it fits the column. Otherwise the telephone and the email
    // go on separate lines.
    if (textWidth(contactStyle, contact) <= columnWidth) {
        identity.addParagraph(contact, contactStyle, 3);
    } else { // broken at its separator rather than inside a word
        identity.addParagraph(telephone, contactStyle, 3);
        identity.addParagraph(email, contactStyle);
    }
    if (boutique.siteWeb)
        identity.addParagraph(site, contactStyle, 3);

    // The band is as tall as the tallest of the logo, the identity and the title box. Each of them
    // is centred vertically on middle when painted.
    const double inner = std::max({ logo ? logoSize : 0.0, identity.height(), boxHeight });
    Block block;
    block.height = inner + 2 * bandPadding;
    block.paint = [=](QPainter& painter, const QRectF& rect) {
        // A left-to-right gradient from the primary colour to its shade.
        QLinearGradient gradient(rect.topLeft(), rect.topRight());
        gradient.setColorAt(0, primary);
        gradient.setColorAt(1, shade(primary));
        painter.setPen(Qt::NoPen);
        painter.setBrush(gradient);
        painter.drawRoundedRect(rect, 8, 8);

        const double middle = rect.top() + bandPadding + inner / 2;
        double x = rect.left() + bandPadding;
        if (logo) {
            drawContain(painter, QRectF(x, middle - logoSize / 2, logoSize, logoSize), *logo);
            x += logoSpace;
        }
        identity.paint(painter, QPointF(x, middle - identity.height() / 2));

        // The title box sits flush against the right padding, centred vertically.
        const QRectF boxRect(rect.right() - bandPadding - boxWidth, middle - boxHeight / 2, boxWidth, boxHeight);
        drawBox(painter, boxRect, 6, white);
        box.paint(painter, QPointF(boxRect.left() + padding, boxRect.top() + 12));
    };
    return block;
}

} // namespace

Block buildHeader(const Boutique& boutique, const HeaderInfo& info, const std::optional<QImage>& headerImage,
    const std::optional<QImage>& logo, const QColor& primary)
{
    // A header image takes precedence. The band, with the shop identity and the logo, is drawn
    // only when there is no header image.
    if (headerImage)
        return imageHeader(info, *headerImage, primary);
    return bandHeader(boutique, info, logo, primary);
}

Block buildContinuationHeader(const HeaderInfo& info, const QColor& primary)
{
    TextStack line(page::contentWidth);
    line.addParagraph(QStringLiteral("%1 %2 (suite)").arg(info.title, info.number), { 12, true, primary });
    Block block;
    // The height covers the text, a 6-point gap, a 1-point divider and 12 points before the
    // content. The divider is drawn at 6.5, the middle of its 1-point band.
    block.height = line.height() + 6 + 1 + 12;
    block.paint = [line](QPainter& painter, const QRectF& rect) {
        line.paint(painter, rect.topLeft());
        const double y = rect.top() + line.height() + 6.5;
        drawHorizontalLine(painter, rect.left(), rect.right(), y, rgb(color::divider));
    };
    return block;
}

Footer buildFooter(const Boutique& boutique)
{
    const TextStyle fiscalStyle { 10, true, rgb(color::darkBlue) };
    const TextStyle cityStyle { 10, true, rgb(color::brown) };
    const TextStyle pageStyle { 9, false, rgb(color::secondary) };
    const QString fiscal = footerFiscalLine(boutique);
    const QString city = footerCity(boutique.adresse);

    TextStack lines(page::contentWidth, Qt::AlignHCenter);
    lines.addParagraph(fiscal, fiscalStyle);
    // The city and the country follow the fiscal line, with a 6-point gap only when the fiscal
    // line has text.
    lines.addRuns({ { city, cityStyle }, { QStringLiteral(" - BURKINA FASO"), fiscalStyle } }, fiscal.isEmpty() ? 0 : 6);
    // The top of the last line within the stack, so the page number can be placed on the city
    // line.
    const double lastTop = lines.height() - lineHeight(cityStyle);

    Footer footer;
    footer.height = 12 + lines.height() + 12;
    footer.paint = [lines, lastTop, pageStyle](QPainter& painter, const QRectF& rect, int page, int pageCount) {
        lines.paint(painter, QPointF(rect.left(), rect.top() + 12));
        // A single-page document gets no page number.
        if (pageCount > 1) {
            const QString text = QStringLiteral("Page %1/%2").arg(page).arg(pageCount);
            // Right-aligned by subtracting the text's measured width from the right edge.
            drawTextLine(painter, rect.right() - textWidth(pageStyle, text), rect.top() + 12 + lastTop + 1, pageStyle, text);
        }
    };
    return footer;
}

PageComposer startDocument(const Boutique& boutique, const HeaderInfo& info, const QColor& primary)
{
    // An empty optional means no image: the band has no logo, or the band header is used instead
    // of the image header.
    const std::optional<QImage> logo = loadImage(boutique.logoPath);
    const std::optional<QImage> headerImage = loadImage(boutique.headerImagePath);
    return PageComposer(
        buildHeader(boutique, info, headerImage, logo, primary), buildContinuationHeader(info, primary), buildFooter(boutique));
}

Block buildCard(const QString& value, const QString& label, const QColor& color, const QColor& background, double width,
    const QString& note, const QColor& noteColor, int valueSize, double verticalPadding)
{
    // The text sits 12 points in from each side, matching the paint offset.
    TextStack text(width - 24, Qt::AlignHCenter);
    text.addParagraph(value, { valueSize, true, color });
    const TextStyle labelStyle { 10, false, rgb(color::secondary) };
    const TextStyle noteStyle { 9, true, noteColor };
    const QString gap = QStringLiteral("   ");
    // The note beside the label when both fit on the line, under it otherwise.
    if (!note.isEmpty() && textWidth(labelStyle, label + gap) + textWidth(noteStyle, note) <= text.width()) {
        // The label and the note share one line, separated by three spaces, 4 points below the
        // value.
        text.addRuns({ { label + gap, labelStyle }, { note, noteStyle } }, 4);
    } else {
        text.addParagraph(label, labelStyle, 4);
        if (!note.isEmpty())
            text.addParagraph(note, noteStyle, 3);
    }
    Block block;
    // verticalPadding applies above and below; buildCardRow passes 12 for summary rows and 9
    // otherwise.
    block.height = text.height() + 2 * verticalPadding;
    block.paint = [text, color, background, verticalPadding](QPainter& painter, const QRectF& rect) {
        drawBox(painter, rect, 6, background, color);
        text.paint(painter, QPointF(rect.left() + 12, rect.top() + verticalPadding));
    };
    return block;
}

Block buildSummaryCard(const QString& value, const QString& label, const QColor& color, double width)
{
    // Only the background differs from buildStatCard: the card colour here, white there. The note,
    // value size and padding take their defaults.
    return buildCard(value, label, color, rgb(color::card), width);
}

Block buildStatCard(const QString& value, const QString& label, const QColor& color, double width)
{
    return buildCard(value, label, color, rgb(color::white), width);
}

Block buildCardRow(const QList<CardInfo>& cards, double width, bool summary, int valueSize, double gap)
{
    const qsizetype n = cards.size();
    // The cards get equal widths after the gaps: 3 cards in 500 points with a 10-point gap are
    // (500 - 20) / 3 = 160 each. With no cards, the row has height 0.
    const double cardWidth = n > 0 ? (width - gap * static_cast<double>(n - 1)) / static_cast<double>(n) : width;
    QList<Block> blocks;
    double height = 0;
    for (const CardInfo& card : cards) {
        blocks << buildCard(card.value, card.label, card.color, rgb(summary ? color::card : color::white), cardWidth, card.note,
            card.noteColor, valueSize, summary ? 12 : 9);
        height = std::max(height, blocks.last().height);
    }
    Block block;
    block.height = height;
    // Each card is painted with the row's full height, so shorter cards stretch their boxes to
    // match the tallest.
    block.paint = [blocks, cardWidth, gap](QPainter& painter, const QRectF& rect) {
        double x = rect.left();
        for (const Block& card : blocks) {
            card.paint(painter, QRectF(x, rect.top(), cardWidth, rect.height()));
            x += cardWidth + gap;
        }
    };
    return block;
}

Block stack(const QList<Block>& blocks, double gap)
{
    Block block;
    for (qsizetype i = 0; i < blocks.size(); ++i)
        block.height += blocks.at(i).height + (i > 0 ? gap : 0);
    block.paint = [blocks, gap](QPainter& painter, const QRectF& rect) {
        double y = rect.top();
        for (const Block& b : blocks) {
            // A block without a paint function still takes up its height, acting as a spacer.
            if (b.paint)
                b.paint(painter, QRectF(rect.left(), y, rect.width(), b.height));
            y += b.height + gap;
        }
    };
    return block;
}

Block textBlock(const TextStack& text)
{
    Block block;
    block.height = text.height();
    block.paint = [text](QPainter& painter, const QRectF& rect) { text.paint(painter, rect.topLeft()); };
    return block;
}

Block buildPanel(const PanelStyle& style, double width, const std::function<Block(double)>& content)
{
    // The content is laid out once, at build time, for the width left inside the padding.
    const Block inner = content(width - 2 * style.padding);
    Block block;
    block.height = inner.height + 2 * style.padding;
    block.paint = [style, inner](QPainter& painter, const QRectF& rect) {
        drawBox(painter, rect, style.radius, style.background, style.border);
        const QRectF innerRect = rect.adjusted(style.padding, style.padding, -style.padding, -style.padding);
        // The inner block gets its own height rather than the panel's, so its content stays at the
        // top when the panel is stretched.
        inner.paint(painter, QRectF(innerRect.left(), innerRect.top(), innerRect.width(), inner.height));
    };
    return block;
}

Block buildPanelPair(const PanelStyle& style, double width, double gap, const std::function<Block(double)>& left,
    const std::function<Block(double)>& right)
{
    // Two equal halves with the gap between them; each panel lays out its content at half the
    // width.
    const double half = (width - gap) / 2;
    const Block a = buildPanel(style, half, left);
    const Block b = buildPanel(style, half, right);
    Block block;
    block.height = std::max(a.height, b.height);
    block.paint = [a, b, half, gap](QPainter& painter, const QRectF& rect) {
        // both panels take the height of the taller one; content stays at the top
        a.paint(painter, QRectF(rect.left(), rect.top(), half, rect.height()));
        b.paint(painter, QRectF(rect.left() + half + gap, rect.top(), half, rect.height()));
    };
    return block;
}

void TotalsBox::addRow(const QString& label, const QString& amount, bool total, const QColor& amountColor)
{
    Row row;
    row.label = label;
    row.amount = amount;
    row.total = total;
    // An invalid colour, such as a default-constructed QColor, falls back to the normal text
    // colour.
    row.amountColor = amountColor.isValid() ? amountColor : rgb(color::text);
    // 4 points above and below an 11-point line, which is bold for a total.
    row.height = 4 + lineHeight({ 11, total }) + 4;
    m_rows << row;
}

void TotalsBox::addDivider()
{
    Row row;
    row.kind = Row::Divider;
    // The divider is drawn across the middle of this 9-point row.
    row.height = 9;
    m_rows << row;
}

void TotalsBox::addSpace(double height)
{
    Row row;
    row.kind = Row::Space;
    row.height = height;
    m_rows << row;
}

Block TotalsBox::build(double width) const
{
    constexpr double padding = 16;
    Block block;
    // 16 points of padding top and bottom plus each row's height. The rows are copied into the
    // lambda, so a later addRow does not change a block already built.
    block.height = 2 * padding;
    for (const Row& row : m_rows)
        block.height += row.height;
    block.paint = [rows = m_rows, width](QPainter& painter, const QRectF& rect) {
        // The box keeps the width given to build and is right-aligned in the rect, whatever the
        // rect's width.
        const QRectF box(rect.right() - width, rect.top(), width, rect.height());
        drawBox(painter, box, 8, rgb(color::panel), rgb(color::border));
        const double left = box.left() + padding;
        const double right = box.right() - padding;
        double y = box.top() + padding;
        for (const Row& row : rows) {
            if (row.kind == Row::Divider) {
                drawHorizontalLine(painter, left, right, y + row.height / 2, rgb(color::divider));
            } else if (row.kind == Row::Line) {
                const TextStyle labelStyle { 11, row.total, rgb(color::text) };
                const TextStyle amountStyle { 11, row.total, row.amountColor };
                drawTextLine(painter, left, y + 4, labelStyle, row.label);
                // Amounts are right-aligned at the inner right edge, while labels start at the
                // inner left edge.
                drawTextLine(painter, right - textWidth(amountStyle, row.amount), y + 4, amountStyle, row.amount);
            }
            // Space rows draw nothing but still move y down.
            y += row.height;
        }
    };
    return block;
}

} // namespace velmora::documents
