#pragma once

#include <QByteArray>
#include <QDir>
#include <QProcess>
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
            m_file.flush();
        }
    }

    // pdftotext -layout: one text per page (split at the form feeds).
    QStringList pages() const
    {
        QStringList pages
            = run(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), m_file.fileName(), QStringLiteral("-") })
                  .split(QLatin1Char('\f'));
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
    QString info() const { return run(QStringLiteral("pdfinfo"), { m_file.fileName() }); }
    QString fonts() const { return run(QStringLiteral("pdffonts"), { m_file.fileName() }); }

private:
    QString run(const QString& program, const QStringList& args) const
    {
        QProcess process;
        process.start(program, args);
        process.waitForFinished(30000);
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    mutable QTemporaryFile m_file;
};

} // namespace velmora::test
