#pragma once

#include "design/KeyedColumn.h"
#include "pages/shared/PageContext.h"
#include "pages/shared/overview/OverviewFunnelModel.h"
#include "pages/stages/PayingSlots.h"
#include "pages/stages/SideBySideCard.h"
#include "pages/stages/StageBlocks.h"
#include "pages/stages/StageFacts.h"
#include "pages/stages/StageInputs.h"
#include "pages/stages/StageInsights.h"
#include "pages/stages/StageLoad.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace velmora {
class DataSourcesFooter;
}

namespace velmora::stages {

// One funnel stage for the page's apps and period: the headline with the small funnel beside it,
// the paying stage's subscriber sections, the side-by-side scorecard (page views, two apps or more),
// the day or month chart, the detail panels (by app, by source or day 7, by month), the insight row,
// the "Improve it" cards and the data sources. Its load (downloads, page views, child facts, revenue)
// runs once per app set, period, stage and store generation.
//
// The body is made once for its page and kept: each section is a block under a fixed name, made when
// it first has something to show and kept until it has nothing. A render works out what each section
// draws and hands it over: the headline, the growth card, the detail row, the insight row and the
// sections that hold the user's picks (the customer mix, the timeline, the scorecard, the footer) take
// it in place; the "Improve it" cards are drawn again only when what they show changed. A reload that
// brings the same figures leaves every widget as it was.
class StageOverviewBody final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StageOverviewBody)

public:
    StageOverviewBody(PageContext context, FunnelStep stage, QList<TrackedApp> apps, OverviewPeriod period, PayingSlots paying,
                      QWidget *parent = nullptr);
    ~StageOverviewBody() override;

    // The overviews the page's loader presented, for the period they were loaded for. A new period
    // moves the load and the scorecard to it.
    void setOverviews(OverviewPeriod period, const QHash<QString, overview::AppOverviewData> &overviews);
    // Another set of apps: the next runTask() loads for them.
    void setApps(const QList<TrackedApp> &apps);
    OverviewPeriod period() const { return m_period; }

    // What identifies a run of the load: the app ids, the period, the stage and the store's generation.
    struct TaskIdentity
    {
        QStringList appIds;
        OverviewPeriod period = OverviewPeriod::month;
        FunnelStep stage = FunnelStep::downloads;
        qint64 generation = 0;
        friend bool operator==(const TaskIdentity &, const TaskIdentity &) = default;
    };
    TaskIdentity taskIdentity(qint64 generation) const;
    // Starts the load unless a run of the same identity was started already.
    void runTask(qint64 generation);
    // Draws what the body has now into its kept sections.
    void render();

    // The inputs as they stand (the store's overview of the period included).
    StageInputs inputs() const;
    std::optional<overview::OverviewFunnelModel> funnelModel() const;
    StageLoad *load() const { return m_load; }
    SideBySideCard *sideBySide() const { return m_sideBySide; }
    // The object names of the sections shown, in order ("topRow", "growth", "improve", ...).
    QStringList sectionNames() const;

signals:
    // Something the body draws from changed (its load wrote, the store's overviews changed).
    void renderWanted();

private:
    // What a render reads, counted by change: when none of it moved the render returns at once. A
    // new copy of a source (a refresh) often draws the same, so the sections compare what they draw.
    struct Sources
    {
        quint64 overviews = 0;
        quint64 dashboard = 0; // the store's install ticket
        StageLoadVersions load;
        OverviewPeriod period = OverviewPeriod::month;
        friend bool operator==(const Sources &, const Sources &) = default;
    };
    // Everything a render reads besides its sources: an equal key draws the same page.
    struct RenderKey
    {
        Sources sources;
        bool loading = false;
        std::optional<QDateTime> updated;
        QDate day; // sources turn stale at UTC midnights
        friend bool operator==(const RenderKey &, const RenderKey &) = default;
    };
    using ImproveCards = QList<std::pair<AppSection, std::optional<ChildFact>>>;
    struct Drawn
    {
        std::optional<PayingMixInput> customerMix;
        std::optional<PayingTimelineInput> timeline;
    };

    Sources sources() const;
    const overview::OverviewData *dashboard() const;
    std::optional<QDateTime> lastSync() const;
    // A section that holds the user's picks: fed its input in place, made on first use.
    template<class Input>
    void placePaying(QStringList &names, const QString &name, const std::optional<Input> &input, std::optional<Input> &shown,
                     const std::function<QWidget *(QWidget *kept, const Input &)> &slot);
    void open(AppSection section) const;
    // A block that takes its input in place, made under `name` on first use.
    template<class Block, class Make>
    Block *placeBlock(QStringList &names, const QString &name, Make make);
    StageHeadlineInput headlineInput(const StageInputs &in, const std::optional<overview::OverviewFunnelModel> &model) const;
    // None when neither the days nor the months have anything to draw.
    std::optional<StageGrowthInput> growthInput(const StageInputs &in, const overview::OverviewFunnelModel::Row &row) const;
    StageDetailInput detailInput(const StageInputs &in, const overview::OverviewFunnelModel::Row *row) const;
    QHash<QString, QUrl> iconUrls() const;
    DataSourcesFooter *footer();
    QDateTime now() const;

    PageContext m_context;
    FunnelStep m_stage;
    QList<TrackedApp> m_apps;
    OverviewPeriod m_period;
    QHash<QString, overview::AppOverviewData> m_overviews;
    quint64 m_overviewsVersion = 0;
    PayingSlots m_slots;
    StageLoad *m_load = nullptr;
    QPointer<SideBySideCard> m_sideBySide;
    QPointer<DataSourcesFooter> m_footer;
    std::optional<TaskIdentity> m_taskIdentity;
    QVBoxLayout *m_layout;
    KeyedWidgets m_sections;
    Drawn m_drawn;
    std::optional<RenderKey> m_rendered;
};

} // namespace velmora::stages
