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

} // namespace velmora::stages
