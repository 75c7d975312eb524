/*
 * Caches thumbnails by path: the first request crops the picture to m_size, and later requests
 * reuse it; an empty path gives a null pixmap that is not cached.
 */
#include "ui/catalogue/produit_image.h"

namespace velmora::ui {

QPixmap ThumbnailCache::get(const QString& path)
{
    if (path.isEmpty())
        return {};
    const auto it = m_cache.constFind(path);
    if (it != m_cache.constEnd())
        return *it;
    const QPixmap p = croppedPicture(path, m_size, 2.0);
    m_cache.insert(path, p);
    return p;
}

} // namespace velmora::ui
