#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace velmora::ui {

// A picture file read and cropped to fill the size; a null pixmap when the file is missing
// or unreadable.
QPixmap croppedPicture(const QString& path, const QSize& size, qreal devicePixelRatio = 1.0);
QPixmap cropToFill(const QImage& image, const QSize& size, qreal devicePixelRatio = 1.0);

// A picture in a rounded box, cropped to fill it (Cover) or whole inside it (Contain), or a
// grey placeholder with an icon and an optional text when there is none. A file that exists
// but cannot be decoded shows the unreadable icon when one is set, else the placeholder.
class PicturePreview : public QWidget {
    Q_OBJECT
public:
    enum class Fit { Cover, Contain };

    explicit PicturePreview(const QString& placeholderText = {}, QWidget* parent = nullptr);

    void setPath(const QString& path);
    QString path() const { return m_path; }
    bool hasPicture() const { return !m_source.isNull(); }
    // A path was given, the file is there, but it is not a picture the program can read.
    bool isUnreadable() const { return m_unreadable; }

    void setFit(Fit fit);
    void setUnreadableIcon(const QString& icon); // e.g. "image_not_supported"

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void scale();

    QString m_path;
    QString m_placeholderText;
    QString m_placeholderIcon = QStringLiteral("image");
    QString m_unreadableIcon;
    Fit m_fit = Fit::Cover;
    bool m_unreadable = false;
    QImage m_source;
    QPixmap m_pixmap;
};

} // namespace velmora::ui
