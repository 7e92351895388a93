#pragma once

#include "design/DrawnBlock.h"
#include "design/Headers.h"
#include "design/KeyedColumn.h"
#include "pages/competitors/AppRivalsBlock.h"
#include "pages/competitors/CompetitorsModel.h"
#include "pages/shared/Page.h"

class QVBoxLayout;

namespace velmora {
class InsightCard;
class TextLabel;
}

namespace velmora::competitors {

class AlsoTrackedGrid;
class HeadToHeadCard;

// What the user picked on the competitors page; it outlives every store change.
struct CompetitorsViewState
{
    std::optional<QString> filter; // an app id; one that names no app of the page reads as all apps
    friend bool operator==(const CompetitorsViewState &, const CompetitorsViewState &) = default;
};

// The competitors page of one app or of all own apps: the week's headline, head to head, the insight
// row, each app's leader, target and peer, and the other tracked competitors. It fetches nothing: it
// reads the store's tracked apps and overview and draws again, in place, whenever either changes. Each
// block is made once and redrawn only when what it shows changed; the app blocks are kept per app id
// and their role cards per competitor. The app filter is cleared when the page's apps change.
class CompetitorsSection final : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CompetitorsSection)

public:
    CompetitorsSection(PageContext context, PageTarget target, const PageFeed &feed, QWidget *parent = nullptr);

    const QList<TrackedApp> &apps() const { return m_apps; }
    const CompetitorsViewState &viewState() const { return m_view; }
    const std::optional<QString> &filter() const { return m_view.filter; }
    void setFilter(const std::optional<QString> &filter);
    // Opens the add-competitor sheet for one of the page's apps.
    void addCompetitor(const TrackedApp &app);

    // The blocks, for tests: the app block of an app id (null when it is not shown) and the place of the
    // other competitors.
    AppRivalsBlock *appBlock(const QString &appId) const { return m_appBlocks.find(appId); }
    // The "Also tracked" grid, or the note that there is nobody else, whichever is shown.
    QWidget *othersBlock() const;

protected:
    void ownAppsChanged() override;
    void render() override;

private:
    // The insight row's cards as they are drawn.
    struct Insight
    {
        InsightKind kind = InsightKind::neutral;
        QString label;
        QString headline;
        QString detail;
        std::optional<TrackedApp> tag;
        friend bool operator==(const Insight &, const Insight &) = default;
    };
    struct EmptyInput
    {
        QString message;
        QList<TrackedApp> visible;
        friend bool operator==(const EmptyInput &, const EmptyInput &) = default;
    };

    void refreshApps();
    CompetitorsInput input() const;
    QWidget *addControl(const QList<TrackedApp> &visible);
    void buildBody();
    void renderInsights(const QList<RivalPair> &pairs, bool severalApps);
    void renderAppBlocks(const QList<TrackedApp> &visible, const CompetitorsInput &in, bool severalApps);

    QList<TrackedApp> m_apps;
    CompetitorsViewState m_view;
    DrawnBlock<EmptyInput> *m_empty = nullptr;
    QWidget *m_body = nullptr;
    DrawnBlock<OverviewHeadline::Input> *m_headline = nullptr;
    DrawnBlock<QList<TrackedApp>> *m_chips = nullptr;
    HeadToHeadCard *m_headToHead = nullptr;
    QWidget *m_insights = nullptr;
    KeyedColumn<InsightCard> m_insightCards;
    QHash<QString, std::optional<TrackedApp>> m_insightTags; // the app each card names
    QWidget *m_appsHolder = nullptr;
    KeyedColumn<AppRivalsBlock> m_appBlocks;
    TextLabel *m_othersCount = nullptr;
    DrawnBlock<QList<TrackedApp>> *m_addControl = nullptr;
    AlsoTrackedGrid *m_othersGrid = nullptr;
    QWidget *m_noOthers = nullptr;
};

} // namespace velmora::competitors
