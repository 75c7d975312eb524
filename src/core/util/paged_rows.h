#pragma once

#include <QHash>
#include <QList>

#include <functional>
#include <optional>

namespace velmora {

// The rows of a long list read from the database a block at a time, as a table asks for them:
// only the blocks on screen are read, and a few hundred rows are kept.
template <typename T> class PagedRows {
public:
    using Fetch = std::function<QList<T>(int offset, int limit)>;

    // A new list of count rows; fetch reads limit rows from offset (it may throw: the caller of
    // at() sees the exception, and the block is read again next time).
    // first: the first block's rows when already read.
    void reset(int count, Fetch fetch, std::optional<QList<T>> first = std::nullopt)
    {
        m_count = count;
        m_fetch = std::move(fetch);
        m_blocks.clear();
        if (first)
            m_blocks.insert(0, std::move(*first));
    }
    int count() const { return m_count; }

    // Row row (an empty one when the list is shorter than counted: it changed since).
    const T& at(int row) const
    {
        const int block = row / kBlock;
        auto it = m_blocks.constFind(block);
        if (it == m_blocks.constEnd()) {
            if (m_blocks.size() >= kKeptBlocks)
                m_blocks.clear();
            it = m_blocks.insert(block, m_fetch ? m_fetch(block * kBlock, kBlock) : QList<T>());
        }
        const int index = row % kBlock;
        return row >= 0 && index < it->size() ? it->at(index) : m_empty;
    }

    static constexpr int kBlock = 100;

private:
    static constexpr int kKeptBlocks = 40;
    int m_count = 0;
    Fetch m_fetch;
    mutable QHash<int, QList<T>> m_blocks;
    T m_empty {};
};

} // namespace velmora
