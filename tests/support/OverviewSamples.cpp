#include "support/OverviewSamples.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>

namespace velmora::test {

namespace {

QString appId(int i)
{
    return QStringLiteral("a%1").arg(i + 1);
}

QString appName(int i)
{
    static const char *const names[] = { "Brightly: Habit Tracker", "Calm Tides", "Pocket Ledger", "Night Owl", "Tempo" };
    return QString::fromLatin1(names[i % 5]);
}

QJsonObject appRecord(int i)
{
    return { { QStringLiteral("id"), appId(i) }, { QStringLiteral("name"), appName(i) }, { QStringLiteral("app_store_id"), 1000 + i } };
}

QJsonObject metric(double value, double before, const char *state = "final")
{
    return { { QStringLiteral("value"), value }, { QStringLiteral("before"), before }, { QStringLiteral("state"), QString::fromLatin1(state) } };
}

QJsonObject metrics(double scale, int back, bool postViewsNone)
{
    QJsonObject m;
    m.insert(QStringLiteral("postViews"), postViewsNone ? QJsonObject { { QStringLiteral("state"), QStringLiteral("none") } }
                                                        : metric(820 * scale, 640 * scale));
    m.insert(QStringLiteral("impressions"), metric(14200 * scale, 13100 * scale, back == 0 ? "early" : "final"));
    m.insert(QStringLiteral("pageViews"), metric(2310 * scale, 2480 * scale));
    QJsonObject downloads = metric(412 * scale, 371 * scale, back <= 1 ? "early" : "final");
    m.insert(QStringLiteral("downloads"), downloads);
    m.insert(QStringLiteral("earned"), back == 0 ? QJsonObject { { QStringLiteral("before"), 96.5 * scale }, { QStringLiteral("state"), QStringLiteral("pending") } }
                                                 : metric(118.4 * scale, 96.5 * scale));
    return m;
}

QJsonObject glance(int back, int apps)
{
    const QDate day = QDate(2026, 3, 12).addDays(-back);
    QJsonArray perApp;
    for (int i = 0; i < apps; ++i)
        perApp.append(QJsonObject { { QStringLiteral("appId"), appId(i) }, { QStringLiteral("metrics"), metrics(1.0 / (i + 1.5), back, false) } });
    return { { QStringLiteral("back"), back },
             { QStringLiteral("date"), day.toString(Qt::ISODate) },
             { QStringLiteral("against"), day.addDays(-7).toString(Qt::ISODate) },
             { QStringLiteral("metrics"), metrics(1, back, back == 2) },
             { QStringLiteral("apps"), perApp } };
}

QJsonArray series(int days, double base, double wave)
{
    QJsonArray values;
    for (int i = 0; i < days; ++i)
        values.append(qRound((base + wave * ((i * 7) % 11) / 10.0) * 100) / 100.0);
    return values;
}

QJsonObject homeStage(const char *key, const char *label, double value, int pct)
{
    return { { QStringLiteral("key"), QString::fromLatin1(key) },
             { QStringLiteral("label"), QString::fromLatin1(label) },
             { QStringLiteral("detail"), QStringLiteral("%1 across your apps this period.").arg(QString::fromLatin1(label)) },
             { QStringLiteral("value"), value },
             { QStringLiteral("estimate"), QString::fromLatin1(key) == QLatin1String("posts") },
             { QStringLiteral("change"), QJsonObject { { QStringLiteral("kind"), QStringLiteral("pct") }, { QStringLiteral("pct"), pct } } } };
}

QJsonObject homeStep(const char *key, const char *from, const char *to, const char *rate, const char *note, const char *direction, int apps)
{
    QJsonArray perApp;
    for (int i = 0; i < apps; ++i)
        perApp.append(QJsonObject { { QStringLiteral("appId"), appId(i) },
                                    { QStringLiteral("text"), QStringLiteral("%1%").arg(12 - 3 * i) },
                                    { QStringLiteral("judged"), i == 0 },
                                    { QStringLiteral("recent"), false },
                                    { QStringLiteral("section"), i == 2 ? QStringLiteral("nowhere") : QStringLiteral("downloads") } });
    return { { QStringLiteral("key"), QString::fromLatin1(key) },
             { QStringLiteral("from"), QString::fromLatin1(from) },
             { QStringLiteral("to"), QString::fromLatin1(to) },
             { QStringLiteral("focus"), false },
             { QStringLiteral("rate"), QString::fromLatin1(rate) },
             { QStringLiteral("note"), QString::fromLatin1(note) },
             { QStringLiteral("direction"), QString::fromLatin1(direction) },
             { QStringLiteral("best"), QStringLiteral("4.1%") },
             { QStringLiteral("bestEnds"), QStringLiteral("2026-01-31") },
             { QStringLiteral("perApp"), perApp } };
}

QJsonObject homeFunnel(double s, int apps)
{
    QJsonArray stages { homeStage("posts", "Post views", 5400 * s, 12), homeStage("seen", "Impressions", 98000 * s, 4),
                        homeStage("downloads", "Downloads", 2900 * s, -6), homeStage("kept", "Retained", 1400 * s, 0),
                        homeStage("paid", "Paying", 61 * s, 15) };
    QJsonObject seen = stages.at(1).toObject();
    seen.insert(QStringLiteral("using"), QJsonObject { { QStringLiteral("people"), 3100 * s }, { QStringLiteral("devices"), 412.5 },
                                                       { QStringLiteral("optIn"), 0.125 }, { QStringLiteral("from"), QStringLiteral("2026-03-02") },
                                                       { QStringLiteral("to"), QStringLiteral("2026-03-08") } });
    stages.replace(1, seen);
    QJsonArray appList;
    for (int i = 0; i < apps; ++i)
        appList.append(QJsonObject { { QStringLiteral("id"), appId(i) }, { QStringLiteral("name"), appName(i) } });
    return { { QStringLiteral("answer"), QStringLiteral("Most people who see your apps don't open them.") },
             { QStringLiteral("stages"), stages },
             { QStringLiteral("apps"), appList },
             { QStringLiteral("steps"), QJsonArray { homeStep("seen_downloads", "Impressions", "Downloads", "3.0%", "Down from 3.4%", "down", apps),
                                                     homeStep("downloads_kept", "Downloads", "Retained", "48%", "Steady", "flat", apps),
                                                     homeStep("downloads_paid", "Downloads", "Paying", "2.1%", "", "up", apps) } },
             { QStringLiteral("footnote"), QStringLiteral("Counts are App Store Connect's.") } };
}

QJsonObject funnelStage(const char *key, const char *label, double value, int days)
{
    return { { QStringLiteral("key"), QString::fromLatin1(key) }, { QStringLiteral("label"), QString::fromLatin1(label) },
             { QStringLiteral("detail"), QString() }, { QStringLiteral("value"), value }, { QStringLiteral("estimate"), false },
             { QStringLiteral("parts"), QString::fromLatin1(key) == QLatin1String("downloads")
                                            ? QJsonArray { QJsonObject { { QStringLiteral("key"), QStringLiteral("search") }, { QStringLiteral("label"), QStringLiteral("App Store search") }, { QStringLiteral("value"), value * 0.7 } },
                                                           QJsonObject { { QStringLiteral("key"), QStringLiteral("web") }, { QStringLiteral("label"), QStringLiteral("Web referrers") }, { QStringLiteral("value"), value * 0.3 } } }
                                            : QJsonArray() },
             { QStringLiteral("daily"), series(days, value / days, value / days * 0.6) } };
}

QJsonObject funnel(double s, int days, const QString &period)
{
    return { { QStringLiteral("from"), QStringLiteral("2026-02-11") }, { QStringLiteral("to"), QStringLiteral("2026-03-12") }, { QStringLiteral("days"), days },
             { QStringLiteral("stages"), QJsonArray { funnelStage("posts", "Post views", 5400 * s, days), funnelStage("seen", "Impressions", 98000 * s, days),
                                                      funnelStage("downloads", "Downloads", 2900 * s, days), funnelStage("kept", "Retained", 1400 * s, days),
                                                      funnelStage("paid", "Paying", 61 * s, days) } },
             { QStringLiteral("steps"), QJsonArray { QJsonObject { { QStringLiteral("key"), QStringLiteral("seen_downloads") }, { QStringLiteral("from"), QStringLiteral("seen") },
                                                                   { QStringLiteral("to"), QStringLiteral("downloads") }, { QStringLiteral("label"), QStringLiteral("Conversion") },
                                                                   { QStringLiteral("unit"), QStringLiteral("pct") }, { QStringLiteral("rate"), 0.0296 }, { QStringLiteral("judged"), true } } } },
             { QStringLiteral("giveawayDays"), 0 },
             { QStringLiteral("period"), period } };
}

} // namespace

QJsonObject overviewSample(const OverviewSampleOptions &o)
{
    const double s = o.scale;
    QJsonArray overviews;
    for (int i = 0; i < o.apps; ++i) {
        overviews.append(QJsonObject { { QStringLiteral("app"), appRecord(i) },
                                       { QStringLiteral("week"), QJsonObject { { QStringLiteral("tracked"), 40 }, { QStringLiteral("compared"), 38 },
                                                                               { QStringLiteral("top10"), QJsonObject { { QStringLiteral("now"), 9 }, { QStringLiteral("before"), 7 } } },
                                                                               { QStringLiteral("top3"), QJsonObject { { QStringLiteral("now"), 2 }, { QStringLiteral("before"), 2 } } },
                                                                               { QStringLiteral("gains"), QJsonArray() }, { QStringLiteral("drops"), QJsonArray() },
                                                                               { QStringLiteral("entered"), QJsonArray() }, { QStringLiteral("left"), QJsonArray() } } } });
    }
    QJsonObject body { { QStringLiteral("overviews"), overviews } };
    QJsonArray funnelApps;
    for (int i = 0; i < o.apps; ++i)
        funnelApps.append(QJsonObject { { QStringLiteral("app"), appRecord(i) }, { QStringLiteral("funnel"), funnel(s / (i + 1.4), o.dailyDays, o.period) } });
    body.insert(QStringLiteral("funnel"), QJsonObject { { QStringLiteral("period"), o.period }, { QStringLiteral("to"), QStringLiteral("2026-03-12") },
                                                        { QStringLiteral("all"), funnel(s, o.dailyDays, o.period) }, { QStringLiteral("apps"), funnelApps } });
    if (o.home) {
        QJsonArray homeApps;
        for (int i = 0; i < o.apps; ++i)
            homeApps.append(QJsonObject { { QStringLiteral("id"), appId(i) }, { QStringLiteral("name"), appName(i) }, { QStringLiteral("shortName"), appName(i) } });
        body.insert(QStringLiteral("home"), QJsonObject { { QStringLiteral("period"), o.period }, { QStringLiteral("subtitle"), QStringLiteral("Your apps this period") },
                                                          { QStringLiteral("apps"), homeApps }, { QStringLiteral("funnel"), homeFunnel(s, o.apps) } });
    }
    if (o.money) {
        const QDate to(2026, 3, 12);
        body.insert(QStringLiteral("money"), QJsonObject { { QStringLiteral("from"), to.addDays(-29).toString(Qt::ISODate) }, { QStringLiteral("to"), to.toString(Qt::ISODate) },
                                                           { QStringLiteral("proceeds"), 3120.4 * s }, { QStringLiteral("before"), 2760.0 * s }, { QStringLiteral("last30"), 3120.4 * s },
                                                           { QStringLiteral("mrr"), 1840.5 * s }, { QStringLiteral("paying"), 1204 * o.scale }, { QStringLiteral("inTrial"), 37 },
                                                           { QStringLiteral("daily"), QJsonObject { { QStringLiteral("from"), to.addDays(1 - o.dailyDays).toString(Qt::ISODate) },
                                                                                                    { QStringLiteral("values"), series(o.dailyDays, 70 * s, 60 * s) } } } });
    }
    body.insert(QStringLiteral("yesterday"), glance(1, o.apps));
    if (o.days)
        body.insert(QStringLiteral("days"), QJsonArray { glance(0, o.apps), glance(1, o.apps), glance(2, o.apps) });
    return body;
}

QByteArray overviewSampleBody(const OverviewSampleOptions &options)
{
    return QJsonDocument(overviewSample(options)).toJson(QJsonDocument::Compact);
}

QByteArray lifetimeSampleBody()
{
    QJsonArray lifetime;
    for (int i = 0; i < 3; ++i)
        lifetime.append(QJsonObject { { QStringLiteral("app"), QJsonObject { { QStringLiteral("id"), appId(i) }, { QStringLiteral("name"), appName(i) } } } });
    QJsonObject funnelBlock = homeFunnel(40, 3);
    return QJsonDocument(QJsonObject { { QStringLiteral("lifetime"), lifetime }, { QStringLiteral("funnel"), funnelBlock } }).toJson(QJsonDocument::Compact);
}

QByteArray appsAndWeekBody(const OverviewSampleOptions &options)
{
    QJsonObject body = overviewSample(options);
    QJsonArray apps;
    for (int i = 0; i < options.apps; ++i) {
        QJsonObject app = appRecord(i);
        app.insert(QStringLiteral("country"), QStringLiteral("us"));
        app.insert(QStringLiteral("is_competitor"), false);
        apps.append(app);
    }
    body.insert(QStringLiteral("apps"), apps);
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

} // namespace velmora::test
