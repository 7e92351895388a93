#pragma once

#include "design/DrawnBlock.h"
#include "design/KeyedColumn.h"
#include "pages/shared/AppSection.h"
#include "pages/shared/overview/OverviewFunnelModel.h"
#include "pages/shared/overview/StepMonthsView.h"

#include <QHash>
#include <QUrl>
#include <QWidget>

#include <functional>

namespace velmora {
class MiniBarRow;
class StepPair;
class TextLabel;
class TrendChart;
} // namespace velmora

namespace velmora::overview {

using AppOpener = std::function<void(const QString &appId, AppSection section)>;

// "Using it this week": people, opted-in devices and the opt-in share of one stage.
class UsingThisWeek final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UsingThisWeek)

public:
    explicit UsingThisWeek(const overview::HomeFunnel::Using &usingWeek, QWidget *parent = nullptr);
    void setUsing(const overview::HomeFunnel::Using &usingWeek);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TextLabel *m_people;
    TextLabel *m_sentence;
};

// The whole of one funnel stage: its number, detail, the split over apps and parts, its days. New
// figures of the same stage are shown in place: each line is kept for its app or part.
class StageDetail final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StageDetail)

public:
    StageDetail(const OverviewFunnelModel::Row &row, const QHash<QString, QUrl> &icons, QWidget *parent = nullptr);

    FunnelStep step() const { return m_row.step; }
    // `row` is of this detail's step.
    void setRow(const OverviewFunnelModel::Row &row, const QHash<QString, QUrl> &icons);

private:
    void showRow();

    OverviewFunnelModel::Row m_row;
    QHash<QString, QUrl> m_icons;
    TextLabel *m_value;
    TextLabel *m_detail;
    UsingThisWeek *m_using;
    QWidget *m_sharesBox;
    KeyedColumn<MiniBarRow> m_shares; // by app
    QWidget *m_partsBox;
    KeyedColumn<MiniBarRow> m_parts; // by part
    TrendChart *m_daily;
    QWidget *m_monthsRule;
    DrawnBlock<StepMonthsView::Input> *m_months;
    QWidget *m_extraBox;
    KeyedColumn<TextLabel> m_extra; // by line
};

class PerAppLine;

// One conversion: its rate, counts, the service's figures and a line per app that opens that app.
// New figures of the same conversion are shown in place: each app's line is kept for its app.
class ChipDetail final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChipDetail)

public:
    ChipDetail(const OverviewFunnelModel::Chip &chip, const QHash<QString, QString> &names,
               const QHash<QString, QUrl> &icons, AppOpener open, QWidget *parent = nullptr);

    FunnelStep to() const { return m_chip.to; }
    // `chip` ends at this detail's step.
    void setChip(const OverviewFunnelModel::Chip &chip, const QHash<QString, QString> &names,
                 const QHash<QString, QUrl> &icons);

private:
    void showChip();

    OverviewFunnelModel::Chip m_chip;
    QHash<QString, QString> m_names;
    QHash<QString, QUrl> m_icons;
    AppOpener m_open;
    StepPair *m_pair;
    TextLabel *m_label;
    TextLabel *m_rate;
    TextLabel *m_counts;
    // The service's figures for the conversion and its line per app.
    QWidget *m_server;
    TextLabel *m_stepTitle;
    TextLabel *m_stepRate;
    TextLabel *m_stepNote;
    TextLabel *m_stepBest;
    QWidget *m_perAppBox;
    KeyedColumn<PerAppLine> m_perApp; // by app
    QWidget *m_monthsRule;
    DrawnBlock<StepMonthsView::Input> *m_months;
};

// "Open Rankings": the page the line opens.
QString perAppTooltip(const QString &section);
// The page a per-app line opens: the one it names, else Rankings.
AppSection perAppSection(const QString &section);

} // namespace velmora::overview
