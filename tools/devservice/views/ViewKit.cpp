/*
 * Turns a request's query into a range of days, makes the figures for those days and packs them as
 * JSON series. A view usually takes its range from viewRange, then hands a function of one day to
 * sum, daySeries or dayValues. Most figures start from downloads, scaled with noise hashed from
 * app id and day; ranks come from a hash of the search term, and releases from the app's version
 * and id. Ranges include both their first and last day. Apart from constant tables no state is
 * kept, so calls may come in any order.
 */
#include "views/ViewKit.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace velmora::dev::views {

namespace {

// Returns 0 for a name without a fixed length, which includes "all". viewRange uses that to spot
// unknown names, and namedRange raises it to 1.
int periodDays(const QString &period)
{
    static const QHash<QString, int> days { { QStringLiteral("day"), 1 },      { QStringLiteral("week"), 7 },
                                             { QStringLiteral("month"), 30 },  { QStringLiteral("quarter"), 90 },
                                             { QStringLiteral("year"), 365 } };
    return days.value(period, 0);
}

// A number in [0, 1) that depends only on its inputs.
double unitNoise(quint64 seed, qint64 salt)
{
    // Unsigned overflow wraps here by design of the mix. The shifts fold high bits into the low
    // ones, so neighbouring days, whose salts differ by 1, do not give neighbouring results. The
    // last step keeps six decimals, at most 0.999999.
    quint64 x = seed * 0x9E3779B97F4A7C15ull + quint64(salt) * 0xBF58476D1CE4E5B9ull;
    x ^= x >> 31;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 29;
    return double(x % 1000000) / 1000000.0;
}

quint64 termSeed(const DemoApp &app, const QString &term)
{
    // Mixing in the app id gives two apps different places for the same search.
    return quint64(app.id) ^ stableHash(term);
}

// Typical first-time downloads a day, by app.
double baseDownloads(const DemoApp &app)
{
    switch (app.id) {
    case 6444000001: return 165;
    case 6444000005: return 92;
    case 6444000008: return 240;
    default: return 60 + double(app.id % 9) * 40;
    }
}

// An age, not a date, so launches move along with today. It must stay above 0, because downloads
// divides by it.
int launchDaysAgo(const DemoApp &app)
{
    switch (app.id) {
    case 6444000001: return 275;
    case 6444000005: return 610;
    case 6444000008: return 160;
    default: return 700 + int(app.id % 11) * 60;
    }
}

} // namespace

// Empty text returns the starting value unchanged. rank draws its places from this hash through
// termSeed, so a change here reshuffles them.
quint64 stableHash(const QString &text)
{
    // FNV-1a over the UTF-16 code units.
    quint64 hash = 14695981039346656037ull;
    for (const QChar c : text) {
        hash ^= c.unicode();
        hash *= 1099511628211ull;
    }
    return hash;
}

// Writes yyyy-MM-dd, the form viewRange reads back from "from" and "to".
QString day(QDate date)
{
    return date.toString(Qt::ISODate);
}

// Week, month, quarter and custom ranges fall through to the count, so a month reads "Last 30
// days".
QString ViewRange::subtitle() const
{
    if (period == QLatin1String("day"))
        return QStringLiteral("Yesterday");
    if (period == QLatin1String("year"))
        return QStringLiteral("Last 12 months");
    if (period == QLatin1String("all"))
        return QStringLiteral("Since launch");
    return QStringLiteral("Last %1 days").arg(days());
}

// Only "all" leaves beforeFrom unset in the ranges built here. Month, quarter and custom ranges
// state their length, as in "the 30 days before".
QString ViewRange::against() const
{
    if (!beforeFrom)
        return {};
    if (period == QLatin1String("day"))
        return QStringLiteral("the day before");
    if (period == QLatin1String("week"))
        return QStringLiteral("the week before");
    if (period == QLatin1String("year"))
        return QStringLiteral("the year before");
    return QStringLiteral("the %1 days before").arg(days());
}

ViewRange namedRange(const QString &period, QDate today, QDate firstDay)
{
    ViewRange range;
    range.period = period;
    range.to = today.addDays(-1);
    if (period == QLatin1String("all")) {
        // An app launched today would otherwise start after yesterday, where the range ends. The
        // comparison range stays unset, as nothing comes before "all".
        range.from = std::min(firstDay, range.to);
        return range;
    }
    // Both ends count, so a week goes back 6 days from its last: to - 6 to to, compared with to -
    // 13 to to - 7. An unknown name becomes a single day.
    const int days = std::max(periodDays(period), 1);
    range.from = range.to.addDays(1 - days);
    range.beforeTo = range.from.addDays(-1);
    range.beforeFrom = range.beforeTo->addDays(1 - days);
    return range;
}

