#pragma once

#include "design/InsightKind.h"
#include "design/RankSummaries.h"
#include "design/TextFormat.h"
#include "pages/shared/ranks/RankCompareData.h"
#include "pages/top10/Top10Payload.h"
#include "store/TrackedApp.h"

#include <QHash>
#include <QList>

#include <optional>
#include <vector>

namespace velmora::top10 {

// What the Top 10 page reads: every app's release columns and comparison, and the app filter.
struct Top10Inputs
{
    QList<TrackedApp> apps;
    QHash<QString, Top10Payload> releases;
    QHash<QString, ranks::RankCompareData> compare;
    std::optional<QString> filter;
};

struct ReleasePoint
{
    QString label; // "v1.2", or "Change" for a listing change without a version
    QString date;
    std::int64_t count = 0; // searches ranked 1 to 10
    friend bool operator==(const ReleasePoint &, const ReleasePoint &) = default;
};

struct Top10Headline
{
    QString caption;
    QString metric;
    QString sentence;
    ChangeResult delta;
    friend bool operator==(const Top10Headline &, const Top10Headline &) = default;
};

struct Top10Tile
{
    QString label;
    QString value;
    std::optional<ChangeResult> note;
    friend bool operator==(const Top10Tile &, const Top10Tile &) = default;
};

struct Top10Bar
{
    QString label;
    double share = 0;
    QString value;
    std::optional<QString> appId; // whose icon leads the bar (the closest searches)
    friend bool operator==(const Top10Bar &, const Top10Bar &) = default;
};

struct Top10Insight
{
    InsightKind kind = InsightKind::neutral;
    QString label;
    QString headline;
    QString detail;
    std::optional<QString> tagAppId; // the app named under the card on a page of several apps
    std::vector<Top10Bar> bars;
    friend bool operator==(const Top10Insight &, const Top10Insight &) = default;
};

struct ReleaseBarsRow
{
    TrackedApp app;
    std::vector<std::pair<QString, std::int64_t>> bars; // label and count, "Now" last
    friend bool operator==(const ReleaseBarsRow &, const ReleaseBarsRow &) = default;
};

struct ReleaseBars
{
    std::vector<ReleaseBarsRow> rows;
    std::int64_t scale = 1;
};

// The page's values, all pure functions of the inputs.
class Top10Summary final
{
public:
    explicit Top10Summary(Top10Inputs inputs);

    const Top10Inputs &inputs() const { return m_in; }
    QList<TrackedApp> shownApps() const;
    QHash<QString, QString> keywordTerms(const QString &appId) const;
    std::optional<TrackedApp> appWithId(const QString &id) const;
    Top10Changes appChanges(const QString &appId) const;
    Top10Changes allChanges() const;
    Top10Changes shownChanges() const;
    QList<ReleasePoint> releasePoints(const QString &appId) const;
    QString comparisonLabel() const;
    bool hasSummary() const;
    Top10Headline headline() const;
    std::vector<Top10Tile> tiles() const;
    std::optional<Top10Insight> sinceInsight() const;
    std::optional<Top10Insight> closestInsight() const;
    Top10Insight movesInsight() const;
    ReleaseBars releaseBars() const;

    // "#4", or "–" without a rank.
    static QString rankOrDash(const std::optional<std::int64_t> &rank);

private:
    QHash<QString, RankPair> ranksOf(const QString &appId) const;

    Top10Inputs m_in;
};

} // namespace velmora::top10
