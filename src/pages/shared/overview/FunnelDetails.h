#pragma once

#include "pages/shared/AppSection.h"
#include "pages/shared/overview/OverviewFunnelModel.h"

#include <QHash>
#include <QUrl>
#include <QWidget>

class QVBoxLayout;

#include <functional>

namespace velmora::overview {

using AppOpener = std::function<void(const QString &appId, AppSection section)>;

// "Using it this week": people, opted-in devices and the opt-in share of one stage.
class UsingThisWeek final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UsingThisWeek)

public:
    explicit UsingThisWeek(const overview::HomeFunnel::Using &usingWeek, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The whole of one funnel stage: its number, detail, the split over apps and parts, its days.
class StageDetail final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StageDetail)

public:
    StageDetail(const OverviewFunnelModel::Row &row, const QHash<QString, QUrl> &icons, QWidget *parent = nullptr);
};

// One conversion: its rate, counts, the service's figures and a line per app that opens that app.
class ChipDetail final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChipDetail)

public:
    ChipDetail(const OverviewFunnelModel::Chip &chip, const QHash<QString, QString> &names,
               const QHash<QString, QUrl> &icons, AppOpener open, QWidget *parent = nullptr);

private:
    // The service's figures for the conversion and its line per app.
    void addServerStep(QVBoxLayout *layout, const overview::HomeFunnel::Step &step, const QHash<QString, QString> &names,
                       const QHash<QString, QUrl> &icons, const AppOpener &open);
};

// "Open Rankings"; "Open " when the service names no page.
QString perAppTooltip(const QString &section);
// The page a per-app line opens: the one it names, else Rankings.
AppSection perAppSection(const QString &section);

} // namespace velmora::overview