ViewRange viewRange(const ViewContext &context, const QString &defaultPeriod, QDate firstDay)
{
    // A missing key reads as empty text, which is no valid date and no known period, so it leads
    // to the fallbacks below.
    const auto value = [&context](const char *key) {
        return context.query.queryItemValue(QLatin1String(key), QUrl::FullyDecoded).trimmed().toLower();
    };
    ViewRange range;
    const QDate from = QDate::fromString(value("from"), Qt::ISODate);
    const QDate to = QDate::fromString(value("to"), Qt::ISODate);
    // Both dates are needed, in order. Otherwise they are ignored and the period decides.
    if (from.isValid() && to.isValid() && from <= to) {
        range.period = QStringLiteral("custom");
        // The end is settled first because the start is clamped against it. A start after
        // yesterday becomes yesterday, leaving one day; a very early one is held to 1095 days
        // before the end.
        range.to = std::min(to, context.today.addDays(-1));
        range.from = std::clamp(from, range.to.addDays(-3 * 365), range.to);
        range.beforeTo = range.from.addDays(-1);
        // days() reads from and to, so both must be final by now.
        range.beforeFrom = range.beforeTo->addDays(1 - range.days());
    } else {
        QString period = value("period");
        if (period.isEmpty())
            period = value("window");
        // At most four digits, so the number always fits an int. "30" and "30d" mean the same, "0"
        // becomes 1 and "9999d" becomes 1095.
        const auto dayCount = QRegularExpression(QStringLiteral("^(\\d{1,4})d?$")).match(period);
        if (dayCount.hasMatch()) {
            const int days = std::clamp(dayCount.captured(1).toInt(), 1, 3 * 365);
            // Only the end date of this week is kept; the lines below replace the rest. The period
            // becomes "custom" so that the texts give the real number of days.
            range = namedRange(QStringLiteral("week"), context.today, firstDay);
            range.period = QStringLiteral("custom");
            range.from = range.to.addDays(1 - days);
            range.beforeTo = range.from.addDays(-1);
            range.beforeFrom = range.beforeTo->addDays(1 - days);
        } else {
            // "all" has no length in the table, so it is let through by name.
            if (periodDays(period) == 0 && period != QLatin1String("all"))
                period = defaultPeriod;
            range = namedRange(period, context.today, firstDay);
        }
    }
    // Other values, "day" among them, leave the default of "day" in place.
    const QString group = value("group");
    if (group == QLatin1String("week") || group == QLatin1String("month"))
        range.group = group;
    return range;
}

namespace figures {

QDate launch(const DemoApp &app, QDate today)
{
    return today.addDays(-launchDaysAgo(app));
}

// The product of the app's usual level, growth, weekday and noise. For the app with 240 a day and
// an age of 160 days, a weekday 80 days ago has growth 0.55 + 0.45 * 0.5 = 0.775, so 186 before
// noise, which moves it by up to 12 % either way. Days before launch give 0, and with them the
// figures that are multiples of this one.
double downloads(const DemoApp &app, QDate day)
{
    const QDate today = QDate::currentDate();
    const qint64 age = launch(app, today).daysTo(day);
    if (age < 0)
        return 0;
    // Growing since launch, busier at weekends, a little noise.
    const double growth = 0.55 + 0.45 * std::min(1.0, double(age) / launchDaysAgo(app));
    const double weekend = day.dayOfWeek() >= 6 ? 1.2 : 1.0;
    const double noise = 0.88 + 0.24 * unitNoise(quint64(app.id), day.toJulianDay());
    return std::round(baseDownloads(app) * growth * weekend * noise);
}

double impressions(const DemoApp &app, QDate day)
{
    // From 29 to 33 per download. The + 1 on the seed, like + 2 to + 4 further down, gives this
    // figure noise of its own.
    return std::round(downloads(app, day) * (29 + 4 * unitNoise(quint64(app.id) + 1, day.toJulianDay())));
}

double pageViews(const DemoApp &app, QDate day)
{
    return std::round(impressions(app, day) * 0.16);
}

double kept(const DemoApp &app, QDate day)
{
    return std::round(downloads(app, day) * (0.46 + 0.06 * unitNoise(quint64(app.id) + 2, day.toJulianDay())));
}

double payers(const DemoApp &app, QDate day)
{
    // Adding noise below 1 before rounding down keeps the average right for small numbers: 100
    // downloads give 3.3, so 3 on most days and 4 when the noise reaches 0.7. Without downloads
    // the result is 0.
    return std::floor(downloads(app, day) * 0.033 + unitNoise(quint64(app.id) + 3, day.toJulianDay()));
}

double postViews(const DemoApp &app, QDate day)
{
    double views = downloads(app, day) * 3;
    // Reaches two days back, as a post counts on three days: 5000 views are spread as 3000, 1000
    // and 1000.
    for (const Post &post : posts(app, day.addDays(-2), day)) {
        // A post's views come mostly on its day, some on the two after.
        const qint64 after = post.on.daysTo(day);
        views += double(post.views) * (after == 0 ? 0.6 : 0.2);
    }
    return std::round(views);
}

// No value means a place beyond 100. The square pulls places forward: a spread of 30 gives a base
// of 17, not 30. The slope runs from -0.12 to 0.18 places a day, so at 0.18 the app stood 18
// places lower 100 days ago. A falling slope could pass the top, hence the floor of 1.
std::optional<qint64> rank(const DemoApp &app, const QString &term, QDate day, QDate today)
{
    const quint64 seed = termSeed(app, term);
    // Most searches sit low, a few near the top: the spread leans towards the first places.
    const double spread = double(seed % 60);
    const double base = 2 + spread * spread / 60;
    // Positive slopes mean the app climbed towards today.
    const double slope = (double((seed >> 8) % 31) - 12) / 100.0;
    const double value = base + slope * double(day.daysTo(today)) + 2 * unitNoise(seed, day.toJulianDay());
    if (value > 100)
        return std::nullopt;
    return std::max<qint64>(1, qint64(std::lround(value)));
}

QList<Release> releases(const DemoApp &app, QDate today)
{
    const QStringList parts = app.version.split(u'.');
    // Version "3.2" becomes 32 and counts down to 10, which is "1.0". A missing second part counts
    // as 0.
    int number = parts.value(0).toInt() * 10 + parts.value(1).toInt();
    QList<Release> list;
    const QDate launched = launch(app, today);
    for (int k = 0; number >= 10; ++k, --number) {
        // The newest release is 9 to 15 days old, depending on the app id, and the others follow
        // 34 days apart. Dates only go back from here, so the first one before launch ends the
        // loop.
        const QDate on = today.addDays(-(9 + int(app.id % 7) + 34 * k));
        if (on < launched)
            break;
        list.append({ QStringLiteral("%1.%2").arg(number / 10).arg(number % 10), on });
    }
    // Keeps the list from ever being empty, for example for a version below 1.0.
    if (list.isEmpty())
        list.append({ app.version, launched });
    return list;
}

QList<Post> posts(const DemoApp &app, QDate from, QDate to)
{
    static const QStringList platforms { QStringLiteral("Reddit"), QStringLiteral("Instagram"), QStringLiteral("TikTok") };
    static const QStringList titles { QStringLiteral("What's new in %1"), QStringLiteral("How I use %1 every week"),
                                      QStringLiteral("Five tips for %1"), QStringLiteral("%1, a year of small updates") };
    QList<Post> list;
    // A post every nine days, counted from a fixed day so that posts stay put as days go by.
    for (QDate on = from; on <= to; on = on.addDays(1)) {
        // The app id shifts the posting days, so apps need not post on the same ones. n / 9 then
        // numbers the posts and picks title and platform in turn; with 4 titles and 3 platforms a
        // pair returns after 12 posts.
        const qint64 n = on.toJulianDay() + app.id % 9;
        if (n % 9 != 0 || on < launch(app, QDate::currentDate()))
            continue;
        list.append({ titles.at(int((n / 9) % titles.size())).arg(app.name), platforms.at(int((n / 9) % platforms.size())), on,
                      qint64(2000 + unitNoise(quint64(app.id) + 4, on.toJulianDay()) * 9000) });
    }
    return list;
}

// Includes both ends; a range that ends before it starts gives 0.
double sum(QDate from, QDate to, const std::function<double(QDate)> &perDay)
{
    double total = 0;
    for (QDate date = from; date <= to; date = date.addDays(1))
        total += perDay(date);
    return total;
}

} // namespace figures

