#pragma once

#include "design/KeyedColumn.h"
#include "pages/shared/PageContext.h"
#include "pages/shared/overview/OverviewFunnelModel.h"
#include "pages/stages/PayingSlots.h"
#include "pages/stages/SideBySideCard.h"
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
// it first has something to show and kept until it has nothing. A render rebuilds the inside of a
// plain section only when what it draws from changed, and feeds the sections that hold the user's
// picks (the customer mix, the timeline, the scorecard, the footer) their new input in place.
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
    OverviewPeriod period() const { return m_period; }

    // "a1,b2|month|3|7": the app ids, the period, the stage's position and the store generation.
    QString taskIdentity(qint64 generation) const;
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
    // What the plain sections are drawn from, counted by change: a section whose sources kept their
    // counts draws the same and is left alone.
    struct Sources
    {
        quint64 overviews = 0;
        const void *dashboard = nullptr;
        StageLoadVersions load;
        OverviewPeriod period = OverviewPeriod::month;
        friend bool operator==(const Sources &, const Sources &) = default;
    };
    struct Insights
    {
        std::optional<StageInsight> moved;
        std::optional<StageInsight> insight;
        std::optional<NextStep> next;
        friend bool operator==(const Insights &, const Insights &) = default;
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
        std::optional<Sources> topRow;
        std::optional<Sources> growth;
        std::optional<Sources> detail;
        std::optional<Insights> insights;
        std::optional<ImproveCards> improve;
        std::optional<PayingMixInput> customerMix;
        std::optional<PayingTimelineInput> timeline;
    };

    Sources sources() const;
    const overview::OverviewData *dashboard() const;
    std::optional<QDateTime> lastSync() const;
    // The section's block, made under `name` on first use; its inside replaced by `make` when `drawn`
    // differs from what it shows. A null inside leaves the section out.
    template<class T>
    void placeSection(QStringList &names, const QString &name, std::optional<T> &shown, const T &drawn,
                      const std::function<QWidget *()> &make);
    // A section that holds the user's picks: fed its input in place, made on first use.
    template<class Input>
    void placePaying(QStringList &names, const QString &name, const std::optional<Input> &input, std::optional<Input> &shown,
                     const std::function<QWidget *(QWidget *kept, const Input &)> &slot);
    void open(AppSection section) const;
    QWidget *topRow(const StageInputs &in, const std::optional<overview::OverviewFunnelModel> &model);
    QWidget *growthCard(const StageInputs &in, const overview::OverviewFunnelModel::Row *row);
    QWidget *detailRow(const StageInputs &in, const overview::OverviewFunnelModel::Row *row);
    QWidget *insightRow(const Insights &cards);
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
    QString m_taskIdentity;
    QVBoxLayout *m_layout;
    KeyedWidgets m_sections;
    Drawn m_drawn;
    std::optional<RenderKey> m_rendered;
};

} // namespace velmora::stages
