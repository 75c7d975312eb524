/*
 * Reads an .xlsx file by running an embedded Python script with python3, then turns the JSON it
 * prints into sheet names and a map of cells keyed by their reference. grid() lays those cells out
 * as rows of texts, and position() turns each reference into a zero-based row and column. No state
 * is shared beyond the probe's own members, which the constructor fills once.
 */
#include "support/xlsx_probe.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace velmora::test {

namespace {
// Reads only the first sheet, which it finds through the workbook relationships. The target is
// taken as absolute when it starts with a slash, and relative to xl/ otherwise. A cell without t
// counts as "n", and one without s uses style 0. That style's cellXfs entry supplies the font
// (bold when it has a b), the fill's fgColor rgb, and the horizontal alignment; each is empty when
// absent.
const char* const kScript = R"PY(
import json, re, sys, zipfile
import xml.etree.ElementTree as ET
M = '{http://schemas.openxmlformats.org/spreadsheetml/2006/main}'
R = '{http://schemas.openxmlformats.org/officeDocument/2006/relationships}id'
z = zipfile.ZipFile(sys.argv[1])
wb = ET.fromstring(z.read('xl/workbook.xml'))
sheets = wb.find(M + 'sheets')
rels = ET.fromstring(z.read('xl/_rels/workbook.xml.rels'))
target = [r.get('Target') for r in rels if r.get('Id') == sheets[0].get(R)][0]
path = target.lstrip('/') if target.startswith('/') else 'xl/' + target
def text_of(node):
    # Excel writes characters that XML cannot hold as _xHHHH_.
    raw = ''.join(t.text or '' for t in node.iter(M + 't'))
    return re.sub('_x([0-9A-Fa-f]{4})_', lambda m: chr(int(m.group(1), 16)), raw)
shared = []
if 'xl/sharedStrings.xml' in z.namelist():
    shared = [text_of(si) for si in ET.fromstring(z.read('xl/sharedStrings.xml')).findall(M + 'si')]
styles = ET.fromstring(z.read('xl/styles.xml'))
fonts, fills, xfs = styles.find(M + 'fonts'), styles.find(M + 'fills'), styles.find(M + 'cellXfs')
cells = {}
for c in ET.fromstring(z.read(path)).iter(M + 'c'):
    t = c.get('t', 'n')
    if t == 'inlineStr':
        text = text_of(c.find(M + 'is'))
    elif t == 's':
        text = shared[int(c.find(M + 'v').text)]
    else:
        v = c.find(M + 'v')
        text = v.text if v is not None and v.text else ''
    xf = xfs[int(c.get('s', '0'))]
    fg = fills[int(xf.get('fillId', '0'))].find(M + 'patternFill/' + M + 'fgColor')
    al = xf.find(M + 'alignment')
    cells[c.get('r')] = {'type': t, 'text': text,
        'bold': fonts[int(xf.get('fontId', '0'))].find(M + 'b') is not None,
        'align': al.get('horizontal', '') if al is not None else '',
        'fill': fg.get('rgb', '') if fg is not None else ''}
print(json.dumps({'sheets': [s.get('name') for s in sheets], 'cells': cells}))
)PY";

// "B12" -> (11, 1)
std::pair<int, int> position(const QString& ref)
{
    // Letters are read as base 26 with A as 1, then the digits give the row. For example, "B12"
    // gives col 2 and row 12, returned as (11, 1), and "AA3" gives col 1*26+1 = 27, returned as
    // (2, 26). Only uppercase letters map this way.
    int col = 0;
    int i = 0;
    while (i < ref.size() && ref[i].isLetter())
        col = col * 26 + (ref[i++].unicode() - 'A' + 1);
    return { ref.mid(i).toInt() - 1, col - 1 };
}
} // namespace

XlsxProbe::XlsxProbe(const QString& path)
{
    QProcess python;
    python.start(QStringLiteral("python3"), { QStringLiteral("-c"), QString::fromUtf8(kScript), path });
    // On a timeout after 60 s or a nonzero exit, m_error gets the script's stderr followed by the
    // process error string, and both sheets and cells stay empty. Output that is not a JSON object
    // also leaves both empty, but without an error.
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        m_error = QString::fromUtf8(python.readAllStandardError()) + python.errorString();
        return;
    }
    const QJsonObject root = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    for (const QJsonValue& s : root.value(QStringLiteral("sheets")).toArray())
        m_sheets << s.toString();
    const QJsonObject cells = root.value(QStringLiteral("cells")).toObject();
    for (auto it = cells.begin(); it != cells.end(); ++it) {
        const QJsonObject c = it.value().toObject();
        m_cells.insert(it.key(),
            Cell { c.value(QStringLiteral("type")).toString(), c.value(QStringLiteral("text")).toString(),
                c.value(QStringLiteral("bold")).toBool(), c.value(QStringLiteral("align")).toString(),
                c.value(QStringLiteral("fill")).toString() });
    }
}

// Uses two passes: the first sizes the grid from the largest row and column seen, and the second
// places each cell's text. Cells never written stay empty strings, and an empty map gives an empty
// list.
QList<QStringList> XlsxProbe::grid() const
{
    int rows = 0;
    int cols = 0;
    for (auto it = m_cells.begin(); it != m_cells.end(); ++it) {
        const auto [r, c] = position(it.key());
        rows = std::max(rows, r + 1);
        cols = std::max(cols, c + 1);
    }
    QList<QStringList> out(rows, QStringList(cols));
    for (auto it = m_cells.begin(); it != m_cells.end(); ++it) {
        const auto [r, c] = position(it.key());
        out[r][c] = it.value().text;
    }
    return out;
}

} // namespace velmora::test
