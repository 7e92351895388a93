#include "views/FunnelBlocks.h"

namespace velmora::dev::views {

// The app's tracked searches with a rank per day of the period (month unless told), its competitors
// and the countries it is checked in.
QJsonObject rankingsView(const ViewContext &context)
{
    const DemoApp &app = context.app->app;
    const ViewRange range = viewRange(context, QStringLiteral("month"), figures::launch(app, context.today));
    QJsonArray dates;
    for (QDate date = range.from; date <= range.to; date = date.addDays(1))
        dates.append(day(date));

    QJsonArray rows;
    for (const DemoKeyword &keyword : context.account.keywordsOf(context.app->id)) {
        QJsonObject ranks;
        for (QDate date = range.from; date <= range.to; date = date.addDays(1)) {
            const auto rank = figures::rank(app, keyword.term, date, context.today);
            ranks.insert(day(date), rank ? QJsonValue(*rank) : QJsonValue(QJsonValue::Null));
        }
        QJsonObject row { { QStringLiteral("keywordId"), keyword.id }, { QStringLiteral("term"), keyword.term },
                          { QStringLiteral("starred"), keyword.starred }, { QStringLiteral("ranksByDate"), ranks } };
        const auto now = figures::rank(app, keyword.term, range.to, context.today);
        const auto before = figures::rank(app, keyword.term, range.from, context.today);
        if (now)
            row.insert(QStringLiteral("currentRank"), *now);
        if (now && before)
            row.insert(QStringLiteral("delta"), *before - *now);
        rows.append(row);
    }

    QJsonArray competitors;
    for (const TrackedDemoApp &rival : context.account.competitorsOf(context.app->id))
        competitors.append(appRecord(context, rival, "iconUrl"));
    const QString home = app.country;
    const QString extra = home == QLatin1String("us") ? QStringLiteral("gb") : QStringLiteral("us");
    return { { QStringLiteral("dates"), dates },
             { QStringLiteral("rows"), rows },
             { QStringLiteral("competitors"), competitors },
             { QStringLiteral("countries"), QJsonObject { { QStringLiteral("home"), home }, { QStringLiteral("extras"), QJsonArray { extra } }, { QStringLiteral("current"), home } } } };
}

} // namespace velmora::dev::views
