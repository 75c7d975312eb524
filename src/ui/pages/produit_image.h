#pragma once

#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace velmora::ui {

// A picture file read and cropped to fill the size; a null pixmap when the file is missing
// or unreadable.
QPixmap croppedPicture(const QString& path, const QSize& size, qreal devicePixelRatio = 1.0);
QPixmap cropToFill(const QImage& image, const QSize& size, qreal devicePixelRatio = 1.0);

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

// A picture cropped to fill the widget, or a grey placeholder with an image icon and an
// optional text when there is none or it cannot be read.
class PicturePreview : public QWidget {
    Q_OBJECT
public:
    explicit PicturePreview(const QString& placeholderText = {}, QWidget* parent = nullptr);

    void setPath(const QString& path);
    QString path() const { return m_path; }
    bool hasPicture() const { return !m_source.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString m_path;
    QString m_placeholderText;
    QImage m_source;
    QPixmap m_pixmap;
};

} // namespace velmora::ui
