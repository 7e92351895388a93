#include "views/ViewKit.h"

#include "DemoApps.h"

#include <QSet>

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
// app's and its first rival's ranks, the top ten of every day from the app, its rivals and the store's
// other apps, one unchecked day in the longer windows, and the releases in the window.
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
    apps.removeAll(nullptr);
    // The rest of the store's apps fill the other places of each day's top ten.
    QList<DemoApp> others;
    for (const DemoApp &candidate : demoApps()) {
        if (std::none_of(apps.cbegin(), apps.cend(), [&](const TrackedDemoApp *entry) { return entry->app.id == candidate.id; }))
            others.append(candidate);
    }
    QJsonObject catalog;
    const auto addToCatalog = [&](const DemoApp &entry) {
        catalog.insert(QString::number(entry.id), QJsonObject { { QStringLiteral("appStoreId"), entry.id }, { QStringLiteral("name"), entry.name },
                                                               { QStringLiteral("iconUrl"), demoIconUrl(context.serviceBase, entry.id) } });
    };
    for (const TrackedDemoApp *entry : apps)
        addToCatalog(entry->app);
    for (const DemoApp &entry : others)
        addToCatalog(entry);

    QJsonArray dates, days;
    QJsonObject ranks, rivalRanks;
    const TrackedDemoApp *rival = apps.size() > 1 ? apps.at(1) : nullptr;
    // One day of a long window went unchecked, as happens when the service's check fails.
    const QDate missedDay = to.addDays(-12);
    for (QDate date = from; date <= to; date = date.addDays(1)) {
        dates.append(day(date));
        const bool missed = date == missedDay;
        if (!missed) {
            const std::optional<qint64> rank = figures::rank(app, term, date, context.today);
            ranks.insert(day(date), rankValue(rank));
            if (rival)
                rivalRanks.insert(day(date), rankValue(figures::rank(rival->app, term, date, context.today)));
        }
        // The top ten: every followed app that ranks in it at its place, the store's other apps in
        // turn elsewhere, and now and then a place whose app the service could not tell.
        QList<QJsonValue> top(10, QJsonValue(QJsonValue::Null));
        QSet<qint64> placed;
        for (const TrackedDemoApp *entry : apps) {
            const std::optional<qint64> rank = figures::rank(entry->app, term, date, context.today);
            if (rank && *rank <= 10 && top.at(*rank - 1).isNull()) {
                top[*rank - 1] = entry->app.id;
                placed.insert(entry->app.id);
            }
        }
        const qint64 turn = date.toJulianDay();
        for (qsizetype place = 0, next = 0; place < top.size() && !others.isEmpty(); ++place) {
            if (!top.at(place).isNull() || (place == 8 && turn % 5 == 0))
                continue;
            const DemoApp &filler = others.at((turn / 3 + next++) % others.size());
            if (placed.contains(filler.id))
                continue;
            top[place] = filler.id;
            placed.insert(filler.id);
        }
        QJsonArray topArray;
        for (const QJsonValue &id : top)
            topArray.append(id);
        days.append(QJsonObject { { QStringLiteral("date"), day(date) }, { QStringLiteral("topAppIds"), topArray }, { QStringLiteral("missed"), missed } });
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
