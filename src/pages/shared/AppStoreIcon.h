#pragma once

#include <QImage>
#include <QUrl>
#include <QWidget>

#include <optional>

namespace velmora {

class IconImageCache;

// An app icon in a size-by-size squircle with a thin separator outline; a pale brand-colour square
// until the image is there (no address, still loading, or a failed load).
class AppStoreIcon final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppStoreIcon)

public:
    explicit AppStoreIcon(const std::optional<QUrl> &url, int size, QWidget *parent = nullptr,
                          IconImageCache *cache = nullptr);

    void setUrl(const std::optional<QUrl> &url);
    const std::optional<QUrl> &url() const { return m_url; }
    bool hasImage() const { return !m_image.isNull(); }
    QSize sizeHint() const override { return QSize(m_size, m_size); }

    static constexpr double kCornerRatio = 0.225;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void load();

    std::optional<QUrl> m_url;
    int m_size;
    IconImageCache *m_cache;
    QImage m_image;
    quint64 m_request = 0;
};

} // namespace velmora
