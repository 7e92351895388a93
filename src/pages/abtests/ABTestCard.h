#pragma once

#include "design/DrawnBlock.h"
#include "pages/abtests/ABInsight.h"
#include "pages/abtests/ABTest.h"
#include "pages/abtests/PageTitles.h"
#include "store/TrackedApp.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace velmora {
class AppStoreIcon;
class IconImageCache;
class RDCardButton;
class TextLabel;
}

namespace velmora::abtests {

class ABShotRows;
class Capsule;

// Everything one test's card or row is drawn from.
struct CardInput
{
    ABTest test;
    QList<TrackedApp> apps;
    std::optional<PageTitles> pages;
    std::optional<ABInsightState> insight;
    QDateTime now;

    // Whether the two draw alike: the same data, and the same phase and day at their moments.
    bool drawsLike(const CardInput &other) const;
};

struct CardActions
{
    std::function<void(const ABTest &)> openTest;
    std::function<void(const ABTest &, int position)> showZoom;
};

// The card of an active test: header (opens App Store Connect), day bar, chips or numbers, chart,
// screenshots. Fed again, each part is drawn again only when what it shows changed: the pages' numbers
// arriving leave the header and the screenshots (and the pointer over them) alone, and an insight
// arriving leaves the numbers and chart alone.
class ABTestCard final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ABTestCard)

public:
    ABTestCard(CardActions actions, IconImageCache *cache, QWidget *parent = nullptr);

    void setInput(const CardInput &input);
    const CardInput &input() const { return m_input; }

private:
    // The test's phase, day and dates at the input's moment: all a part reads of the clock.
    struct Moment
    {
        ABTest::Phase phase = ABTest::Phase::running;
        std::optional<qint64> day;
        std::optional<std::pair<QString, QString>> range;
        friend bool operator==(const Moment &, const Moment &) = default;
    };
    struct TopInput
    {
        ABTest test;
        QList<TrackedApp> apps;
        Moment moment;
        friend bool operator==(const TopInput &, const TopInput &) = default;
    };
    // What the numbers part is made of; the figures in its table and chart are fed, not drawn.
    struct NumbersShape
    {
        enum class Shown { nothing, chips, table, note };
        Shown shown = Shown::nothing;
        bool chart = false;
        QStringList chips;
        QString note;
        friend bool operator==(const NumbersShape &, const NumbersShape &) = default;
    };

    // Feeds the parts: the top and the numbers' frame are drawn again only when what they show
    // changed (they hold nothing the user did); the figures, the chart and the screenshots are fed.
    void feedParts();
    QWidget *header();
    QWidget *top();
    NumbersShape numbersShape() const;
    QWidget *numbers(const NumbersShape &shape);
    void feedNumbers();
    Moment moment() const;

    CardActions m_actions;
    IconImageCache *m_cache;
    CardInput m_input;
    bool m_built = false;
    QWidget *m_body = nullptr;
    DrawnBlock<TopInput> *m_top = nullptr;
    DrawnBlock<NumbersShape> *m_numbers = nullptr;
    ABShotRows *m_shots = nullptr;
};

// The one-line row of a finished test: app icon, name, phase, dates, and its winner or "No winner".
// The row is one button, made once: fed again, it changes its texts in place and keeps the focus.
class ABFinishedRow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ABFinishedRow)

public:
    ABFinishedRow(CardActions actions, QWidget *parent = nullptr);

    void setInput(const CardInput &input);
    const CardInput &input() const { return m_input; }

private:
    CardActions m_actions;
    CardInput m_input;
    bool m_built = false;
    RDCardButton *m_button;
    AppStoreIcon *m_icon;
    TextLabel *m_name;
    Capsule *m_phase;
    TextLabel *m_dates;
    TextLabel *m_verdict;
};

} // namespace velmora::abtests
