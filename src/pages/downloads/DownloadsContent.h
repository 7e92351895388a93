#pragma once

#include "pages/downloads/DownloadsModel.h"

#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace velmora {
class GrowthTileRow;
}

namespace velmora::downloads {

// The body of the downloads page. The upper half (headline, tiles, daily chart, insights) describes every
// app; "Download sources" below follows the app picked in the filter. The picked tile and the app filter
// survive new payloads and a new period.
class DownloadsContent final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DownloadsContent)

public:
    explicit DownloadsContent(QWidget *parent = nullptr);

    void setPayload(const DownloadsData &data, const DownloadsParts &parts, const std::optional<QString> &name);
    void setPeriodRaw(const QString &periodRaw);
    // The clock the footer's freshness is measured against.
    void setNow(std::function<QDateTime()> now) { m_now = std::move(now); }

    const QString &metric() const { return m_metric; }
    void setMetric(const QString &metric);
    const std::optional<QString> &appFilter() const { return m_appFilter; }
    void setAppFilter(const std::optional<QString> &appId);
    GrowthTileRow *tileRow() const { return m_tiles; }

private:
    void rebuild();
    void rebuildUpper();
    void rebuildLower();
    void clear(QVBoxLayout *layout);

    DownloadsData m_data;
    DownloadsParts m_parts;
    std::optional<QString> m_name;
    QString m_periodRaw = QStringLiteral("month");
    QString m_metric = QStringLiteral("downloads");
    std::optional<QString> m_appFilter;
    bool m_whoSentAll = false;
    std::function<QDateTime()> m_now;

    QVBoxLayout *m_upper;
    QVBoxLayout *m_lower;
    GrowthTileRow *m_tiles = nullptr;
};

} // namespace velmora::downloads
