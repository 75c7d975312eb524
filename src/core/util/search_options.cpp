/*
 * Keeps each label together with a lower-cased copy made once in the constructor. offered()
 * searches the copies for a substring, while exactMatch() compares the labels as they were given.
 */
#include "util/search_options.h"

namespace velmora {

SearchOptions::SearchOptions(QStringList labels)
    : m_labels(std::move(labels))
{
    m_lowered.reserve(m_labels.size());
    for (const QString& l : m_labels)
        m_lowered << l.toLower();
}

QList<int> SearchOptions::offered(const QString& text) const
{
    // Typing " Ab " searches for "ab", which matches a label such as "Cab".
    const QString needle = text.trimmed().toLower();
    QList<int> out;
    out.reserve(m_labels.size());
    for (int i = 0; i < size(); ++i)
        if (needle.isEmpty() || m_lowered.at(i).contains(needle, Qt::CaseSensitive))
            out.append(i);
    return out;
}

int SearchOptions::exactMatch(const QString& text) const
{
    // The length is compared first, so labels of a different size are rejected before a full
    // comparison.
    for (int i = 0; i < size(); ++i)
        if (m_labels.at(i).size() == text.size() && m_labels.at(i) == text)
            return i;
    return -1;
}

} // namespace velmora
