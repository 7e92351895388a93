#pragma once

#include "pages/stages/StageInputs.h"

#include <QList>
#include <QString>

#include <optional>

namespace velmora::stages {

// One traffic source of the stage summed over the page's apps.
struct SourceRow
{
    QString id;
    QString label;
    double now = 0;
    std::optional<double> before; // none without a comparison for every app, and for year and all
    friend bool operator==(const SourceRow &, const SourceRow &) = default;
};

// "Search", "Browse", "Links", "Unknown"; other sources keep the service's label.
QString stageSourceLabel(const QString &key, const QString &label);
// The stage's sources from the apps' downloads windows of the period, most first.
QList<SourceRow> stageSourceRows(const StageInputs &in);

// A source's change against the period before: "▲ 20%", "Same", "New", or nothing.
struct SourceChange
{
    QString text;
    std::optional<bool> good; // absent: neutral
    friend bool operator==(const SourceChange &, const SourceChange &) = default;
};
std::optional<SourceChange> sourceChange(const SourceRow &row);

// Day 7 retention of one way new devices found the apps, over all the page's apps.
struct DaySevenRow
{
    QString group;
    std::optional<double> rate; // weighted by new devices; none when no member has a day 7 rate
    qint64 devices = 0;
    friend bool operator==(const DaySevenRow &, const DaySevenRow &) = default;
};

// The groups of one source key merged: devices summed, day 7 rates weighed by new devices.
DaySevenRow daySevenGroup(const QString &key, const QList<UsageLite::Group> &groups);
// Every source of the apps' retention groups except "all", with new devices, most devices first.
QList<DaySevenRow> daySevenRows(const StageInputs &in);
// The earliest day the apps' retention numbers cover; none when no app has one.
std::optional<QString> daySevenSince(const StageInputs &in);

} // namespace velmora::stages
