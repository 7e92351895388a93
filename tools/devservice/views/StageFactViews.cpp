#include "views/ViewKit.h"

#include <QRegularExpression>

#include <cmath>

// The small per-app views the stage pages read a few facts from: the search opportunities, the
// listing's words, the listing recommendations, the ratings and the usage. Each carries the keys the
// stage pages read; the pages that own these views read more.
namespace velmora::dev::views {

namespace stage_fact_views {

// A stable number from 0 to 99 for an app and a text.
int spread(const DemoApp &app, const QString &text)
{
    return int((qHash(text) ^ size_t(app.id)) % 100);
}

} // namespace stage_fact_views

QJsonObject opportunitiesView(const ViewContext &context)
{
    const DemoApp &app = context.app->app;
    QJsonArray rows;
    for (const DemoKeyword &keyword : context.account.keywordsOf(context.app->id)) {
        const auto rank = figures::rank(app, keyword.term, context.today.addDays(-1), context.today);
        const int score = stage_fact_views::spread(app, keyword.term);
        QJsonObject row { { QStringLiteral("keywordId"), keyword.id },
                          { QStringLiteral("term"), keyword.term },
                          { QStringLiteral("verdict"), score < 55 ? QStringLiteral("opportunity") : score < 80 ? QStringLiteral("hold") : QStringLiteral("skip") },
                          { QStringLiteral("score"), score } };
        if (rank)
            row.insert(QStringLiteral("rank"), *rank);
        rows.append(row);
    }
    return { { QStringLiteral("rows"), rows } };
}

QJsonObject metadataView(const ViewContext &context)
{
    const DemoApp &app = context.app->app;
    const auto words = [&](const QString &text, bool field) {
        QJsonArray list;
        for (const QString &word : text.split(QRegularExpression(QStringLiteral("[\\s,:]+")), Qt::SkipEmptyParts)) {
            const int score = stage_fact_views::spread(app, word);
            const QString verdict = score < 45 ? QStringLiteral("keep") : score < 65 ? QStringLiteral("optimize") : score < 85 ? QStringLiteral("review")
                : field                                                                                                         ? QStringLiteral("ignored")
                                                                                                                                : QStringLiteral("repeat");
            list.append(QJsonObject { { QStringLiteral("word"), word.toLower() }, { QStringLiteral("verdict"), verdict } });
        }
        return list;
    };
    const QString field = context.account.ascKeywords.value(context.app->id, QStringLiteral("journal,notes,diary,field,log"));
    return { { QStringLiteral("sources"),
               QJsonArray { QJsonObject { { QStringLiteral("source"), QStringLiteral("title") }, { QStringLiteral("words"), words(app.name, false) } },
                            QJsonObject { { QStringLiteral("source"), QStringLiteral("subtitle") }, { QStringLiteral("words"), words(app.subtitle, false) } },
                            QJsonObject { { QStringLiteral("source"), QStringLiteral("asc_keywords") }, { QStringLiteral("words"), words(field, true) } } } } };
}

QJsonObject recommendationsView(const ViewContext &context)
{
    const DemoApp &app = context.app->app;
    const int score = stage_fact_views::spread(app, QStringLiteral("recommendations"));
    QJsonArray fixes;
    const QStringList texts { QStringLiteral("Name the main use in the subtitle"), QStringLiteral("Drop words the title already has from the keywords field"),
                              QStringLiteral("Show the newest feature in the first screenshot"), QStringLiteral("Answer the most common review question") };
    for (int i = 0; i < 1 + score % 4; ++i)
        fixes.append(QJsonObject { { QStringLiteral("text"), texts.at(i) } });
    return { { QStringLiteral("angles"),
               QJsonArray { QJsonObject { { QStringLiteral("name"), QStringLiteral("Speed") }, { QStringLiteral("recommended"), false } },
                            QJsonObject { { QStringLiteral("name"), score % 2 ? QStringLiteral("Privacy first") : QStringLiteral("Works offline") }, { QStringLiteral("recommended"), true } } } },
             { QStringLiteral("fixes"), fixes } };
}

QJsonObject ratingsView(const ViewContext &context)
{
    const DemoApp &app = context.app->app;
    const double downloads = figures::sum(figures::launch(app, context.today), context.today.addDays(-1), [&app](QDate d) { return figures::downloads(app, d); });
    const qint64 count = qint64(std::round(downloads * 0.021));
    const int score = stage_fact_views::spread(app, QStringLiteral("ratings"));
    return { { QStringLiteral("count"), count },
             { QStringLiteral("average"), 4.1 + score % 8 / 10.0 },
             { QStringLiteral("added30"), qint64(std::round(figures::sum(context.today.addDays(-30), context.today.addDays(-1), [&app](QDate d) { return figures::downloads(app, d); }) * 0.02)) },
             { QStringLiteral("added90"), qint64(std::round(figures::sum(context.today.addDays(-90), context.today.addDays(-1), [&app](QDate d) { return figures::downloads(app, d); }) * 0.02)) } };
}

QJsonObject usageView(const ViewContext &context)
{
    const DemoApp &app = context.app->app;
    const QDate from = context.today.addDays(-90);
    const double newDevices = std::round(figures::sum(from, context.today.addDays(-1), [&app](QDate d) { return figures::downloads(app, d); }));
    const double daily = std::round(figures::sum(context.today.addDays(-7), context.today.addDays(-1), [&app](QDate d) { return figures::kept(app, d); }) / 7 * 6);
    const int score = stage_fact_views::spread(app, QStringLiteral("usage"));
    const auto rates = [&](double scale) {
        return QJsonObject { { QStringLiteral("1"), std::round((0.38 + score % 10 / 100.0) * scale * 1000) / 1000 },
                             { QStringLiteral("7"), std::round((0.19 + score % 7 / 100.0) * scale * 1000) / 1000 },
                             { QStringLiteral("30"), newDevices > 0 ? QJsonValue(std::round((0.08 + score % 5 / 100.0) * scale * 1000) / 1000) : QJsonValue() } };
    };
    return { { QStringLiteral("retentionFrom"), day(from) },
             { QStringLiteral("headline"), QJsonObject { { QStringLiteral("daily"), daily } } },
             { QStringLiteral("retention"),
               QJsonArray { QJsonObject { { QStringLiteral("group"), QStringLiteral("all") }, { QStringLiteral("newDevices"), newDevices }, { QStringLiteral("rates"), rates(1.0) } },
                            QJsonObject { { QStringLiteral("group"), QStringLiteral("search") }, { QStringLiteral("newDevices"), std::round(newDevices * 0.7) }, { QStringLiteral("rates"), rates(1.1) } },
                            QJsonObject { { QStringLiteral("group"), QStringLiteral("browse") }, { QStringLiteral("newDevices"), std::round(newDevices * 0.3) }, { QStringLiteral("rates"), rates(0.8) } } } } };
}

} // namespace velmora::dev::views
