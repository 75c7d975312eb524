/*
 * Writes the PDF bytes into a temporary file once, then answers each query by running a poppler
 * tool (pdftotext, pdfinfo or pdffonts) on that file and parsing its standard output. Nothing is
 * cached, so every call, including each call of text() and lines(), starts a new process.
 */
#pragma once

#include <QByteArray>
#include <QDir>
#include <QList>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryFile>

namespace velmora::test {

// Reads PDF bytes back with poppler's command-line tools.
class PdfProbe {
public:
    explicit PdfProbe(const QByteArray& pdf)
    {
        m_file.setFileTemplate(QDir::tempPath() + QStringLiteral("/velmora-XXXXXX.pdf"));
        if (m_file.open()) {
            m_file.write(pdf);
            // The flush makes every byte reach the file before an outside tool opens it by name.
            m_file.flush();
        }
    }

    // pdftotext -layout: one text per page (split at the form feeds).
    QStringList pages() const
    {
        QStringList pages
            = run(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), m_file.fileName(), QStringLiteral("-") })
                  .split(QLatin1Char('\f'));
        // pdftotext ends every page with a form feed, so splitting leaves one extra piece after
        // the last page. For example, "A\fB\f" splits into "A", "B" and "", and dropping the blank
        // tail gives two pages.
        if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
            pages.removeLast();
        return pages;
    }
    QString text() const { return pages().join(QLatin1Char('\f')); }
    // The lines of the text, trimmed, without the empty ones.
    QStringList lines() const
    {
        QStringList out;
        for (const QString& line : text().split(QLatin1Char('\n'))) {
            const QString t = line.trimmed();
            if (!t.isEmpty())
                out << t;
        }
        return out;
    }
    // A word with its box in points, from the page's top-left corner.
    struct Word {
        QString text;
        QRectF box;
    };
    // pdftotext -bbox: the words of each page.
    QList<QList<Word>> words() const
    {
        // The pattern matches either a page's opening tag or one whole word element. Groups 1 to 4
        // are xMin, yMin, xMax and yMax, and group 5 is the escaped text, which cannot hold '<'.
        static const QRegularExpression tag(
            QStringLiteral(R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
        QList<QList<Word>> result;
        const QString html
            = run(QStringLiteral("pdftotext"), { QStringLiteral("-bbox"), m_file.fileName(), QStringLiteral("-") });
        for (auto it = tag.globalMatch(html); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            if (m.captured(0).startsWith(QStringLiteral("<page"))) {
                result.append(QList<Word>());
                continue;
            }
            // A word that appears before any page tag has no list to go into, so it is skipped.
            if (result.isEmpty())
                continue;
            QString text = m.captured(5);
            // &amp; is replaced last, so an escaped "&amp;lt;" becomes "&lt;" rather than "<".
            text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
                .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
                .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
                .replace(QStringLiteral("&apos;"), QStringLiteral("'"))
                .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
            const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
            const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
            result.last().append(Word { text, QRectF(topLeft, bottomRight) });
        }
        return result;
    }
    QString info() const { return run(QStringLiteral("pdfinfo"), { m_file.fileName() }); }
    QString fonts() const { return run(QStringLiteral("pdffonts"), { m_file.fileName() }); }

private:
    // Waits up to 30 seconds. If the tool is missing or still running, it returns whatever output
    // came so far, possibly nothing, and reports no error.
    QString run(const QString& program, const QStringList& args) const
    {
        QProcess process;
        process.start(program, args);
        process.waitForFinished(30000);
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    // Kept open for the probe's whole life; QTemporaryFile deletes the file when the probe is
    // destroyed.
    mutable QTemporaryFile m_file;
};

} // namespace velmora::test
