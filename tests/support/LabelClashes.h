#pragma once

#include "design/chart/ChartLabels.h"

#include <QList>
#include <QStringList>

namespace velmora::test {

// The pairs of a chart's painted labels that run into each other, each as "role "text" at x,y w×h meets
// …", so a failure says which texts and where.
inline QStringList labelClashes(const QList<chart::PlacedLabel> &labels)
{
    const auto describe = [](const chart::PlacedLabel &label) {
        static const char *const roles[] = {"axis", "mark", "value"};
        return QStringLiteral("%1 \"%2\" at %3,%4 %5×%6")
            .arg(QLatin1String(roles[int(label.role)]), label.text)
            .arg(label.rect.x())
            .arg(label.rect.y())
            .arg(label.rect.width())
            .arg(label.rect.height());
    };
    QStringList clashes;
    for (qsizetype i = 0; i < labels.size(); ++i)
        for (qsizetype j = i + 1; j < labels.size(); ++j)
            if (chart::labelsMeet(labels[i].rect, labels[j].rect))
                clashes.append(describe(labels[i]) + QStringLiteral(" meets ") + describe(labels[j]));
    return clashes;
}

} // namespace velmora::test
