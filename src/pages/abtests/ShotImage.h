#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

namespace velmora {
class IconImageCache;
}

namespace velmora::abtests {

// The address a screenshot is loaded from at a display width and pixel density: above density 1 the
// image server is asked for a rendition of the exact pixel width shown.
QString shotSourceURL(const QString &url, double width, double scale);

// One remote screenshot at a width, in the portrait proportion 400 by 869, clipped to rounded
// corners; the track colour until (or unless) the image is there. A thumbnail (200 points or less)
// lights its border while hovered; the button it is shown in takes the clicks.
class ShotImage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShotImage)

public:
    ShotImage(const QString &url, double width, double scale, IconImageCache *cache, QWidget *parent = nullptr);

    const QString &sourceURL() const { return m_source; }
    bool hasImage() const { return !m_image.isNull(); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QString m_source;
    double m_width;
    bool m_hovered = false;
    QImage m_image;
};

} // namespace velmora::abtests
