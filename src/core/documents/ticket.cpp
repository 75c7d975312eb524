/*
 * Turns a sale into a receipt for a thermal roll printer and stores the roll settings.
 * ticketDeVente gathers the shop, line and payment data into a Ticket. ticketRows lays it out as
 * rows already wrapped to the roll's printable width. buildTicket adds up the row heights into a
 * single page exactly as tall as the content, then draws the rows using the same height rule. Any
 * width other than the narrow roll is treated as the wide one, both in layout and in the saved
 * settings.
 */
#include "documents/ticket.h"

#include "documents/document_style.h"
#include "sales/balance.h"
#include "sales/counter_sale.h"
#include "util/format.h"
#include "util/settings.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace velmora::documents {

namespace {

// About 2.835 points per millimetre, so the 48 mm and 72 mm printable widths are about 136 and 204
// points.
constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr double kMarginTop = 6 * kPointsPerMm;
constexpr double kMarginBottom = 10 * kPointsPerMm; // room for the cutter
// Minimum space in points kept between the left text of a pair and its right-hand amount.
constexpr double kPairGap = 6;

const char* const kLargeurKey = "ticket/largeur_mm";
const char* const kImprimanteKey = "ticket/imprimante";
const char* const kAutomatiqueKey = "ticket/automatique";

// The narrow roll uses 7 pt body text; any other width uses 8 pt.
int bodySize(int largeurMm) { return largeurMm == kRouleauEtroit ? 7 : 8; }

QFont rowFont(const TicketRow& row) { return documentFont(row.taille, row.gras); }

double rowHeight(const TicketRow& row)
{
    // A rule row is 8 pt tall and a text row is its font height plus 1. Both buildTicket's page
    // height and its drawing use this, so they must stay the same function.
    return row.kind == TicketRow::Kind::Trait ? 8.0 : QFontMetricsF(rowFont(row)).height() + 1;
}

// Words as long as width allows on each line; a word wider than width is cut between letters.
QStringList wrap(const QString& text, const QFontMetricsF& metrics, double width)
{
    QStringList lines;
    QString line;
    // simplified() collapses whitespace, so blank text gives no lines at all. Each word is added
    // to the current line while the result still fits the width.
    for (QString word : text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString tried = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (metrics.horizontalAdvance(tried) <= width) {
            line = tried;
            continue;
        }
        if (!line.isEmpty())
            lines << line;
        line.clear();
        // The cut searches downward from size - 1 and stops at 1 character, so every piece makes
        // progress. A single character wider than width is kept whole and overflows.
        while (metrics.horizontalAdvance(word) > width && word.size() > 1) {
            qsizetype n = word.size() - 1;
            while (n > 1 && metrics.horizontalAdvance(word.left(n)) > width)
                --n;
            lines << word.left(n);
            word = word.mid(n);
        }
        line = word;
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

class Rows {
public:
    // Collects wrapped rows at the printable width and body size of one roll width.
    Rows(int largeurMm)
        : m_width(ticketPrintableWidth(largeurMm))
        , m_size(bodySize(largeurMm))
    {
    }

    // Adds one row per wrapped line, all of the same kind. extra raises the size above the body
    // size, as for the shop name (+3).
    void text(const QString& text, TicketRow::Kind kind, bool gras = false, int extra = 0)
    {
        TicketRow row { kind, {}, {}, m_size + extra, gras };
        for (const QString& line : wrap(text, QFontMetricsF(rowFont(row)), m_width)) {
            row.gauche = line;
            m_rows << row;
        }
    }

    // The left text wrapped beside the right one, which stays on the last line.
    void pair(const QString& left, const QString& right, bool gras = false, int extra = 0)
    {
        TicketRow row { TicketRow::Kind::Paire, {}, {}, m_size + extra, gras };
        const QFontMetricsF metrics(rowFont(row));
        // The left text keeps at least a third of the width even when the right text is wide. In
        // that case the two may overlap on the last line.
        const double room = std::max(m_width / 3, m_width - metrics.horizontalAdvance(right) - kPairGap);
        const QStringList lines = wrap(left, metrics, room);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const bool last = i == lines.size() - 1;
            // Earlier lines become plain left rows; only the last line carries the right text.
            m_rows << TicketRow { last ? TicketRow::Kind::Paire : TicketRow::Kind::Gauche, lines.at(i), last ? right : QString(),
                row.taille, gras };
        }
        // Empty left text still prints the right text alone.
        if (lines.isEmpty())
            m_rows << TicketRow { TicketRow::Kind::Paire, {}, right, row.taille, gras };
    }

    void rule() { m_rows << TicketRow { TicketRow::Kind::Trait, {}, {}, m_size, false }; }

    // Moves the rows out and leaves the builder empty, so it is meant to be called once, at the
    // end.
    QList<TicketRow> take() { return std::move(m_rows); }

private:
    double m_width;
    int m_size;
    QList<TicketRow> m_rows;
};

QString fcfa(double value) { return format::groupedFcfa(value); }

// "10 %", "12,5 %": the discount of a line as a percentage of its gross amount, two decimals at most.
QString remisePercent(double gross, double total)
{
    // Rounds to two decimals: gross 1000 and total 875 give 12.5, which prints as "12,5 %" with
    // the comma. Only called with gross above 0, so there is no division by zero.
    const double pct = std::round((gross - total) / gross * 10000) / 100;
    return sales::formatValue(pct).replace(QLatin1Char('.'), QLatin1Char(',')) + QStringLiteral(" %");
}

} // namespace

Ticket ticketDeVente(const Boutique& boutique, const Vente& vente, const QList<VenteDetail>& details,
    const QList<Payment>& payments, const QHash<qint64, QString>& nomsProduits, const VenteCaisse& caisse)
{
    Ticket t;
    t.boutique = boutique.nom;
    t.adresse = boutique.adresse;
    t.telephone = boutique.telephone;
    // Missing IFU or RCCM become empty strings, which ticketRows then skips.
    t.ifu = boutique.ifu.value_or(QString());
    t.rccm = boutique.rccm.value_or(QString());
    t.venteId = vente.id.value_or(0);
    t.date = vente.date;
    t.caissier = caisse.caissier;
    for (const VenteDetail& d : details) {
        const auto nom = nomsProduits.constFind(d.produitId);
        // A product missing from nomsProduits prints as "Produit #" with its id instead of being
        // dropped.
        t.lignes << TicketLigne { nom != nomsProduits.cend() ? *nom : QStringLiteral("Produit #%1").arg(d.produitId), d.quantite,
            d.prixUnitaire, d.total };
    }
    t.total = vente.total;
    t.montantVerse = caisse.montantVerse;
    // Only what was paid on this sale's id counts; payments for other sales in the list are
    // ignored. A sale without an id uses 0.
    t.paye = sales::paidAmounts(payments).value(t.venteId, 0.0);
    // the first payment, by id: the one taken with the sale
    const auto first = std::min_element(payments.cbegin(), payments.cend(),
        [](const Payment& a, const Payment& b) { return a.id.value_or(0) < b.id.value_or(0); });
    // With no payments the mode stays unset, and ticketRows then chooses the label from the amount
    // paid.
    if (first != payments.cend())
        t.modePaiement = sales::paymentModeOf(first->note);
    return t;
}

// Narrow roll: 48 mm printable. Every other width: 72 mm.
double ticketPrintableWidth(int largeurMm) { return (largeurMm == kRouleauEtroit ? 48 : 72) * kPointsPerMm; }

QString ticketThanks() { return QStringLiteral("Merci pour votre achat et à bientôt !"); }

QList<TicketRow> ticketRows(const Ticket& t, int largeurMm)
{
    using K = TicketRow::Kind;
    Rows rows(largeurMm);
    // The shop name is bold at body size + 3, with "Velmora" used when the name is blank. Address,
    // phone, IFU and RCCM each print only when not blank.
    rows.text(t.boutique.trimmed().isEmpty() ? QStringLiteral("Velmora") : t.boutique, K::Centre, true, 3);
    if (!t.adresse.trimmed().isEmpty())
        rows.text(t.adresse, K::Centre);
    if (!t.telephone.trimmed().isEmpty())
        rows.text(QStringLiteral("Tél : %1").arg(t.telephone.trimmed()), K::Centre);
    if (!t.ifu.trimmed().isEmpty())
        rows.text(QStringLiteral("IFU : %1").arg(t.ifu.trimmed()), K::Centre);
    if (!t.rccm.trimmed().isEmpty())
        rows.text(QStringLiteral("RCCM : %1").arg(t.rccm.trimmed()), K::Centre);
    rows.rule();
    rows.text(QStringLiteral("Ticket N° %1").arg(format::padded(t.venteId, 6)), K::Gauche, true);
    rows.text(QStringLiteral("Date : %1").arg(format::dateTime(t.date)), K::Gauche);
    if (!t.caissier.trimmed().isEmpty())
        rows.text(QStringLiteral("Caissier : %1").arg(t.caissier.trimmed()), K::Gauche);
    rows.rule();
    for (const TicketLigne& l : t.lignes) {
        // the amounts column adds up to the total: a discounted line shows its gross amount, then the discount
        rows.text(l.nom, K::Gauche, true);
        const double gross = double(l.quantite) * l.prixUnitaire;
        // Example: 3 x 1000 with a line total of 2700 prints 3000, then "Remise 10 %" and -300, so
        // the amounts column still adds up to 2700. A line total at or above gross prints the
        // total without a discount row.
        const bool remise = gross > 0 && l.total < gross;
        rows.pair(QStringLiteral("%1 x %2").arg(l.quantite).arg(format::groupThousands(format::whole(l.prixUnitaire))),
            format::groupThousands(format::whole(remise ? gross : l.total)));
        if (remise)
            rows.pair(QStringLiteral("Remise %1").arg(remisePercent(gross, l.total)),
                QStringLiteral("-") + format::groupThousands(format::whole(gross - l.total)));
    }
    rows.rule();
    rows.pair(QStringLiteral("TOTAL"), fcfa(t.total), true, 2);
    if (t.montantVerse && *t.montantVerse > 0) {
        rows.pair(QStringLiteral("Montant versé"), fcfa(*t.montantVerse));
        // Change is never shown below 0, even when the amount handed over is less than the total.
        rows.pair(QStringLiteral("Monnaie rendue"), fcfa(std::max(0.0, *t.montantVerse - t.total)));
    }
    if (t.paye < t.total)
        rows.pair(QStringLiteral("Reste dû"), fcfa(t.total - t.paye), true);
    // An explicit payment mode wins; otherwise "Autre" if something was paid, and "À crédit" if
    // nothing was.
    rows.pair(QStringLiteral("Mode de paiement"),
        t.modePaiement   ? *t.modePaiement
            : t.paye > 0 ? QStringLiteral("Autre")
                         : QStringLiteral("À crédit"));
    rows.rule();
    rows.text(ticketThanks(), K::Centre);
    return rows.take();
}

Document buildTicket(const Ticket& ticket, int largeurMm)
{
    const QList<TicketRow> rows = ticketRows(ticket, largeurMm);
    const double pageWidth = largeurMm * kPointsPerMm;
    const double width = ticketPrintableWidth(largeurMm);
    // Centres the printable width on the roll, with equal side margins.
    const double left = (pageWidth - width) / 2;
    double height = kMarginTop + kMarginBottom;
    for (const TicketRow& row : rows)
        height += rowHeight(row);

    Document document;
    document.setTitle(QStringLiteral("Ticket N° %1").arg(format::padded(ticket.venteId, 6)));
    document.setFileName(QStringLiteral("ticket_%1.pdf").arg(format::padded(ticket.venteId, 6)));
    // One page whose height is the sum of the margins and the rows, rounded up to a whole point so
    // the last row is not cut off.
    document.setPageSize(QSizeF(pageWidth, std::ceil(height)));
    // Captures the rows by value, so the document keeps its own copy after this function returns.
    document.add([rows, left, width](QPainter& painter) {
        double y = kMarginTop;
        painter.setPen(Qt::black);
        for (const TicketRow& row : rows) {
            const double h = rowHeight(row);
            if (row.kind == TicketRow::Kind::Trait) {
                QPen pen(Qt::black, 0.6, Qt::DashLine);
                painter.setPen(pen);
                painter.drawLine(QPointF(left, y + h / 2), QPointF(left + width, y + h / 2));
                // Restores the solid pen so text after a rule is not drawn with the dash settings.
                painter.setPen(Qt::black);
            } else {
                painter.setFont(rowFont(row));
                const QRectF box(left, y, width, h);
                const Qt::Alignment align = row.kind == TicketRow::Kind::Centre ? Qt::AlignHCenter : Qt::AlignLeft;
                painter.drawText(box, align | Qt::AlignVCenter, row.gauche);
                // A pair draws its left and right texts in the same box, one aligned to each edge.
                if (row.kind == TicketRow::Kind::Paire)
                    painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, row.droite);
            }
            y += h;
        }
    });
    return document;
}

TicketSettings TicketSettings::load()
{
    TicketSettings out;
    // A stored width other than the narrow roll, including a missing value read as 0, loads as the
    // wide roll.
    out.largeurMm = Settings::value(QLatin1String(kLargeurKey)).toInt() == kRouleauEtroit ? kRouleauEtroit : kRouleauLarge;
    out.imprimante = Settings::value(QLatin1String(kImprimanteKey)).toString();
    out.automatique = Settings::value(QLatin1String(kAutomatiqueKey)).toBool();
    return out;
}

void TicketSettings::save() const
{
    // Saves the same normalised width that load would produce, so only the two roll values are
    // ever stored.
    Settings::setValue(QLatin1String(kLargeurKey), largeurMm == kRouleauEtroit ? kRouleauEtroit : kRouleauLarge);
    Settings::setValue(QLatin1String(kImprimanteKey), imprimante);
    Settings::setValue(QLatin1String(kAutomatiqueKey), automatique);
}

} // namespace velmora::documents