// Weeks count from the first day of the range, not from Monday, while months end with the calendar
// month, so the first may be short.
QJsonArray daySeries(QDate from, QDate to, const QString &group, const std::function<double(QDate)> &perDay, bool average)
{
    QJsonArray series;
    QDate start = from;
    while (start <= to) {
        QDate end = start;
        if (group == QLatin1String("week"))
            end = start.addDays(6);
        else if (group == QLatin1String("month"))
            end = QDate(start.year(), start.month(), start.daysInMonth());
        // Cuts the last bucket at the end of the range: ten days by week give buckets of 7 and 3
        // days. The average below divides by those real lengths.
        end = std::min(end, to);
        double value = figures::sum(start, end, perDay);
        if (average)
            value = std::round(value / double(start.daysTo(end) + 1));
        series.append(QJsonObject { { QStringLiteral("date"), day(start) }, { QStringLiteral("value"), value } });
        start = end.addDays(1);
    }
    return series;
}

// Carries no dates: the entry at index i belongs to from + i days, so a reader needs the start of
// the range.
QJsonArray dayValues(QDate from, QDate to, const std::function<double(QDate)> &perDay)
{
    QJsonArray values;
    for (QDate date = from; date <= to; date = date.addDays(1))
        values.append(perDay(date));
    return values;
}

QJsonObject versionDay(const figures::Release &release)
{
    return { { QStringLiteral("version"), release.version }, { QStringLiteral("on"), day(release.on) } };
}

// Keeps the newest first order of figures::releases. today is needed because release dates are
// counted back from it.
QJsonArray releasesIn(const DemoApp &app, QDate from, QDate to, QDate today)
{
    QJsonArray list;
    for (const figures::Release &release : figures::releases(app, today)) {
        if (release.on >= from && release.on <= to)
            list.append(versionDay(release));
    }
    return list;
}

// From 120 to 150 is 25, from 120 to 90 is -25. With nothing before, it gives 0 instead of
// dividing by 0, even if there is something now.
qint64 percentChange(double now, double before)
{
    return before > 0 ? qint64(std::lround((now - before) / before * 100)) : 0;
}

} // namespace velmora::dev::views
