#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace velmora {

// The choices of a searchable field: one label per record, in list order. Labels are lowered
// once, so that narrowing thousands of them per keystroke stays cheap.
class SearchOptions {
public:
    SearchOptions() = default;
    explicit SearchOptions(QStringList labels);

    int size() const { return static_cast<int>(m_labels.size()); }
    const QString& label(int index) const { return m_labels.at(index); }
    const QStringList& labels() const { return m_labels; }

    // Positions of the options offered for the typed text: trimmed and lowered, an empty text
    // offers all of them in list order, otherwise those whose lowered label contains it.
    QList<int> offered(const QString& text) const;

    // The first record whose label equals the text exactly (no trimming, case counts), or -1.
    int exactMatch(const QString& text) const;

private:
    QStringList m_labels;
    QStringList m_lowered;
};

} // namespace velmora
