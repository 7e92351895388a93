#pragma once

#include "pages/posts/MarketingRecords.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QUrl>

#include <cstdint>
#include <optional>
#include <vector>

// The marketing page's shared vocabulary: words for kinds and platforms, how an event is named, and the
// number, money and day helpers. A key missing from a table is shown as it came.
namespace velmora::posts {

// Plural titles of event kinds ("giveaway" → "Giveaways").
const QHash<QString, QString> &mktKindTitles();
// Post platforms ("tiktok" → "TikTok").
const QHash<QString, QString> &mktPlatformLabels();
// Kinds of a logged post ("ad" → "Ad").
const QHash<QString, QString> &mktPostKindLabels();
// The table's text for the key, or the key itself.
QString mktLabel(const QHash<QString, QString> &table, const QString &key);

// Reads and writes the payload's "yyyy-MM-dd" day strings as calendar days; no time zone shifts a day.
class MktDayFormatter final
{
public:
    // Exactly ten characters naming a real day, else nothing.
    std::optional<QDate> parse(QStringView text) const;
    QString format(const QDate &day) const;
};
const MktDayFormatter &mktDayFormatter();

// "v1.2", "Metadata change", "Giveaway", "1 post", "3 posts".
QString eventTitle(const Event &event);
// A giveaway yields to nothing, a release to a giveaway, any other kind to any kind unlike its own.
bool hasStrongerOverlap(const Event &event);

// 999, 1.2K (one locale fraction digit up to 9,999), 10K, 1235K.
QString mktCountText(std::int64_t count);
// A fraction as whole percent ("13%"); "n/a" when absent, "–" when not finite, never "-0%".
QString mktPercentText(std::optional<double> fraction);
// US dollars in the current locale: two fraction digits below 100, none from 100.
QString mktDollarsText(double dollars);

// A post's address when it is an http(s) address with a host; anything else is no link.
std::optional<QUrl> postLink(const std::optional<QString> &url);

// The App Store sources a day's downloads are split into, in chart order.
struct GrowthSourceGroup
{
    QString label;
    QStringList keys;
};
const std::vector<GrowthSourceGroup> &growthSourceGroups();
// The group's downloads on the day: its keys' values, a missing or null value counting 0.
double sourceGroupAmount(const GrowthSourceGroup &group, const Day &day);

} // namespace velmora::posts
