#pragma once

#include "platform/Json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace velmora::opportunities {

// One scored search of an app, as the service judged it.
struct OpportunityRow
{
    struct LastHit
    {
        qint64 typedPct = 0;
        std::optional<QString> prefix;
        qint64 position = 0;
        QString checkedAt;
        static LastHit fromJson(const JsonReader &in);
        friend bool operator==(const LastHit &, const LastHit &) = default;
    };
    // What Apple's autocomplete showed for the search; every member may be missing.
    struct Demand
    {
        std::optional<qint64> typedPct;
        std::optional<QString> prefix;
        std::optional<qint64> position;
        std::optional<qint64> level;
        std::optional<QString> checkedAt;
        std::optional<LastHit> lastHit;
        static Demand fromJson(const JsonReader &in);
        friend bool operator==(const Demand &, const Demand &) = default;
    };
    struct Rival
    {
        qint64 position = 0;
        qint64 appStoreId = 0;
        std::optional<QString> name;
        std::optional<QString> developer;
        std::optional<QString> iconUrl;
        std::optional<qint64> reviews;
        bool exactName = false;
        static Rival fromJson(const JsonReader &in);
        friend bool operator==(const Rival &, const Rival &) = default;
    };

    QString keywordId;
    QString term;
    std::optional<qint64> rank;
    std::optional<qint64> best30;
    std::optional<qint64> recentRank;
    std::optional<Demand> demand;
    QList<Rival> rivals;
    qint64 exactRivals = 0;
    std::optional<qint64> top3BarReviews;
    QString verdict;
    double score = 0;
    std::optional<qint64> coverage;
    std::optional<QStringList> missing;

    // The five-day median when there is one, else the latest day's rank.
    std::optional<qint64> shownRank() const { return recentRank ? recentRank : rank; }
    // The rivals at #1 to #3, in the service's order.
    QList<Rival> rivalsToBeat() const;

    static OpportunityRow fromJson(const JsonReader &in);
    friend bool operator==(const OpportunityRow &, const OpportunityRow &) = default;
};

// The demand level a typed share stands for: the less typed, the more searched.
qint64 demandLevelOfTypedPct(qint64 typedPct);
// The service's level, else the one of the typed share; none without either.
std::optional<qint64> demandLevel(const OpportunityRow::Demand &demand);

// A rival app's move on one of the app's searches in the last two weeks.
struct RivalMove
{
    struct App
    {
        qint64 appStoreId = 0;
        std::optional<QString> name;
        std::optional<QString> iconUrl;
        std::optional<qint64> reviews;
        std::optional<QString> releasedAt;
        static App fromJson(const JsonReader &in);
        friend bool operator==(const App &, const App &) = default;
    };
    struct Passer
    {
        std::optional<QString> name;
        qint64 pos = 0;
        static Passer fromJson(const JsonReader &in);
        friend bool operator==(const Passer &, const Passer &) = default;
    };

    QString kind;
    QString date;
    QStringList terms;
    App app;
    std::optional<qint64> pos;
    QList<Passer> passedBy;
    std::optional<qint64> ourPos;
    std::optional<qint64> ourPrevPos;
    std::optional<QString> before;
    std::optional<QString> after;
    bool important = false;

    static RivalMove fromJson(const JsonReader &in);
    friend bool operator==(const RivalMove &, const RivalMove &) = default;
};

// The "opportunities" view of one app. Decoding is strict throughout: one bad row or move fails the
// whole document.
struct OpportunitiesPayload
{
    QString country;
    QList<OpportunityRow> rows;
    std::optional<QString> ranksCheckedAt;
    std::optional<QString> demandCheckedAt;
    QList<RivalMove> moves;

    static OpportunitiesPayload fromJson(const JsonReader &in);
    friend bool operator==(const OpportunitiesPayload &, const OpportunitiesPayload &) = default;
};

} // namespace velmora::opportunities
