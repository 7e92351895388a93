/*
 * Reads page-view figures out of the downloads view's JSON: the total of a period, and its daily
 * values beside the total of the period before. Small structs pick out just the fields each reader
 * needs, and both readers share Payload with a window type of their own. A total with no figure
 * behind it stays absent instead of turning into zero. PageViewsTrend::combine then merges the
 * trends of several apps into one.
 */
#include "store/PageViews.h"

#include "platform/Json.h"

#include <QMap>

namespace velmora {

namespace {

struct Row
{
    std::optional<double> pageViews;
    static Row fromJson(const JsonReader &in)
    {
        Row row;
        if (in.expectObject())
            row.pageViews = in["pageViews"].optional<double>();
        return row;
    }
};

struct TotalsWindow
{
    std::optional<QList<Row>> funnel;
    static TotalsWindow fromJson(const JsonReader &in)
    {
        TotalsWindow window;
        if (in.expectObject())
            window.funnel = in["funnel"].optional<QList<Row>>();
        return window;
    }
};

struct Span
{
    // The window as a whole may be missing, but one that is present must give both ends.
    QString from;
    QString to;
    static Span fromJson(const JsonReader &in)
    {
        Span span;
        if (in.expectObject()) {
            span.from = in["from"].required<QString>();
            span.to = in["to"].required<QString>();
        }
        return span;
    }
};

struct TrendWindow
{
    std::optional<Span> window;
    std::optional<QList<Row>> prevFunnel;
    // Single days may be null, hence the optional inside the list.
    std::optional<QList<std::optional<double>>> pageViewsDaily;
    static TrendWindow fromJson(const JsonReader &in)
    {
        TrendWindow trend;
        if (in.expectObject()) {
            trend.window = in["window"].optional<Span>();
            trend.prevFunnel = in["prevFunnel"].optional<QList<Row>>();
            trend.pageViewsDaily = in["pageViewsDaily"].optional<QList<std::optional<double>>>();
        }
        return trend;
    }
};

template<class Window>
struct Payload
{
    std::optional<QMap<QString, Window>> periods;
    static Payload fromJson(const JsonReader &in)
    {
        Payload payload;
        if (in.expectObject())
            payload.periods = in["periods"].optional<QMap<QString, Window>>();
        return payload;
    }
};

std::optional<double> sumRows(const QList<Row> &rows)
{
    // Starts absent, so rows of null, 3 and 4 give 7, rows holding only nulls give none, and a
    // single 0 gives 0.
    std::optional<double> sum;
    for (const Row &row : rows) {
        if (row.pageViews)
            sum = sum.value_or(0.0) + *row.pageViews;
    }
    return sum;
}

} // namespace

std::optional<double> sumPeriodPageViews(const QByteArray &downloadsView, const QString &period)
{
    const auto payload = decodeJson<Payload<TotalsWindow>>(downloadsView);
    if (!payload || !payload->periods)
        return std::nullopt;
    const auto it = payload->periods->constFind(period);
    if (it == payload->periods->cend() || !it->funnel)
        return std::nullopt;
    return sumRows(*it->funnel);
}

std::optional<PageViewsTrend> periodPageViewsTrend(const QByteArray &downloadsView, const QString &period)
{
    const auto payload = decodeJson<Payload<TrendWindow>>(downloadsView);
    if (!payload || !payload->periods)
        return std::nullopt;
    const auto it = payload->periods->constFind(period);
    if (it == payload->periods->cend())
        return std::nullopt;
    PageViewsTrend trend;
    if (it->prevFunnel)
        trend.before = sumRows(*it->prevFunnel);
    const QList<std::optional<double>> daily = it->pageViewsDaily.value_or(QList<std::optional<double>> {});
    // A list of nothing but nulls counts as no daily data and stays empty. With at least one real
    // day the nulls become zeros, so that positions still match days: [null, 5, null] turns into
    // [0, 5, 0].
    const bool anyDay = std::any_of(daily.cbegin(), daily.cend(), [](const auto &v) { return v.has_value(); });
    if (anyDay) {
        for (const auto &value : daily)
            trend.daily.append(value.value_or(0.0));
    }
    // A window alone does not make a trend.
    if (!trend.before && trend.daily.isEmpty())
        return std::nullopt;
    if (it->window) {
        trend.from = it->window->from;
        trend.to = it->window->to;
    }
    return trend;
}

std::optional<PageViewsTrend> PageViewsTrend::combine(const QList<std::optional<PageViewsTrend>> &trends)
{
    if (trends.isEmpty())
        return std::nullopt;
    // This check is also what lets the code below dereference each trend without testing it.
    for (const auto &trend : trends) {
        if (!trend)
            return std::nullopt;
    }
    if (trends.size() == 1)
        return trends.first();
    PageViewsTrend combined;
    combined.from = trends.first()->from;
    combined.to = trends.first()->to;
    // Starts at 0 and turns absent for good at the first app without a value: 10 and 5 give 15,
    // while 10 and none give none, whatever follows.
    std::optional<double> before = 0.0;
    for (const auto &trend : trends)
        before = (before && trend->before) ? std::optional<double>(*before + *trend->before) : std::nullopt;
    combined.before = before;
    const qsizetype days = trends.first()->daily.size();
    // Days are added by position, so the lists must be equally long: [1, 2] and [3, 4] give [4,
    // 6], while [1, 2] and [3] leave daily empty.
    const bool aligned = std::all_of(trends.cbegin(), trends.cend(), [days](const auto &t) { return t->daily.size() == days; });
    if (aligned) {
        combined.daily = QList<double>(days, 0.0);
        for (const auto &trend : trends) {
            for (qsizetype i = 0; i < days; ++i)
                combined.daily[i] += trend->daily.at(i);
        }
    }
    return combined;
}

} // namespace velmora
