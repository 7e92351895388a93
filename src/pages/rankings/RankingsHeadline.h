#pragma once

#include "store/RankSummary.h"
#include "store/TrackedApp.h"

#include <QDateTime>
#include <QTimeZone>
#include <QWidget>

#include <functional>

namespace velmora::rankings {

// "Rankings", when the ranks were checked, the top-10 count, the sentence and the moves row.
class RankingsHeadline final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RankingsHeadline)

public:
    RankingsHeadline(const RankSummary &summary, qsizetype appCount, const QDateTime &now, const QTimeZone &zone,
                     QWidget *parent = nullptr);
};

// The stacked bar of the top 3, 10 and 50 with its legend, and one row per app that narrows the page.
class RankingsBandsCard final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RankingsBandsCard)

public:
    struct AppRow
    {
        TrackedApp app;
        RankSummary summary;
    };
    RankingsBandsCard(const RankSummary &summary, const QList<AppRow> &perApp, std::function<void(const QString &)> pickApp,
                      QWidget *parent = nullptr);
};

} // namespace velmora::rankings
