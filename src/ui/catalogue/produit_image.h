#pragma once

#include "ui/components/picture_preview.h"

#include <QHash>
#include <QPixmap>
#include <QString>

namespace velmora::ui {

// Thumbnails of the product table, read once per path (missing files included).
class ThumbnailCache {
public:
    explicit ThumbnailCache(QSize size = QSize(50, 50))
        : m_size(size)
    {
    }
    QPixmap get(const QString& path);
    void clear() { m_cache.clear(); }

private:
    QSize m_size;
    QHash<QString, QPixmap> m_cache;
};

} // namespace velmora::ui
