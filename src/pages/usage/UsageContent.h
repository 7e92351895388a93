#pragma once

#include "design/AppChipsSlot.h"
#include "design/DataSourcesFooter.h"
#include "design/DrawnBlock.h"
#include "design/Headers.h"
#include "design/OncePerTurn.h"
#include "design/Tiles.h"
#include "design/chart/GrowthMainCard.h"
#include "pages/shared/PayloadBlockInput.h"
#include "pages/usage/ActiveChart.h"
#include "pages/usage/EffectsCard.h"
#include "pages/usage/MiniStats.h"
#include "pages/usage/UsageModel.h"

#include <QDateTime>

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace velmora {
class AppFilterChips;
}

namespace velmora::usage {


// What the user set on the usage page; it outlives every payload and period.
struct UsageViewState
{
    QString metric = QStringLiteral("active");
    std::optional<QString> appFilter;
    friend bool operator==(const UsageViewState &, const UsageViewState &) = default;
};

// The usage page once its payload is in: the empty state, or the column of cards. Every block is made
// once and kept: a render hands each the value it draws, a block whose value is equal is left alone and
// the others take their new figures in place (the read-only insight row and retention card are drawn
// again when their own figures change), so the picked tile, the app chips and the hovered day keep
// across payloads and periods.
class UsageContent final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UsageContent)

public:
    explicit UsageContent(QWidget *parent = nullptr);

    // A new payload or period renders at once.
    void setPage(const UsageData &data, const UsageParts &parts, const QString &periodRaw);
    void setPeriod(const QString &periodRaw);
    // The clock the footer's day words are measured against.
    void setNow(std::function<QDateTime()> now) { m_now = std::move(now); }
    // The user's picks take effect at once and render on a later turn, once however many came in this one.
    const QString &metric() const { return m_state.metric; }
    void setMetric(const QString &metric);
    const std::optional<QString> &appFilter() const { return m_state.appFilter; }
    void setAppFilter(const std::optional<QString> &appId);
    const UsageData &data() const { return m_data; }
    const UsageParts &parts() const { return m_parts; }

    // Null until first shown.
    ActiveChart *activeChart() const { return m_activeChart->insideAs<ActiveChart>(); }
    EffectsCard *effects() const { return m_effects->insideAs<EffectsCard>(); }
    MiniStats *miniStats() const { return m_miniStats->insideAs<MiniStats>(); }

private:
    using BlockInput = PayloadBlockInput;
    using RetentionInput = std::pair<std::vector<UsageRetention>, std::optional<QString>>;

    void requestRender() { m_render.request(); }
    void renderInputs();
    void renderChart();
    void renderAppChips(bool shown);
    void hideBlocks();

    UsageData m_data;
    UsageParts m_parts;
    quint64 m_revision = 0;
    QString m_periodRaw = QStringLiteral("month");
    UsageViewState m_state;
    bool m_loaded = false;
    OncePerTurn m_render{this, [this] { renderInputs(); }};
    std::function<QDateTime()> m_now;

    QVBoxLayout *m_column;
    DrawnBlock<bool> *m_empty;
    DrawnBlock<GrowthHeadline::Input> *m_headline;
    DrawnBlock<GrowthTileRow::Input> *m_tiles;
    DrawnBlock<ActiveChart::Input> *m_activeChart; // one app
    DrawnBlock<GrowthMainCard::Input> *m_appsChart; // several apps
    // What the several apps' chart was last fed from: its series are worked out only when this changes.
    std::optional<BlockInput> m_appsChartFed;
    DrawnBlock<MiniStats::Input> *m_miniStats;
    DrawnBlock<std::optional<std::vector<UsageInsight>>> *m_insights;
    DrawnBlock<std::optional<std::optional<QString>>> *m_returnTitle;
    AppChipsSlot m_appChips;
    DrawnBlock<std::optional<RetentionInput>> *m_retention;
    DrawnBlock<EffectsCard::Input> *m_effects;
    DrawnBlock<DataSourcesFooter::Input> *m_footer;
};

} // namespace velmora::usage
