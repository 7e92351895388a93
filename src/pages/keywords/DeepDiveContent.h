#pragma once

#include "design/InsightCard.h"
#include "design/KeyedColumn.h"
#include "design/TextFormat.h"
#include "pages/keywords/DeepDive.h"
#include "pages/keywords/DeepDiveExtras.h"

#include <QDate>
#include <QPointer>
#include <QWidget>

#include <vector>

class QVBoxLayout;

namespace velmora::keywords {

class DeepDiveFacts;
class DeepDiveRankCard;
class DeepDiveTopTenCard;
class ComparedIconRow;

struct DeepDiveHeadline
{
    QString figure; // "#4", or "Not in the top 200"
    bool ranked = false;
    QString sentence;
    std::optional<ChangeResult> change; // none without a day to compare with
    std::optional<QString> top10Since; // "in the top 10 since Mar 3"
    friend bool operator==(const DeepDiveHeadline &, const DeepDiveHeadline &) = default;
};

// One word of the search on the "In your listing" tile.
struct ListingWordChip
{
    QString word;
    bool inListing = false;
    QString toolTip;
    friend bool operator==(const ListingWordChip &, const ListingWordChip &) = default;
};

struct DeepDiveTile
{
    QString title;
    QString value;
    QString note;
    QList<ListingWordChip> words; // the listing tile shows these in place of a value
    friend bool operator==(const DeepDiveTile &, const DeepDiveTile &) = default;
};

// "#12", or the rank floor and "+" for a day without a rank ("200+").
QString deepDiveRankLabel(const std::optional<qint64> &rank, qint64 rankFloor);
// The headline of the facts, day words against the given local day.
DeepDiveHeadline deepDiveHeadline(const DeepDive &dive, const DeepDive::Facts &facts, const QDate &today);
// The words of the search, each marked by whether the listing has it.
QList<ListingWordChip> listingWordChips(const QString &term, const QSet<QString> &listingWords);
// The autocomplete entry of the search's country: the lowest position, then the shorter prefix.
std::optional<DeepDiveExtras::Suggestion> bestSuggestion(const QList<DeepDiveExtras::Suggestion> &suggestions, const QString &country);
// "Best", "In the top 10", then "In your listing" and "Autocomplete" when the extras know them.
std::vector<DeepDiveTile> deepDiveTiles(const DeepDive &dive, const DeepDive::Facts &facts, const DeepDiveExtras &extras, const QDate &today);

// The deep dive's content: the headline and tiles, the rank chart, the tops by day and the insight
// row. The apps put on the chart stay while the content is fed a new window or new extras.
class DeepDiveContent final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DeepDiveContent)

public:
    DeepDiveContent(const DeepDive &dive, const DeepDiveExtras &extras, const QDate &today, QWidget *parent = nullptr);

    // Another answer, read on the day it came: "today" and "yesterday" move on with the clock.
    void setDive(const DeepDive &dive, const QDate &today);
    void setExtras(const DeepDiveExtras &extras);
    const QList<qint64> &compared() const { return m_compared; }
    // Puts the app on the chart, or takes it off when it is there.
    void toggleCompared(qint64 appStoreId);

private:
    // The headline and tiles, fed in place; hidden while the window has no rank to tell of.
    void showFacts();
    // "Who is above you" and "What moved it", each card kept while the data has it.
    void showInsights();
    void refreshCompared();

    DeepDive m_dive;
    DeepDiveExtras m_extras;
    QDate m_today;
    QList<qint64> m_compared;
    QVBoxLayout *m_stack;
    DeepDiveFacts *m_facts = nullptr;
    DeepDiveRankCard *m_rankCard;
    DeepDiveTopTenCard *m_topTen;
    QWidget *m_insights = nullptr;
    KeyedColumn<InsightCard> m_insightCards; // of m_insights
    QPointer<ComparedIconRow> m_aboveIcons; // the icons of the shown "Who is above you", if any
};

} // namespace velmora::keywords
