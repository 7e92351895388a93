#pragma once

#include "design/InsightCard.h"
#include "design/KeyedColumn.h"
#include "pages/releases/ReleaseCards.h"
#include "pages/releases/ReleaseModel.h"
#include "pages/shared/AppSection.h"
#include "store/TrackedApp.h"

#include <QString>

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace velmora {
class OverviewHeadline;
class TextLabel;
}

namespace velmora::releases {

class BaselineRow;
class ChangesCard;
class RankMovesCard;
class RivalRow;
class VersionStrip;

using OpenSection = std::function<void(AppSection)>;

// One app's Releases page: the latest release's headline, the strip of every change, the cards of the
// picked change, and the best, worst and next-step cards.
class ReleasePageView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReleasePageView)

public:
    ReleasePageView(const TrackedApp &app, OpenSection open, const QString &serviceName, QWidget *parent = nullptr);

    // New data updates the page in place: the pick follows its event (the latest release while the
    // data lacks it), and the strip and the picked event's opened rank moves stay. Equal data changes
    // nothing.
    void setData(const ReleasesPayload &data);
    void pick(std::size_t index);
    std::optional<std::size_t> pickedIndex() const { return pickedEventIndex(m_data, m_picked); }

    VersionStrip *strip() const { return m_strip; }
    ChangesCard *changesCard() const { return m_changes; }
    RankMovesCard *movesCard() const { return m_moves; }
    QWidget *insightRow() const { return m_insights; }

private:
    void render();
    void showHeadline();
    // Feeds the best, worst and next-step cards in place, each kept under its role for as long as the
    // data has it; the row hides while it has none.
    void showInsights();
    // The next-step card's button, made once and given each new title.
    void showAdviceButton(InsightCard *card, const QString &title);
    // Shows the picked change's two cards. For another event a new pair fades in over the old one; new
    // data on the same event feeds the shown pair in place.
    void showPickedCards();

    TrackedApp m_app;
    OpenSection m_open;
    QString m_serviceName;
    ReleasesPayload m_data;
    bool m_fed = false;
    // The picked event's key; kept while the data lacks it, so the pick comes back with the event.
    std::optional<QString> m_picked;
    // The key of the event the shown cards are for.
    std::optional<QString> m_cardsKey;
    QVBoxLayout *m_layout;
    OverviewHeadline *m_headline = nullptr;
    VersionStrip *m_strip = nullptr;
    QWidget *m_pair = nullptr;
    QWidget *m_cardsHost = nullptr;
    ChangesCard *m_changes = nullptr;
    RankMovesCard *m_moves = nullptr;
    QWidget *m_insights = nullptr;
    KeyedColumn<InsightCard> m_insightCards;
    AppSection m_adviceTarget = AppSection::rankings;
};

// The rival updates since tracking started and the listing as it stood then, under a count line. Made
// once and fed: the count line and the baseline change in place, and each rival update keeps its row.
class ReleasesTimeline final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReleasesTimeline)

public:
    struct Input
    {
        QString header;
        std::vector<ReleaseRivalMark> rivals; // those listed
        std::optional<Baseline> baseline;
        bool isCompetitor = false;
        static Input of(const ReleasesPayload &data, const std::vector<ReleaseRivalMark> &rivals);
        friend bool operator==(const Input &, const Input &) = default;
    };

    ReleasesTimeline(const QString &serviceName, QWidget *parent = nullptr);
    static QString headerText(const ReleasesPayload &data);
    // The marks later than the newest change, else the baseline's day.
    static std::vector<ReleaseRivalMark> listedRivals(const ReleasesPayload &data,
                                                      const std::vector<ReleaseRivalMark> &rivals);

    void setInput(const Input &input);

private:
    QString m_serviceName;
    Input m_input;
    bool m_fed = false;
    TextLabel *m_header;
    QVBoxLayout *m_list;
    KeyedColumn<RivalRow> m_rivals;
    BaselineRow *m_baseline = nullptr;
};

// The body for a payload: the page proper when it has changes, else the empty state over the timeline.
// Each is a block made once and fed while the payload keeps to its kind.
class ReleasesContent final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReleasesContent)

public:
    ReleasesContent(const TrackedApp &app, OpenSection open, const QString &serviceName, QWidget *parent = nullptr);
    void setData(const ReleasesPayload &data);
    void setRivals(std::vector<ReleaseRivalMark> rivals);

    ReleasePageView *page() const;
    ReleasesTimeline *timeline() const;
    QWidget *emptyState() const;

private:
    void render();

    TrackedApp m_app;
    OpenSection m_open;
    QString m_serviceName;
    std::optional<ReleasesPayload> m_data;
    std::vector<ReleaseRivalMark> m_rivals;
    QVBoxLayout *m_layout;
    KeyedWidgets m_blocks; // of m_layout: "page", or "empty" over "timeline"
};

} // namespace velmora::releases
