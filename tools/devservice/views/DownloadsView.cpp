#include "views/ViewKit.h"

#include <cmath>

namespace velmora::dev::views {

namespace downloads_view {

QJsonArray pageViewSources(const DemoApp &app, QDate from, QDate to)
{
    const double total = figures::sum(from, to, [&app](QDate date) { return figures::pageViews(app, date); });
    const double search = std::round(total * 0.78);
    return { QJsonObject { { QStringLiteral("source"), QStringLiteral("search") }, { QStringLiteral("pageViews"), search } },
             QJsonObject { { QStringLiteral("source"), QStringLiteral("browse") }, { QStringLiteral("pageViews"), total - search } } };
}

} // namespace downloads_view

// Page views of one app by source, for every period at once.
QJsonObject downloadsView(const ViewContext &context)
{
    const DemoApp &app = context.app->app;
    QJsonObject periods;
    for (const char *name : { "week", "month", "quarter", "year", "all" }) {
        const ViewRange range = namedRange(QLatin1String(name), context.today, figures::launch(app, context.today));
        QJsonObject window { { QStringLiteral("window"), QJsonObject { { QStringLiteral("from"), day(range.from) }, { QStringLiteral("to"), day(range.to) } } },
                             { QStringLiteral("funnel"), downloads_view::pageViewSources(app, range.from, range.to) } };
        if (range.beforeFrom)
            window.insert(QStringLiteral("prevFunnel"), downloads_view::pageViewSources(app, *range.beforeFrom, *range.beforeTo));
        window.insert(QStringLiteral("pageViewsDaily"), dayValues(range.from, range.to, [&app](QDate date) { return figures::pageViews(app, date); }));
        periods.insert(QLatin1String(name), window);
    }
    return { { QStringLiteral("periods"), periods } };
}

} // namespace velmora::dev::views
