#pragma once

#include "design/Card.h"
#include "pages/shared/overview/FunnelCardHeader.h"
#include "pages/shared/overview/OverTimeModel.h"
#include "pages/shared/overview/OverTimeTile.h"
#include "pages/shared/overview/OverviewFunnelModel.h"
#include "pages/shared/overview/OverviewFunnelView.h"

#include <QHash>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace velmora::overview {

// The funnel of an overview page: the bars alone, or a card whose title row carries the apps' legend
// (pages of several apps) and, when the dashboard has the days, the picker between the bars and the
// over-time grid. The bars view (with the detail the user opened) and the title row (with its picker)
// are kept through every feed and every pick; only the part a pick leaves goes.
class FunnelCard final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FunnelCard)

public:
    struct Legend
    {
        QList<OverviewFunnelModel::Share> apps;
        QHash<QString, QUrl> icons;
        friend bool operator==(const Legend &, const Legend &) = default;
    };
    struct Input
    {
        OverviewFunnelModel model;
        QHash<QString, QUrl> icons; // the apps' icons on split bars
        std::optional<Legend> legend;
        // The day-by-day counts and rates: with them the title row offers the over-time grid.
        std::optional<OverTimeMetrics> metrics;
        QString mode; // the stored "funnelViewMode"
        friend bool operator==(const Input &, const Input &) = default;
    };

    // `split` draws each bar split by app; `pickMode` receives the user's pick of the mode (never called
    // by setInput).
    FunnelCard(bool split, AppOpener open, std::function<void(const QString &)> pickMode, QWidget *parent = nullptr);

    // An equal input returns at once.
    void setInput(const Input &input);
    OverviewFunnelView *view() const { return m_view; }
    FunnelCardHeader *header() const { return m_header; }
    FunnelOverTimeGrid *grid() const { return m_grid; }

private:
    struct HeaderInput
    {
        std::optional<Legend> legend;
        bool canShowOverTime = false;
        friend bool operator==(const HeaderInput &, const HeaderInput &) = default;
    };

    void showBars(QVBoxLayout *into, const Input &input, bool newFigures);
    void retireCard();

    bool m_split;
    AppOpener m_open;
    std::function<void(const QString &)> m_pickMode;
    QVBoxLayout *m_layout;
    std::optional<Input> m_input;
    QPointer<Card> m_card;
    QPointer<FunnelCardHeader> m_header;
    std::optional<HeaderInput> m_headerInput;
    QPointer<OverviewFunnelView> m_view;
    QPointer<FunnelOverTimeGrid> m_grid;
    std::optional<OverTimeMetrics> m_gridMetrics;
};

} // namespace velmora::overview
