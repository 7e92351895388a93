/*
 * Holds one app's overview as plain values, ready to be decoded once and then read by the
 * functions that build the page's cards. Each struct declared here pairs its fields with a static
 * fromJson and a defaulted equality, so a new member joins the comparison by itself but has to be
 * added to the decoder by hand. An empty optional means that no value was given, which readers
 * must keep apart from 0, an empty string or an empty list. Plain numbers and flags carry
 * initialisers because a decoder may return early with nothing filled in.
 */
#pragma once

#include "pages/shared/overview/DashboardPayload.h"
#include "pages/shared/overview/DayGlance.h"
#include "pages/shared/overview/FunnelData.h"
#include "pages/shared/overview/HomeFunnel.h"
#include "pages/shared/overview/OverviewData.h"
#include "pages/shared/overview/OverviewMoney.h"
#include "pages/shared/overview/PayloadRecords.h"
#include "platform/Json.h"

#include <QList>
#include <QString>

#include <optional>

namespace velmora::overview {

// The service's overview of one app for one period. "app", "period" and "moves" must be there; the
// window and the two "…To" days are optional but fail the whole answer when malformed; every other
// block is dropped on its own when it is missing or damaged.
struct AppOverviewData
{
    using App = ShortNamedApp;
    struct Span
    {
        QString from;
        QString to;
        static Span fromJson(const JsonReader &in);
        friend bool operator==(const Span &, const Span &) = default;
    };
    // releaseCardTexts compares version with the dashboard's release as an exact string before it
    // uses that release's verdict, and shows on as a short day label.
    struct Version
    {
        QString version;
        QString on;
        bool inWindow = false;
        static Version fromJson(const JsonReader &in);
        friend bool operator==(const Version &, const Version &) = default;
    };
    using Point = DayValue;
    struct Marker
    {
        QString date;
        QString version;
        static Marker fromJson(const JsonReader &in);
        friend bool operator==(const Marker &, const Marker &) = default;
    };
    struct Top10
    {
        qint64 now = 0;
        std::optional<qint64> change;
        // Used by ranksChangeHelp only when against is empty.
        std::optional<QString> since;
        std::optional<QString> against;
        qint64 tracked = 0;
        qint64 top3 = 0;
        qint64 top50 = 0;
        QList<Point> points;
        // How many of the leading points lie before the window. With 10 points and a value of 3,
        // the first 3 are the earlier ones. The value is stored as sent; dimmedCount limits it to
        // the range from 0 to the number of points.
        std::optional<qint64> dimBefore;
        QList<Marker> releases;
        static Top10 fromJson(const JsonReader &in);
        friend bool operator==(const Top10 &, const Top10 &) = default;
    };
    // points and dimBefore work together as in Top10: appFunnelModel splits the list there when
    // the downloads row has no daily values of its own.
    struct Downloads
    {
        qint64 total = 0;
        std::optional<qint64> before;
        std::optional<qint64> change;
        QList<Point> points;
        std::optional<qint64> dimBefore;
        QList<Marker> releases;
        std::optional<overview::OverviewData::Conversion> paid;
        static Downloads fromJson(const JsonReader &in);
        friend bool operator==(const Downloads &, const Downloads &) = default;
    };
    // An empty rate means there is none to show, which is not the same as a rate of 0. Equality
    // compares the doubles exactly, with no tolerance.
    struct Seen
    {
        std::optional<double> rate;
        std::optional<double> before;
        std::optional<QString> direction;
        double seen = 0;
        double got = 0;
        QList<overview::Funnel::Part> parts;
        static Seen fromJson(const JsonReader &in);
        friend bool operator==(const Seen &, const Seen &) = default;
    };
    // A search the app climbed or slipped on, with the service's note.
    struct Move : RankMover
    {
        std::optional<QString> note;
        static Move fromJson(const JsonReader &in);
        // The defaulted comparison covers the RankMover base as well as the note.
        friend bool operator==(const Move &, const Move &) = default;
    };
    struct Moves
    {
        qint64 compared = 0;
        std::optional<qint64> climbed;
        std::optional<qint64> slipped;
        QList<Move> climbing;
        QList<Move> slipping;
        // Optional around a list, so "not sent" stays distinct from "sent with no entries".
        // climbing and slipping have no such distinction.
        std::optional<QList<Move>> allClimbing;
        std::optional<QList<Move>> allSlipping;
        QString headline;
        static Moves fromJson(const JsonReader &in);
        friend bool operator==(const Moves &, const Moves &) = default;
    };
    struct ReleaseCard
    {
        QString title;
        QString text;
        bool inWindow = false;
        static ReleaseCard fromJson(const JsonReader &in);
        friend bool operator==(const ReleaseCard &, const ReleaseCard &) = default;
    };
    struct Posts
    {
        using Best = BestPost;
        qint64 count = 0;
        std::optional<double> views;
        std::optional<double> before;
        std::optional<Best> best;
        static Posts fromJson(const JsonReader &in);
        friend bool operator==(const Posts &, const Posts &) = default;
    };
    // A tracked value of 0 makes rivalsHeadline say that no rivals are tracked, whatever passed
    // contains.
    struct Rivals
    {
        // One rival on one search term. The same rival can occur several times with different
        // terms, so the length of the passed list is not a number of rivals.
        struct Passed
        {
            QString rival;
            QString term;
            static Passed fromJson(const JsonReader &in);
            friend bool operator==(const Passed &, const Passed &) = default;
        };
        struct Row
        {
            QString appId;
            QString name;
            std::optional<QString> iconUrl;
            qint64 ahead = 0;
            qint64 shared = 0;
            static Row fromJson(const JsonReader &in);
            friend bool operator==(const Row &, const Row &) = default;
        };
        qint64 tracked = 0;
        QList<Passed> passed;
        QList<Row> rows;
        static Rivals fromJson(const JsonReader &in);
        friend bool operator==(const Rivals &, const Rivals &) = default;
    };
    struct Ship
    {
        QString headline;
        ReleaseCard release;
        Posts posts;
        Rivals rivals;
        static Ship fromJson(const JsonReader &in);
        friend bool operator==(const Ship &, const Ship &) = default;
    };
    // One record type serves both the brief's causes and the three groups of Why, so a change to
    // its fields affects both decoders.
    struct Cause
    {
        QString event;
        QString direction;
        QStringList searches;
        QString insight;
        static Cause fromJson(const JsonReader &in);
        friend bool operator==(const Cause &, const Cause &) = default;
    };
    struct Brief
    {
        QList<Cause> causes;
        // May be an empty string, which nextAction treats as no advice and passes over. The
        // underscore spelling matches the JSON key.
        QString next_step;
        QStringList next_searches;
        static Brief fromJson(const JsonReader &in);
        friend bool operator==(const Brief &, const Brief &) = default;
    };
    struct Why
    {
        QList<Cause> up;
        QList<Cause> down;
        QList<Cause> other;
        static Why fromJson(const JsonReader &in);
        friend bool operator==(const Why &, const Why &) = default;
    };

    App app;
    QString period;
    std::optional<Span> window;
    std::optional<QString> ranksTo;
    std::optional<QString> storeTo;
    // An empty optional here does not tell a block that was missing from one that was damaged,
    // because both are read leniently. Code that uses these blocks has to test them first.
    std::optional<Version> version;
    std::optional<Top10> top10;
    std::optional<Downloads> downloads;
    std::optional<Seen> seen;
    std::optional<overview::HomeFunnel> funnel;
    // Can be read without a test, since decoding fails as a whole when it is not there. Its own
    // optional lists and counts still need one.
    Moves moves;
    std::optional<Ship> ship;
    std::optional<Brief> brief;
    std::optional<Why> why;
    std::optional<overview::OverviewMoney> money;
    std::optional<overview::DayGlance> yesterday;
    std::optional<QList<overview::DayGlance>> days;
    // Having entries is not enough for the milestones to show: showsMilestones looks for at least
    // one entry whose own lifetime value is set.
    std::optional<QList<overview::LifetimeEntry>> lifetime;

    static AppOverviewData fromJson(const JsonReader &in);
    friend bool operator==(const AppOverviewData &, const AppOverviewData &) = default;
};

} // namespace velmora::overview
