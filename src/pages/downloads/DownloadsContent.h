#pragma once

#include "design/AppChipsSlot.h"
#include "design/DataSourcesFooter.h"
#include "design/DrawnBlock.h"
#include "design/Headers.h"
#include "design/OncePerTurn.h"
#include "design/Tiles.h"
#include "design/chart/GrowthMainCard.h"
#include "pages/downloads/DownloadsModel.h"
#include "pages/shared/PayloadBlockInput.h"
#include "pages/shared/paying/InsightRow.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <tuple>

class QVBoxLayout;

namespace velmora {
class AppFilterChips;
class ShowMoreButton;
class TextLabel;
} // namespace velmora

namespace velmora::paying {
class RevenueTable;
}

namespace velmora::downloads {

// What the user set on the downloads page; it outlives every payload and period.
struct DownloadsViewState
{
    QString metric = QStringLiteral("downloads");
    std::optional<QString> appFilter;
    bool whoSentAll = false;
    friend bool operator==(const DownloadsViewState &, const DownloadsViewState &) = default;
};

// The body of the downloads page. The upper half (headline, tiles, daily chart, insights) describes every
// app; "Download sources" below follows the app picked in the filter. Every block is made once and kept:
// a render hands each the value it draws, a block whose value is equal is left alone and the tables take
// new rows in place, so the picked tile, the app chips and "show more" keep their hover and focus across
// payloads and periods.
class DownloadsContent final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DownloadsContent)

public:
    explicit DownloadsContent(QWidget *parent = nullptr);

    // A new payload or period renders at once.
    void setPayload(const DownloadsData &data, const DownloadsParts &parts, const std::optional<QString> &name);
    void setPeriodRaw(const QString &periodRaw);
    // The clock the footer's freshness is measured against.
    void setNow(std::function<QDateTime()> now) { m_now = std::move(now); }

    // The user's picks take effect at once and render on a later turn, once however many came in this one.
    const QString &metric() const { return m_state.metric; }
    void setMetric(const QString &metric);
    const std::optional<QString> &appFilter() const { return m_state.appFilter; }
    void setAppFilter(const std::optional<QString> &appId);
    GrowthTileRow *tileRow() const;
    AppFilterChips *appChips() const { return m_appChips.chips(); }

private:
    using BlockInput = PayloadBlockInput;
    // The who-sent card's frame: the window's days and how many referrers it names; none without sources.
    using WhoSentInput = std::optional<std::tuple<QString, QString, qint64>>;
    // The countries card's frame: the period (its columns) and whether the payload has countries.
    using CountriesInput = std::optional<std::pair<DLPeriod, bool>>;

    void requestRender() { m_render.request(); }
    void renderInputs();
    void renderUpper();
    void renderLower();
    void renderAppChips();
    QWidget *makeWhoSent(QWidget *parent);

    DownloadsData m_data;
    DownloadsParts m_parts;
    std::optional<QString> m_name;
    quint64 m_revision = 0;
    bool m_loaded = false;
    QString m_periodRaw = QStringLiteral("month");
    DownloadsViewState m_state;
    std::function<QDateTime()> m_now;
    OncePerTurn m_render{this, [this] { renderInputs(); }};

    DrawnBlock<bool> *m_empty;
    DrawnBlock<GrowthHeadline::Input> *m_headline;
    DrawnBlock<GrowthTileRow::Input> *m_tiles;
    DrawnBlock<GrowthMainCard::Input> *m_chart;
    // What the chart was last drawn from: its series are worked out only when this changes.
    std::optional<BlockInput> m_chartFed;
    DrawnBlock<paying::InsightRow::Input> *m_insights;
    DrawnBlock<std::optional<std::optional<QString>>> *m_sourcesTitle;
    QVBoxLayout *m_chipsBox;
    AppChipsSlot m_appChips;
    DrawnBlock<std::optional<std::vector<DLFunnelRow>>> *m_channels;
    DrawnBlock<WhoSentInput> *m_whoSent;
    QPointer<paying::RevenueTable> m_whoSentTable;
    QPointer<ShowMoreButton> m_whoSentMore;
    DrawnBlock<CountriesInput> *m_countries;
    QPointer<paying::RevenueTable> m_countriesTable;
    QPointer<TextLabel> m_otherCountries;
    DrawnBlock<std::optional<DLPeriodView>> *m_searchVsRanks;
    DrawnBlock<DataSourcesFooter::Input> *m_footer;
};

} // namespace velmora::downloads
