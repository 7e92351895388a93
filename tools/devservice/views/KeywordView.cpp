#include "views/ViewKit.h"

#include <algorithm>

namespace velmora::dev::views {

namespace keyword_view {

QJsonValue rankValue(const std::optional<qint64> &rank)
{
    return rank ? QJsonValue(*rank) : QJsonValue(QJsonValue::Null);
}

int windowDays(const QString &window)
{
    const int days = QString(window).remove(QLatin1Char('d')).toInt();
    return days == 7 || days == 14 || days == 30 || days == 90 ? days : 30;
}

} // namespace keyword_view

// One tracked search of an app over a window of days ("keyword" = its id, "window" = 7d … 90d): the
// app's and its first rival's ranks, the top ten of every day from the app and its rivals, and the
// releases in the window.
QJsonObject keywordView(const ViewContext &context)
{
    using namespace keyword_view;
    const TrackedDemoApp &tracked = *context.app;
    const DemoApp &app = tracked.app;
    const QString keywordId = context.query.queryItemValue(QStringLiteral("keyword"));
    const QList<DemoKeyword> keywords = context.account.keywordsOf(tracked.id);
    const auto found = std::find_if(keywords.cbegin(), keywords.cend(), [&](const DemoKeyword &k) { return k.id == keywordId; });
    const QString term = found != keywords.cend() ? found->term : (keywords.isEmpty() ? QStringLiteral("notes") : keywords.first().term);
    const QDate to = context.today.addDays(-1);
    const QDate from = to.addDays(1 - windowDays(context.query.queryItemValue(QStringLiteral("window"))));

    QList<const TrackedDemoApp *> apps { &tracked };
    for (const TrackedDemoApp &rival : context.account.competitorsOf(tracked.id))
        apps.append(context.account.find(rival.id));
    QJsonObject catalog;
    for (const TrackedDemoApp *entry : apps) {
        if (entry)
            catalog.insert(QString::number(entry->app.id), QJsonObject { { QStringLiteral("appStoreId"), entry->app.id }, { QStringLiteral("name"), entry->app.name },
                                                                         { QStringLiteral("iconUrl"), context.iconUrl(*entry) } });
    }

    QJsonArray dates, days;
    QJsonObject ranks, rivalRanks;
    const TrackedDemoApp *rival = apps.size() > 1 ? apps.at(1) : nullptr;
    for (QDate date = from; date <= to; date = date.addDays(1)) {
        dates.append(day(date));
        const std::optional<qint64> rank = figures::rank(app, term, date, context.today);
        ranks.insert(day(date), rankValue(rank));
        if (rival)
            rivalRanks.insert(day(date), rankValue(figures::rank(rival->app, term, date, context.today)));
        // The top ten: every app that ranks in it at its place, unknown apps elsewhere.
        QJsonArray top;
        for (qint64 place = 1; place <= 10; ++place) {
            QJsonValue id = QJsonValue::Null;
            for (const TrackedDemoApp *entry : apps) {
                if (entry && figures::rank(entry->app, term, date, context.today) == place)
                    id = entry->app.id;
            }
            top.append(id);
        }
        days.append(QJsonObject { { QStringLiteral("date"), day(date) }, { QStringLiteral("topAppIds"), top }, { QStringLiteral("missed"), false } });
    }
    QJsonObject events;
    for (const figures::Release &release : figures::releases(app, context.today)) {
        if (release.on >= from && release.on <= to)
            events.insert(day(release.on), QJsonObject { { QStringLiteral("changeTypes"), QJsonArray { QStringLiteral("version") } },
                                                         { QStringLiteral("diff"), QJsonObject { { QStringLiteral("after"), QJsonObject { { QStringLiteral("version"), release.version } } } } } });
    }
    QJsonObject view { { QStringLiteral("keyword"), QJsonObject { { QStringLiteral("term"), term }, { QStringLiteral("country"), app.country } } },
                       { QStringLiteral("app"), QJsonObject { { QStringLiteral("appStoreId"), app.id }, { QStringLiteral("name"), app.name },
                                                             { QStringLiteral("iconUrl"), context.iconUrl(tracked) } } },
                       { QStringLiteral("dates"), dates },
                       { QStringLiteral("ranksByDate"), ranks },
                       { QStringLiteral("eventsByDate"), events },
                       { QStringLiteral("days"), days },
                       { QStringLiteral("catalog"), catalog },
                       { QStringLiteral("rankFloor"), 100 } };
    if (rival)
        view.insert(QStringLiteral("competitor"), QJsonObject { { QStringLiteral("appStoreId"), rival->app.id }, { QStringLiteral("name"), rival->app.name },
                                                                { QStringLiteral("iconUrl"), context.iconUrl(*rival) }, { QStringLiteral("ranksByDate"), rivalRanks } });
    return view;
}

} // namespace velmora::dev::views
