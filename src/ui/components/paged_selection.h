#pragma once

#include <QList>

#include <functional>
#include <optional>

namespace velmora::ui {

// What a paged list screen shows for one selection: the filter and order asked for, the figures
// over the rows passing it and the first rows (the others are read as the table asks for them).
template <typename Filter, typename Sort, typename Figures, typename Row> struct PagedSelection {
    Filter filter;
    Sort sort {};
    bool ascending = false;
    Figures figures;
    QList<Row> first;

    bool sameAs(const Filter& f, Sort s, bool a) const { return filter == f && sort == s && ascending == a; }
};

// The selection read with a screen's data (in readData(), where a failure keeps the rows shown
// and is reported by the loading) and shown by the showData() that follows; a later showData()
// reads the selection the filters ask for.
template <typename Selection> class SelectionReader {
public:
    // Throws what read throws.
    void readWithData(const std::function<Selection()>& read)
    {
        m_failed = true;
        m_read = read();
        m_failed = false;
    }
    // The selection to show: the one read with the data when wanted accepts it, else read again
    // (throws what read throws); none after a failed loading, the rows then staying as they were.
    std::optional<Selection> next(const std::function<bool(const Selection&)>& wanted, const std::function<Selection()>& read)
    {
        if (m_failed) {
            m_failed = false;
            return std::nullopt;
        }
        std::optional<Selection> s = std::move(m_read);
        m_read.reset();
        if (!s || !wanted(*s))
            s = read();
        return s;
    }

private:
    std::optional<Selection> m_read;
    bool m_failed = false;
};

} // namespace velmora::ui
