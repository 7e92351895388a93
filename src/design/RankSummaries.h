#pragma once

#include <QHash>
#include <QString>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// Summaries of rank data that several pages draw: top-ten moves, country numbers, rival weeks and
// the verdicts of listing words.
namespace velmora {

// Rank of one tracked search at two dates. `before` is absent when the search was not tracked at the
// earlier date, and holds an empty rank when it was tracked but not ranked.
struct RankPair
{
    std::optional<std::optional<std::int64_t>> before;
    std::optional<std::int64_t> after;
};

struct Top10Move
{
    QString keywordId;
    QString term;
    std::optional<std::int64_t> from;
    std::optional<std::int64_t> to;
    std::optional<QString> appId;

    // Unique across apps: one search of two apps gives two ids.
    QString id() const { return appId.value_or(QString()) + QLatin1Char('|') + keywordId; }
    friend bool operator==(const Top10Move &, const Top10Move &) = default;
};

struct Top10Changes
{
    std::vector<Top10Move> entered;
    std::vector<Top10Move> left;
    std::int64_t now = 0;
    std::int64_t then = 0;
    std::int64_t added = 0;
    friend bool operator==(const Top10Changes &, const Top10Changes &) = default;
};

struct CountryNumbers
{
    QString country;
    std::int64_t ranked = 0;
    std::int64_t top10 = 0;
    std::int64_t top3 = 0;
    std::optional<std::int64_t> medianRank;
    friend bool operator==(const CountryNumbers &, const CountryNumbers &) = default;
};

struct CountrySummary
{
    std::int64_t countries = 0;
    std::int64_t ranked = 0;
    std::int64_t top10 = 0;
    std::int64_t top3 = 0;
    std::optional<std::int64_t> medianRank;
    friend bool operator==(const CountrySummary &, const CountrySummary &) = default;
};

struct RivalWeek
{
    QString appId;
    QString rivalId;
    std::int64_t ahead = 0;
    std::int64_t shared = 0;
    std::int64_t passedYou = 0;
    std::int64_t youPassed = 0;
    friend bool operator==(const RivalWeek &, const RivalWeek &) = default;
};

struct RivalTotals
{
    std::int64_t rivals = 0;
    std::int64_t shared = 0;
    std::int64_t behind = 0;
    std::int64_t passedYou = 0;
    std::int64_t youPassed = 0;
    friend bool operator==(const RivalTotals &, const RivalTotals &) = default;
};

struct VerdictCounts
{
    std::int64_t total = 0;
    std::int64_t earning = 0;
    std::int64_t notPullingWeight = 0;
    std::int64_t repeats = 0;
    friend bool operator==(const VerdictCounts &, const VerdictCounts &) = default;
};

struct WordSearchCount
{
    QString word;
    std::int64_t searches = 0;
    friend bool operator==(const WordSearchCount &, const WordSearchCount &) = default;
};

struct ListingWordVerdict
{
    QString verdict;
    QString source;
};

// Term order: Unicode scalar values after canonical composition; case-sensitive, no collation.
bool termLess(const QString &a, const QString &b);
void sortByNewRank(std::vector<Top10Move> &moves);
void sortByOldRank(std::vector<Top10Move> &moves);

Top10Changes makeTop10Changes(const QHash<QString, RankPair> &ranks, const QHash<QString, QString> &terms,
                              const QString &appId);
Top10Changes mergeTop10Changes(const std::vector<Top10Changes> &perApp);
std::vector<Top10Move> nearTop10Moves(const QHash<QString, RankPair> &ranks, const QHash<QString, QString> &terms,
                                      const QString &appId);
CountrySummary mergeCountryNumbers(const std::vector<std::vector<CountryNumbers>> &perApp);
// The counts saturate; a rival with shared below 1 adds only its passes.
RivalTotals rivalWeekTotals(const std::vector<RivalWeek> &weeks);
// Among the rivals with shared above 0, the one nearest an even split (|shared − 2 × ahead|, computed
// without overflow); the larger shared on equal distance, then the earlier row.
std::optional<RivalWeek> closestRival(const std::vector<RivalWeek> &weeks);
VerdictCounts keywordStatusCounts(const std::vector<ListingWordVerdict> &words);
std::vector<WordSearchCount> wordSearchCounts(const std::vector<std::vector<QString>> &missingPerSearch);

} // namespace velmora
