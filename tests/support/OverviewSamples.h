#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// Overview answers for the page's tests, gallery and benchmark: three own apps with a home block and
// its funnel, the per-app funnel, money, yesterday and three recent days.
namespace velmora::test {

struct OverviewSampleOptions
{
    QString period = QStringLiteral("week");
    int scale = 1; // multiplies the counts, so two periods read apart
    bool home = true;
    bool money = true;
    bool days = true;
    int dailyDays = 60; // days of the money and funnel series
    int apps = 3;
    // Every block the all-apps body draws: earlier rates, the day-by-day series, search ranks, app
    // rows, actions, what moved and posts.
    bool rich = false;
};

QJsonObject overviewSample(const OverviewSampleOptions &options = {});
QByteArray overviewSampleBody(const OverviewSampleOptions &options = {});
// The answer of the period "all" in its lifetime form.
QByteArray lifetimeSampleBody();
// The plain overview request's answer: the tracked apps together with the week's overview.
QByteArray appsAndWeekBody(const OverviewSampleOptions &options = {});

} // namespace velmora::test
