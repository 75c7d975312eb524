/*
 * Lays out product labels on A4 sheets and paints each one with its name, price and a Code 128
 * barcode of the shop's code. buildEtiquettes only works out a box for each copy, opening a new
 * page every kEtiquettesParPage copies, and queues a painter callback; paintEtiquette does the
 * drawing when the document is rendered. etiquettesPossibles proposes one label for each eligible
 * product, and refusEtiquettes is the check to run before building.
 */
#include "documents/etiquettes.h"

#include "catalogue/barcodes.h"
#include "catalogue/produit_rules.h"
#include "documents/document_style.h"
#include "util/format.h"

#include <QFontMetricsF>
#include <QPainter>

namespace velmora::documents {

namespace {

// Labels tile the whole page with no margin, so each box is an exact fraction of the page size.
constexpr double kLabelWidth = Document::pageWidth / kEtiquettesColonnes;
constexpr double kLabelHeight = Document::pageHeight / kEtiquettesLignes;
constexpr double kPadding = 8;
constexpr int kQuietModules = 10; // white on each side of the bars, for the scanner

void paintEtiquette(QPainter& painter, const QRectF& box, const Etiquette& e)
{
    const QRectF inner = box.adjusted(kPadding, kPadding, -kPadding, -kPadding);
    painter.setPen(QColor(color::text));

    // The name on two lines at most, the second cut with "…".
    const QFont nameFont = documentFont(9, true);
    painter.setFont(nameFont);
    const QFontMetricsF metrics(nameFont);
    QString name = e.nom.simplified();
    const QStringList words = name.split(QLatin1Char(' '));
    QString first;
    qsizetype used = 0;
    // The first word is always taken, even when it is too wide for the line, so the first line is
    // never empty; it is then elided.
    for (const QString& w : words) {
        const QString tried = first.isEmpty() ? w : first + QLatin1Char(' ') + w;
        if (metrics.horizontalAdvance(tried) > inner.width() && !first.isEmpty())
            break;
        first = tried;
        ++used;
    }
    // Every remaining word goes to the second line, which is elided if it is still too long.
    const QString second = words.mid(used).join(QLatin1Char(' '));
    const double line = metrics.height();
    painter.drawText(QRectF(inner.left(), inner.top(), inner.width(), line), Qt::AlignHCenter | Qt::AlignVCenter,
        metrics.elidedText(first, Qt::ElideRight, inner.width()));
    if (!second.isEmpty())
        painter.drawText(QRectF(inner.left(), inner.top() + line, inner.width(), line), Qt::AlignHCenter | Qt::AlignVCenter,
            metrics.elidedText(second, Qt::ElideRight, inner.width()));

    const QFont priceFont = documentFont(11, true);
    painter.setFont(priceFont);
    // The price sits two name lines down whether or not the second line was used, so prices line
    // up across labels.
    const double priceTop = inner.top() + 2 * line + 1;
    const double priceHeight = QFontMetricsF(priceFont).height();
    painter.drawText(QRectF(inner.left(), priceTop, inner.width(), priceHeight), Qt::AlignHCenter | Qt::AlignVCenter,
        format::groupedFcfa(e.prix));

    // The bars, as wide as the label allows up to one point a module, centred.
    const std::optional<QList<int>> values = barcodes::code128Values(e.code);
    // A code that cannot be encoded gets neither bars nor digits, while the name and price are
    // still drawn.
    if (!values)
        return;
    const QList<int> widths = barcodes::code128Widths(*values);
    int modules = 2 * kQuietModules;
    for (int w : widths)
        modules += w;
    // The quiet zones count in the scaling but are left blank: with 90 modules of bars, 110 in
    // all, an inner width of 99 points gives modules of 0.9 points, while a wider label stays at 1
    // point.
    const double module = std::min(1.0, inner.width() / modules);
    const QFont codeFont = documentFont(7, false);
    const double codeHeight = QFontMetricsF(codeFont).height();
    const double barsTop = priceTop + priceHeight + 2;
    // The bars keep at least 8 points of height, even when that pushes the digits below the inner
    // box.
    const double barsHeight = std::max(8.0, inner.bottom() - codeHeight - barsTop);
    double x = inner.center().x() - (modules - 2 * kQuietModules) * module / 2;
    for (qsizetype i = 0; i < widths.size(); ++i) {
        const double w = widths.at(i) * module;
        // Widths alternate bar and space, starting with a bar, so only the even entries are
        // filled.
        if (i % 2 == 0)
            painter.fillRect(QRectF(x, barsTop, w, barsHeight), Qt::black);
        x += w;
    }
    painter.setFont(codeFont);
    painter.drawText(
        QRectF(inner.left(), barsTop + barsHeight, inner.width(), codeHeight), Qt::AlignHCenter | Qt::AlignVCenter, e.code);
}

} // namespace

QList<Etiquette> etiquettesPossibles(const QList<Produit>& produits)
{
    QList<Etiquette> out;
    for (const Produit& p : produits)
        if (p.id && !p.codeBarres)
            out.append({ p.nom, p.prix, catalogue::barcode(*p.id), 1 });
    return out;
}

std::optional<QString> refusEtiquettes(const QList<Etiquette>& etiquettes)
{
    qint64 total = 0;
    // Negative quantities count as none, and the sum is 64-bit so that large quantities cannot
    // wrap around.
    for (const Etiquette& e : etiquettes)
        total += std::max(0, e.quantite);
    if (total == 0)
        return QStringLiteral("Choisissez au moins une étiquette");
    if (total > kEtiquettesMax)
        return QStringLiteral("%1 étiquettes au plus par impression").arg(kEtiquettesMax);
    return std::nullopt;
}

Document buildEtiquettes(const QList<Etiquette>& etiquettes)
{
    Document document;
    document.setTitle(QStringLiteral("Étiquettes"));
    document.setFileName(QStringLiteral("etiquettes.pdf"));
    int slot = 0;
    for (const Etiquette& e : etiquettes) {
        // slot runs across all products, so a product's labels continue where the previous
        // product's labels ended; a quantity of zero or less adds nothing.
        for (int n = 0; n < e.quantite; ++n, ++slot) {
            const int onPage = slot % kEtiquettesParPage;
            if (onPage == 0)
                document.newPage();
            const QRectF box((onPage % kEtiquettesColonnes) * kLabelWidth, (onPage / kEtiquettesColonnes) * kLabelHeight,
                kLabelWidth, kLabelHeight);
            // The box and the label are captured by copy, so painting later does not depend on the
            // caller's list.
            document.add([box, e](QPainter& painter) { paintEtiquette(painter, box, e); });
        }
    }
    return document;
}

} // namespace velmora::documents
