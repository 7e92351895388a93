/*
 * Turns a DeepDive into the input of a rank chart and that input into a scene of positions.
 * deepDiveChartInput gathers the main app's series, the compared ones, releases, posts and the day
 * window. rankchart::layout then measures the labels, builds the scales and places the marks, and
 * Scene::labels lists the text to draw. Slots link an app's place in the compared list to its dash
 * pattern, and one capped rank floor serves both points and axis labels.
 */
#include "pages/keywords/DeepDiveChart.h"

#include "design/AppIdentity.h"
#include "design/DayText.h"
#include "design/chart/ChartMarks.h"
#include "design/chart/ChartScale.h"
#include "service/DayStrings.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <charconv>
#include <limits>

namespace velmora::keywords {

namespace {

// Days are placed by UTC midnight so that neighbours are exactly 86400 seconds apart, with no
// daylight saving shift.
QDateTime deepDiveMidnight(const QDate &day)
{
    return QDateTime(day, QTime(0, 0), QTimeZone::utc());
}

// The rank checks walk a few hundred results; a floor past this depth comes from a broken answer, and the
// chart stops there so that its axis names only ranks that can exist ("10000+" rather than "#2000000000000000000").
constexpr qint64 kDeepestChartedRank = 10000;

qint64 chartedRankFloor(const DeepDive &dive)
{
    return std::min(dive.rankFloor, kDeepestChartedRank);
}

} // namespace

QString RankPoint::id() const
{
    const double seconds = double(deepDiveMidnight(day).toSecsSinceEpoch());
    char buffer[64];
    // Shortest round-trip digits, but never in exponent form: 1700000000 would otherwise read "1.7e+09".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, seconds, std::chars_format::fixed);
    QString number = QString::fromLatin1(buffer, result.ptr - buffer);
    // Whole seconds print without a point, so one is added: series app-42 on the day after the
    // epoch gives app-42-86400.0.
    if (!number.contains(QLatin1Char('.')))
        number += QStringLiteral(".0");
    return series + QLatin1Char('-') + number;
}

// An added app goes to the end, so present slots stay. Removing one moves the later ones up:
// taking 7 out of 5, 7, 9 brings 9 from slot 3 to slot 2.
QList<qint64> toggledCompared(QList<qint64> compared, qint64 appStoreId)
{
    if (compared.contains(appStoreId))
        compared.removeAll(appStoreId);
    else
        compared.append(appStoreId);
    return compared;
}

// Slot 0 belongs to the main app, so compared apps count from 1; an id that is not in the list
// also gets 1.
int comparedSlot(const QList<qint64> &compared, qint64 appStoreId)
{
    const qsizetype index = compared.indexOf(appStoreId);
    return index < 0 ? 1 : int(index) + 1;
}

QString deepDiveAppName(const DeepDive &dive, qint64 appStoreId)
{
    const auto entry = dive.catalog.constFind(QString::number(appStoreId));
    if (entry != dive.catalog.cend())
        return entry->name;
    if (dive.competitor && dive.competitor->appStoreId == appStoreId)
        return dive.competitor->name;
    return QStringLiteral("App ") + QString::number(appStoreId);
}

std::optional<QUrl> deepDiveIconUrl(const DeepDive &dive, qint64 appStoreId)
{
    const auto entry = dive.catalog.constFind(QString::number(appStoreId));
    // A catalog entry without an icon does not end the search, unlike in deepDiveAppName, where
    // finding the entry settles the name.
    if (entry != dive.catalog.cend() && entry->iconUrl)
        return appIconUrl(entry->iconUrl);
    if (appStoreId == dive.app.appStoreId)
        return appIconUrl(dive.app.iconUrl);
    if (dive.competitor && dive.competitor->appStoreId == appStoreId)
        return appIconUrl(dive.competitor->iconUrl);
    return std::nullopt;
}

QList<RankPoint> deepDiveRankPoints(const DeepDive &dive, const DayRanks &ranks, const QString &series, int slot)
{
    QList<RankPoint> points;
    for (const QString &date : dive.dates) {
        const std::optional<QDate> day = readDayStrict(date);
        const auto found = ranks.constFind(date);
        if (!day || found == ranks.cend())
            continue;
        const qint64 floor = chartedRankFloor(dive);
        // A null rank and one past the floor both sit on the floor: with a floor of 200, null and
        // 250 give 200, and 12 stays 12. A day with no key was skipped above and gets no point.
        const qint64 rank = found->has_value() && **found <= floor ? **found : floor;
        points.append({ *day, rank, series, slot });
    }
    return points;
}

QList<ChartRelease> deepDiveReleases(const DeepDive &dive)
{
    QList<ChartRelease> releases;
    for (auto it = dive.eventsByDate.cbegin(); it != dive.eventsByDate.cend(); ++it) {
        const std::optional<QDate> day = readDayStrict(it.key());
        if (!day || !it->changeTypes.contains(QStringLiteral("version")))
            continue;
        releases.append({ *day, it->version ? std::optional<QString>(versionLabel(*it->version)) : std::nullopt });
    }
    return releases;
}

QList<PostDay> deepDivePostDays(const DeepDive &dive, const DeepDiveExtras &extras)
{
    QList<PostDay> days;
    if (dive.dates.isEmpty())
        return days;
    const QString &first = dive.dates.first();
    const QString &last = dive.dates.last();
    // The map's keys are already in ascending text order.
    for (auto it = extras.posts.cbegin(); it != extras.posts.cend(); ++it) {
        // Both ends belong to the window. The test is on text, which follows day order for
        // yyyy-MM-dd keys.
        if (it.key() < first || it.key() > last)
            continue;
        if (const std::optional<QDate> day = readDayStrict(it.key()))
            days.append({ *day, it.key(), it.value() });
    }
    return days;
}

qint64 rankAxisBottom(const QList<RankPoint> &points)
{
    qint64 deepest = 0;
    for (const RankPoint &point : points)
        deepest = std::max(deepest, point.rank);
    // Rounded up to a multiple of 5 without running past the end of 64 bits.
    const qint64 rest = deepest % 5;
    const qint64 rounded = rest == 0 ? deepest : (deepest > std::numeric_limits<qint64>::max() - 5 ? deepest : deepest + 5 - rest);
    // A deepest rank of 23 gives 25, and 20 stays 20. The minimum of 15 keeps rank 10 above the
    // bottom for the top-ten band and gives the scale a span even with no points.
    return std::max<qint64>(15, rounded);
}

QList<double> rankDashPattern(int slot)
{
    if (slot <= 0)
        return {};
    static const QList<QList<double>> patterns { {}, { 6, 3 }, { 2, 2.5 }, { 9, 3, 2, 3 } };
    // Slot 1 is solid like slot 0, and the four patterns repeat: slot 5 gives (5 - 1) % 4 = 0 and
    // is solid again.
    return patterns.at((slot - 1) % 4);
}

// From the floor on, the label names the floor and not the value: with a floor of 198 the axis can
// round down to 200, and that tick reads 198+.
QString rankAxisLabel(qint64 value, qint64 rankFloor)
{
    return value < rankFloor ? QString(QStringLiteral("#") + QString::number(value)) : QString(QString::number(rankFloor) + QLatin1Char('+'));
}

bool RankChartInput::hasPoints() const
{
    return !own.points.isEmpty() || std::any_of(compared.cbegin(), compared.cend(), [](const RankSeries &s) { return !s.points.isEmpty(); });
}

qint64 RankChartInput::bottom() const
{
    QList<RankPoint> all = own.points;
    for (const RankSeries &series : compared)
        all += series.points;
    return rankAxisBottom(all);
}

// The main app reads ranksByDate directly, while compared apps go through ranksFor. The floor
// stored here is the capped one that the points use, so axis labels and points agree.
RankChartInput deepDiveChartInput(const DeepDive &dive, const DeepDiveExtras &extras, const QList<qint64> &compared)
{
    RankChartInput input;
    input.rankFloor = chartedRankFloor(dive);
    input.own = { dive.app.appStoreId, 0, deepDiveRankPoints(dive, dive.ranksByDate, QStringLiteral("app-") + QString::number(dive.app.appStoreId), 0) };
    for (const qint64 id : compared) {
        const int slot = comparedSlot(compared, id);
        input.compared.append({ id, slot, deepDiveRankPoints(dive, dive.ranksFor(id), QStringLiteral("app-") + QString::number(id), slot) });
    }
    input.releases = deepDiveReleases(dive);
    input.posts = deepDivePostDays(dive, extras);
    if (!dive.dates.isEmpty()) {
        input.first = readDayStrict(dive.dates.first());
        input.last = readDayStrict(dive.dates.last());
        // The window is used whole or not at all. With one unreadable end, layout falls back to
        // the days of the points and leaves out the top-ten band.
        if (!input.first || !input.last)
            input.first = input.last = std::nullopt;
    }
    return input;
}

namespace rankchart {

namespace {

constexpr double kDeepDiveRankPadding = 8; // above rank 1 and below the bottom rank
// The y labels start 6 right of the plot, both in labels() and in layout; this must match, or they
// overrun the width reserved for them.
constexpr double kDeepDiveAxisGap = 6;
constexpr double kDeepDiveAnnotationGap = 2;

// The window's days when they read, else the days of the points and markers.
std::pair<QDate, QDate> rankChartDayRange(const RankChartInput &input)
{
    if (input.first && input.last)
        return { std::min(*input.first, *input.last), std::max(*input.first, *input.last) };
    QList<QDate> days;
    for (const RankPoint &p : input.own.points)
        days.append(p.day);
    for (const RankSeries &s : input.compared)
        for (const RankPoint &p : s.points)
            days.append(p.day);
    if (days.isEmpty())
        return { QDate(), QDate() };
    const auto [lo, hi] = std::minmax_element(days.cbegin(), days.cend());
    return { *lo, *hi };
}

} // namespace

QList<chart::PlacedLabel> Scene::labels(const chart::ChartTextMetrics &metrics) const
{
    QList<chart::PlacedLabel> placed;
    // Each box is 16 high and centred on its tick. Layout builds the same boxes to keep release
    // labels off them, so change both together.
    for (const Tick &tick : yTicks)
        placed.append({ QRectF(plot.right() + 6, tick.position - 8, metrics.width(tick.text, axisFontPoints, QFont::Normal), 16), tick.text,
                        chart::LabelRole::axis });
    for (const Tick &tick : xTicks)
        placed.append({ QRectF(tick.position - 3, plot.bottom() + 4, metrics.width(tick.text, axisFontPoints, QFont::Normal), 14), tick.text,
                        chart::LabelRole::axis });
    for (const Rule &rule : releases)
        if (!rule.label.isEmpty())
            placed.append({ rule.labelRect, rule.label, chart::LabelRole::mark });
    return placed;
}

// Label sizes fix the plot, the plot fixes the scales, and the scales place the marks, so the
// order matters. Without a valid day range the scene holds only the plot and the y ticks.
Scene layout(const RankChartInput &input, QSizeF size, const chart::ChartTextMetrics &metrics)
{
    Scene scene;
    const qint64 bottom = input.bottom();
    const QList<double> yValues = chart::autoValues(1, double(bottom), 5);
    double labelWidth = 0;
    for (const double value : yValues)
        labelWidth = std::max(labelWidth, metrics.width(rankAxisLabel(qint64(value), input.rankFloor), axisFontPoints, QFont::Normal));
    const double lineHeight = metrics.lineHeight(axisFontPoints);
    const bool labelled = std::any_of(input.releases.cbegin(), input.releases.cend(), [](const ChartRelease &r) { return r.label.has_value(); });
    // Room above the plot is set aside only when some release has a version to show.
    const double top = labelled ? 4 + lineHeight + kDeepDiveAnnotationGap : 0;
    scene.plot = QRectF(0, top, std::max(0.0, size.width() - labelWidth - kDeepDiveAxisGap), std::max(0.0, size.height() - top - lineHeight - kDeepDiveAxisGap));

    const chart::LinearScale y { 1, double(bottom), scene.plot.top() + kDeepDiveRankPadding, scene.plot.bottom() - kDeepDiveRankPadding };
    for (const double value : yValues)
        scene.yTicks.append({ y.map(value), rankAxisLabel(qint64(value), input.rankFloor) });

    const auto [from, to] = rankChartDayRange(input);
    if (!from.isValid())
        return scene;
    const chart::DateScale x { deepDiveMidnight(from), deepDiveMidnight(to), scene.plot.left(), scene.plot.right() };
    for (const QDateTime &value : chart::autoDateValues(deepDiveMidnight(from), deepDiveMidnight(to), 6))
        scene.xTicks.append({ x.map(value), dayText(value.date().toString(QStringLiteral("yyyy-MM-dd"))) });

    // When the plot is under 16 high, the padding crosses over and rank 10 lands above rank 1, so
    // the corners are normalized.
    if (input.first && input.last)
        scene.topTen = QRectF(QPointF(x.map(deepDiveMidnight(from)), y.map(1)), QPointF(x.map(deepDiveMidnight(to)), y.map(10))).normalized();
    // A release's version that would run into a label placed before it is left out; its rule stays.
    QList<QRectF> taken;
    for (const Tick &tick : std::as_const(scene.yTicks))
        taken.append(QRectF(scene.plot.right() + 6, tick.position - 8, metrics.width(tick.text, axisFontPoints, QFont::Normal), 16));
    QList<chart::MarkLabel> wanted;
    // Ties each wanted label to its release, since those without a version ask for none. If only
    // the second and fourth have one, this holds 1 and 3, and placed[0] belongs to
    // scene.releases[1]. Indexes stay right while scene.releases grows; pointers might not.
    QList<qsizetype> labelledRules;
    for (const ChartRelease &release : input.releases) {
        scene.releases.append(Rule { x.map(deepDiveMidnight(release.day)), {}, {} });
        if (release.label) {
            labelledRules.append(scene.releases.size() - 1);
            wanted.append({ scene.releases.last().x, QSizeF(metrics.width(*release.label, axisFontPoints, QFont::DemiBold), lineHeight) });
        }
    }
    const chart::MarkLabelRows rows { QRectF(0, 0, size.width(), size.height()), scene.plot.top() - kDeepDiveAnnotationGap, 1,
                                      kDeepDiveAnnotationGap, chart::LabelClash::drop };
    const QList<std::optional<QRectF>> placed = chart::placeMarkLabels(wanted, rows, taken);
    for (qsizetype k = 0; k < placed.size(); ++k) {
        if (!placed[k])
            continue;
        Rule &rule = scene.releases[labelledRules[k]];
        rule.label = *input.releases[labelledRules[k]].label;
        rule.labelRect = *placed[k];
    }
    const auto line = [&](const RankSeries &series, bool own) {
        Line l { series.appStoreId, {}, series.slot, own };
        for (const RankPoint &point : series.points)
            l.points.append(QPointF(x.map(deepDiveMidnight(point.day)), y.map(double(point.rank))));
        return l;
    };
    for (const RankSeries &series : input.compared)
        scene.lines.append(line(series, false));
    // The main app must go in last, since ownDots copies the points of the last line.
    scene.lines.append(line(input.own, true));
    scene.ownDots = scene.lines.last().points;
    // Posts sit at the height of the axis's bottom rank, 8 above the plot's lower edge.
    for (const PostDay &post : input.posts)
        scene.postMarkers.append(QPointF(x.map(deepDiveMidnight(post.day)), y.map(double(bottom))));
    return scene;
}

} // namespace rankchart
} // namespace velmora::keywords
