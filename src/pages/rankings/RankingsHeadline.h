#pragma once

#include "store/RankSummary.h"
#include "store/TrackedApp.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace velmora {
class Card;
class RanksBar;
class RanksLegend;
class TextLabel;
} // namespace velmora

namespace velmora::rankings {

class HeadlineMoveItem;
class BandsAppRow;

// "Rankings", when the ranks were checked, the top-10 count, the sentence and the moves row.
class RankingsHeadline final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RankingsHeadline)

public:
    struct Input
    {
        RankSummary summary;
        qsizetype appCount = 0;
        std::optional<QString> checked; // when the ranks were last checked, as shown
        friend bool operator==(const Input &, const Input &) = default;
    };

    explicit RankingsHeadline(const Input &input, QWidget *parent = nullptr);

    const Input &input() const { return m_input; }
    // Shows other figures on the same widgets.
    void setInput(const Input &input);

private:
    void showInput();

    Input m_input;
    TextLabel *m_checked = nullptr;
    TextLabel *m_figure = nullptr;
    TextLabel *m_sentence = nullptr;
    TextLabel *m_change = nullptr;
    TextLabel *m_changeDot = nullptr;
    HeadlineMoveItem *m_climbing = nullptr;
    HeadlineMoveItem *m_slipping = nullptr;
    QWidget *m_moves = nullptr;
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
        friend bool operator==(const AppRow &, const AppRow &) = default;
    };
    struct Input
    {
        RankSummary summary;
        QList<AppRow> perApp;
        friend bool operator==(const Input &, const Input &) = default;
    };

    RankingsBandsCard(const Input &input, std::function<void(const QString &)> pickApp, QWidget *parent = nullptr);

    const Input &input() const { return m_input; }
    // Shows other figures on the same widgets; the per-app rows are made again only when the apps
    // themselves change.
    void setInput(const Input &input);

private:
    void showInput();
    void makeRows();

    Input m_input;
    std::function<void(const QString &)> m_pickApp;
    Card *m_card = nullptr;
    RanksBar *m_bar = nullptr;
    RanksLegend *m_legend = nullptr;
    QPointer<QWidget> m_rows;
    QList<TrackedApp> m_rowApps;
    QList<BandsAppRow *> m_rowWidgets;
};

} // namespace velmora::rankings
