/*
 * Declares the value types for one decoded home answer: a tree of plain structs, each with a
 * static fromJson that builds it from a JsonReader and a defaulted equality that compares it field
 * by field. HomeData is the root and owns its cards by value, so copying or comparing it covers
 * the whole tree. Presence is part of the data: std::optional keeps an absent figure apart from a
 * zero, while plain numbers and flags start at 0 or false. No type here checks that related fields
 * agree with each other.
 */
#pragma once

#include "pages/shared/overview/HomeFunnel.h"

namespace velmora::overview {

// The "home" block of the overview answer: what the all-apps overview draws for the period. Keys are
// the field names; every card is lenient, so a broken card drops alone while the block stands.
struct HomeData
{
    using Funnel = HomeFunnel;

    using App = ShortNamedApp;
    using Day = DayValue;
    struct Series
    {
        // The two lists are independent and may differ in length, so pairing them by index needs a
        // bounds check on both.
        QList<Day> before;
        QList<Day> now;
        static Series fromJson(const JsonReader &in);
        friend bool operator==(const Series &, const Series &) = default;
    };
    using Release = overview::VersionDay;
    struct Search
    {
        struct SearchApp
        {
            QString id;
            QString name;
            // An app without a figure holds nullopt, which compares unequal to a stored 0.
            // Dereference it only after testing it.
            std::optional<qint64> now;
            std::optional<qint64> change;
            static SearchApp fromJson(const JsonReader &in);
            friend bool operator==(const SearchApp &, const SearchApp &) = default;
        };
        QString title;
        qint64 total = 0;
        std::optional<qint64> change;
        QList<SearchApp> apps;
        Series series;
        QList<Release> releases;
        static Search fromJson(const JsonReader &in);
        friend bool operator==(const Search &, const Search &) = default;
    };
    struct Downloads
    {
        struct DownloadApp
        {
            QString id;
            QString name;
            std::optional<qint64> downloads;
            static DownloadApp fromJson(const JsonReader &in);
            friend bool operator==(const DownloadApp &, const DownloadApp &) = default;
        };
        QString title;
        qint64 total = 0;
        std::optional<qint64> before;
        // Stored as a field of its own beside total and before. Nothing ties the three together,
        // so changing one by hand leaves the others as they were.
        std::optional<qint64> pct;
        std::optional<qint64> payers;
        QList<DownloadApp> apps;
        Series series;
        QList<Release> releases;
        static Downloads fromJson(const JsonReader &in);
        friend bool operator==(const Downloads &, const Downloads &) = default;
    };
    struct Segment
    {
        QString text;
        // Has three states: absent, false and true. Absent and false differ under equality, even
        // where a reader treats both as false through value_or(false).
        std::optional<bool> term;
        static Segment fromJson(const JsonReader &in);
        friend bool operator==(const Segment &, const Segment &) = default;
    };
    struct Action
    {
        struct Target
        {
            QString appId;
            // Any string fits here. OpenAppPage takes an AppSection, so the text has to be
            // converted before it can be passed on.
            QString section; // an app page's raw value
            static Target fromJson(const JsonReader &in);
            friend bool operator==(const Target &, const Target &) = default;
        };
        std::optional<QString> appId;
        std::optional<QString> source; // "brief" for a brief's suggestion
        // The text is held in pieces because each piece has its own term flag; joining them into
        // one string loses those flags. Order counts, both for reading and for equality.
        QList<Segment> action;
        QString reason;
        Target target;
        QString button;
        static Action fromJson(const JsonReader &in);
        friend bool operator==(const Action &, const Action &) = default;
    };
    struct AppRows
    {
        struct Words
        {
            std::optional<QString> before;
            QString now;
            QString click;
            static Words fromJson(const JsonReader &in);
            friend bool operator==(const Words &, const Words &) = default;
        };
        struct Version
        {
            QString text;
            bool shipped = false;
            static Version fromJson(const JsonReader &in);
            friend bool operator==(const Version &, const Version &) = default;
        };
        struct Top10
        {
            // Both figures are optional independently, so a present now does not imply a present
            // change.
            std::optional<qint64> now;
            std::optional<qint64> change;
            Series series;
            static Top10 fromJson(const JsonReader &in);
            friend bool operator==(const Top10 &, const Top10 &) = default;
        };
        struct RowDownloads
        {
            qint64 now = 0;
            std::optional<qint64> pct;
            Series series;
            static RowDownloads fromJson(const JsonReader &in);
            friend bool operator==(const RowDownloads &, const RowDownloads &) = default;
        };
        struct Move
        {
            QString term;
            // Either end may be missing on its own, so four combinations can occur. With before
            // absent and after 8, for example, no difference can be computed.
            std::optional<qint64> before;
            std::optional<qint64> after;
            static Move fromJson(const JsonReader &in);
            friend bool operator==(const Move &, const Move &) = default;
        };
        struct Row
        {
            QString id;
            QString name;
            std::optional<QString> iconUrl;
            std::optional<Version> version;
            // Held directly, unlike downloads below: a row has this member in any case, and
            // missing figures show up as empty optionals inside it. For downloads, the whole
            // struct may be absent.
            Top10 top10;
            std::optional<RowDownloads> downloads;
            std::optional<Move> move;
            std::optional<qint64> moreMoves;
            QList<Release> releases;
            static Row fromJson(const JsonReader &in);
            friend bool operator==(const Row &, const Row &) = default;
        };
        QString answer;
        Words words;
        std::optional<QString> moveLabel;
        std::optional<QString> noMove;
        QList<Row> rows;
        static AppRows fromJson(const JsonReader &in);
        friend bool operator==(const AppRows &, const AppRows &) = default;
    };
    struct ChangeItem
    {
        // Kept as text, so a value outside the ones listed still fits. The type does not enforce
        // which of the optional fields go with which kind; test each one before use.
        QString kind; // "release", "rival", "no_rival", ...
        std::optional<QString> appId;
        std::optional<QString> term;
        // Numbers here, whereas the from and to of a HomeFunnel step are text.
        std::optional<qint64> from;
        std::optional<qint64> to;
        std::optional<QString> note;
        std::optional<QString> version;
        std::optional<QString> on;
        static ChangeItem fromJson(const JsonReader &in);
        friend bool operator==(const ChangeItem &, const ChangeItem &) = default;
    };
    struct Changes
    {
        QString headline;
        QList<ChangeItem> wins;
        QList<ChangeItem> watch;
        static Changes fromJson(const JsonReader &in);
        friend bool operator==(const Changes &, const Changes &) = default;
    };
    struct Posts
    {
        struct Share
        {
            QString label;
            qint64 pct = 0;
            static Share fromJson(const JsonReader &in);
            friend bool operator==(const Share &, const Share &) = default;
        };
        using Best = BestPost;
        qint64 count = 0;
        double views = 0;
        QList<Share> shares;
        std::optional<Best> best;
        static Posts fromJson(const JsonReader &in);
        friend bool operator==(const Posts &, const Posts &) = default;
    };

    QString period;
    QString subtitle;
    std::optional<QString> anchor;
    std::optional<QString> from;
    QList<App> apps;
    // From here on, each card is a separate optional, so one can be reset without touching its
    // neighbours. Test a card before reading into it.
    std::optional<Search> search;
    std::optional<Downloads> downloads;
    // An absent list and an empty one are different values: nullopt means there is no such card,
    // while an empty list is a card with no actions. They compare unequal.
    std::optional<QList<Action>> actions;
    std::optional<AppRows> appRows;
    std::optional<Funnel> funnel;
    std::optional<Changes> changes;
    std::optional<Posts> posts;

    static HomeData fromJson(const JsonReader &in);
    friend bool operator==(const HomeData &, const HomeData &) = default;
};

} // namespace velmora::overview
