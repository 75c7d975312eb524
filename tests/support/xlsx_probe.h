#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace velmora::test {

// Reads an .xlsx file with Python's zipfile and xml modules, a reader that shares nothing
// with the writer: sheet names, and each written cell with its type and style.
class XlsxProbe {
public:
    struct Cell {
        QString type; // "inlineStr" or "s" for texts, "n" for numbers, ...
        QString text;
        bool bold = false;
        QString align; // horizontal alignment
        QString fill; // ARGB of the solid fill, e.g. FFE8F5E8
    };

    explicit XlsxProbe(const QString& path);

    bool ok() const { return m_error.isEmpty(); }
    const QString& error() const { return m_error; }
    const QStringList& sheets() const { return m_sheets; }
    const QMap<QString, Cell>& cells() const { return m_cells; } // by reference: "A1", "B2", ...
    // The texts of the first sheet as rows of columns (missing cells empty), up to its last
    // written row and column.
    QList<QStringList> grid() const;

private:
    QString m_error;
    QStringList m_sheets;
    QMap<QString, Cell> m_cells;
};

} // namespace velmora::test
