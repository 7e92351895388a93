#pragma once

#include "design/chart/ChartLabels.h"
#include "design/chart/ChartText.h"
#include "pages/keywords/DeepDive.h"
#include "pages/keywords/DeepDiveExtras.h"

#include <QDate>
#include <QList>
#include <QPolygonF>
#include <QRectF>
#include <QUrl>

#include <optional>

namespace velmora::keywords {

// One point of one app's line on the rank chart. A day without a rank sits at the rank floor.
struct RankPoint
{
    QDate day;
    qint64 rank = 0;
    QString series; // "app-" and the App Store id
    int slot = 0; // 0 for the user's app, else its place among the compared apps (from 1)

    // The series and the day's seconds since 1970 ("app-9-1709251200.0").
    QString id() const;
    friend bool operator==(const RankPoint &, const RankPoint &) = default;
};

struct ChartRelease
{
    QDate day;
    std::optional<QString> label; // "v2.1"
    friend bool operator==(const ChartRelease &, const ChartRelease &) = default;
};

struct PostDay
{
    QDate day;
    QString dayString;
    QList<DeepDiveExtras::PostMark> marks;
    friend bool operator==(const PostDay &, const PostDay &) = default;
};

// The compared apps: ids in the order they were put on the chart.
QList<qint64> toggledCompared(QList<qint64> compared, qint64 appStoreId);
// An id's place among the compared apps, from 1; 1 for an id that is not among them.
int comparedSlot(const QList<qint64> &compared, qint64 appStoreId);

// The catalog's name, else the competitor's, else "App 1234".
QString deepDiveAppName(const DeepDive &dive, qint64 appStoreId);
// The catalog's icon, else the user's app's or the competitor's when the id is theirs.
std::optional<QUrl> deepDiveIconUrl(const DeepDive &dive, qint64 appStoreId);

// The points of one app over the window's days that it has a key for; ranks below the floor sit on it.
QList<RankPoint> deepDiveRankPoints(const DeepDive &dive, const DayRanks &ranks, const QString &series, int slot);
// Days whose change includes a new version, with its label.
QList<ChartRelease> deepDiveReleases(const DeepDive &dive);
// Days with logged posts between the window's first and last day, in day order.
QList<PostDay> deepDivePostDays(const DeepDive &dive, const DeepDiveExtras &extras);
// The bottom of the rank scale: the deepest plotted rank rounded up to a multiple of 5, at least 15.
qint64 rankAxisBottom(const QList<RankPoint> &points);
// On/off lengths of a slot's line (empty: solid): the user's app solid, then four patterns in turn.
QList<double> rankDashPattern(int slot);
// "#50" above the floor, "200+" at or below it.
QString rankAxisLabel(qint64 value, qint64 rankFloor);

struct RankSeries
{
    qint64 appStoreId = 0;
    int slot = 0;
    QList<RankPoint> points;
};

// Everything the rank chart draws, for the user's app and the compared ones.
struct RankChartInput
{
    RankSeries own;
    QList<RankSeries> compared; // in the order they were added
    QList<ChartRelease> releases;
    QList<PostDay> posts;
    std::optional<QDate> first; // the window's first and last day, when both read
    std::optional<QDate> last;
    qint64 rankFloor = 0;

    bool hasPoints() const;
    qint64 bottom() const;
};

RankChartInput deepDiveChartInput(const DeepDive &dive, const DeepDiveExtras &extras, const QList<qint64> &compared);

namespace rankchart {

struct Tick
{
    double position = 0;
    QString text;
    friend bool operator==(const Tick &, const Tick &) = default;
};

struct Line
{
    qint64 appStoreId = 0;
    QPolygonF points;
    int slot = 0;
    bool own = false;
    friend bool operator==(const Line &, const Line &) = default;
};

struct Rule
{
    double x = 0;
    QString label;
    QRectF labelRect;
    friend bool operator==(const Rule &, const Rule &) = default;
};

// The chart's geometry at a size: the plot, its axes, and every mark in pixels.
struct Scene
{
    QRectF plot;
    std::optional<QRectF> topTen;
    QList<Tick> yTicks;
    QList<Tick> xTicks;
    QList<Rule> releases;
    QList<Line> lines; // compared apps first, the user's app last (on top)
    QList<QPointF> ownDots;
    QList<QPointF> postMarkers;

    // The ranks, the days and the versions of the releases, where they are painted.
    QList<chart::PlacedLabel> labels(const chart::ChartTextMetrics &metrics) const;
};

inline constexpr double chartHeight = 300;
inline constexpr double axisFontPoints = 10;
inline constexpr double postMarkerSize = 14;

Scene layout(const RankChartInput &input, QSizeF size, const chart::ChartTextMetrics &metrics);

} // namespace rankchart
} // namespace velmora::keywords
