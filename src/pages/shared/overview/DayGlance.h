#pragma once

#include "design/FunnelStep.h"
#include "pages/shared/overview/ToneText.h"
#include "platform/Json.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace velmora::overview {

// One day's five headline numbers against the same weekday a week earlier, for all apps together
// and for each app, as the service sends them under "yesterday" and "days".
struct DayGlance
{
    enum class Key { postViews, impressions, pageViews, downloads, earned };
    static constexpr std::array<Key, 5> allKeys{Key::postViews, Key::impressions, Key::pageViews, Key::downloads,
                                                Key::earned};

    struct Metric
    {
        std::optional<double> value; // absent: not in yet
        std::optional<double> before; // absent: nothing to compare with
        QString state; // "pending", "early", "none" (post views only) or settled

        bool isEarly() const { return state == QLatin1String("early"); }
        // Where the number comes from, by its state.
        QString sourceText(Key key) const;
        static Metric fromJson(const JsonReader &in);
        friend bool operator==(const Metric &, const Metric &) = default;
    };

    struct Metrics
    {
        Metric postViews;
        Metric impressions;
        Metric pageViews;
        Metric downloads;
        Metric earned;

        const Metric &metric(Key key) const;
        static Metrics fromJson(const JsonReader &in);
        friend bool operator==(const Metrics &, const Metrics &) = default;
    };

    struct AppDay
    {
        QString appId;
        Metrics metrics;
        static AppDay fromJson(const JsonReader &in);
        friend bool operator==(const AppDay &, const AppDay &) = default;
    };

    std::optional<qint64> back;
    QString date;
    QString against;
    Metrics metrics;
    std::optional<QList<AppDay>> apps;

    qint64 daysBack() const { return back.value_or(1); }
    // "Today", "Yesterday", "Day before yesterday", "3 days ago".
    QString dayLabel() const;
    // Every key, without post views when the day's total says there are none to count.
    QList<Key> shownKeys() const;
    // When a number that is not in yet should arrive.
    QString arrivalText(Key key) const;

    static DayGlance fromJson(const JsonReader &in);
    friend bool operator==(const DayGlance &, const DayGlance &) = default;
};

QString glanceKeyTitle(DayGlance::Key key);
// The funnel step whose symbol and colour the key shares.
FunnelStep glanceKeyStep(DayGlance::Key key);

// The days the yesterday card offers, oldest first: the "days" list sorted by days back (stable), or
// the one "yesterday" glance when there is no list.
QList<DayGlance> glanceDays(const std::optional<QList<DayGlance>> &days, const std::optional<DayGlance> &yesterday);

// "▲ 12%", "▼ 5%", "Same", "Up from 0"; none when a number is missing or the change has no text.
std::optional<ToneText> glanceChange(std::optional<double> value, std::optional<double> before);

// "Mon" for "2024-06-03"; empty when the text is not a day. Days and months past their range carry
// over, as a calendar would ("2025-02-30" is a Sunday).
QString glanceWeekday(const QString &day);

} // namespace velmora::overview
