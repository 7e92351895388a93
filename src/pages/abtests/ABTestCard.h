#pragma once

#include "pages/abtests/ABInsight.h"
#include "pages/abtests/ABTest.h"
#include "pages/abtests/PageTitles.h"
#include "store/TrackedApp.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace velmora {
class IconImageCache;
class RDCardButton;
}

namespace velmora::abtests {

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
// screenshots. Fed again, it rebuilds only when what it draws changed.
class ABTestCard final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ABTestCard)

public:
    ABTestCard(CardActions actions, IconImageCache *cache, QWidget *parent = nullptr);

    void setInput(const CardInput &input);
    const CardInput &input() const { return m_input; }
    int builds() const { return m_builds; }

private:
    void rebuild();
    QWidget *header();

    CardActions m_actions;
    IconImageCache *m_cache;
    CardInput m_input;
    bool m_built = false;
    int m_builds = 0;
    QWidget *m_body = nullptr;
};

// The one-line row of a finished test: app icon, name, phase, dates, and its winner or "No winner".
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
    RDCardButton *m_button = nullptr;
};

} // namespace velmora::abtests
