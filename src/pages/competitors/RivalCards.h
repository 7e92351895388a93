#pragma once

#include "pages/competitors/CompetitorsModel.h"
#include "pages/competitors/WeekDrawing.h"
#include "pages/shared/PageContext.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>

namespace velmora::competitors {

using OpenCompetitor = std::function<void(const TrackedApp &)>;

// The week against one competitor, painted by the same drawing as the weeks of the "Also tracked" grid
// and laid out at the widget's width. Its hover help is found by position; assistive tools read its
// lines as its name.
class WeekSummary final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WeekSummary)

public:
    explicit WeekSummary(const OverviewRivals::Rival &week, QWidget *parent = nullptr);
    // An equal week returns at once.
    void setInput(const OverviewRivals::Rival &week);
    const WeekDrawing &drawing() const { return m_drawing; }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showDrawing();

    WeekDrawing m_drawing;
};

// "Their ranks ›": opens the competitor's own pages.
class OpenButton final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OpenButton)

public:
    OpenButton(const TrackedApp &competitor, OpenCompetitor open, QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

// A competitor holding a role. The card stays while the same competitor holds the role; a new week
// redraws only the week's part, so its menu button and link keep focus and an open menu.
class RivalCard final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RivalCard)

public:
    RivalCard(RivalRole role, const TrackedApp &competitor, const std::optional<OverviewRivals::Rival> &week, OpenCompetitor open,
              const PageContext &context, QWidget *parent = nullptr);

    RivalRole role() const { return m_role; }
    const TrackedApp &competitor() const { return m_competitor; }
    void setWeek(const std::optional<OverviewRivals::Rival> &week);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    RivalRole m_role;
    TrackedApp m_competitor;
    WeekSummary *m_week;
};

// A role nobody holds, in a dashed outline, saying why.
class EmptyRoleCard final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EmptyRoleCard)

public:
    EmptyRoleCard(RivalRole role, bool checked, QWidget *parent = nullptr);
    static QString message(RivalRole role, bool checked);
    RivalRole role() const { return m_role; }
    bool checked() const { return m_checked; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    RivalRole m_role;
    bool m_checked;
};

// Gives each wrapping text below `root` the height its text needs at its present width, for rows and
// cards whose layouts hand wrapped texts only their one-line height.
void fitWrappedHeights(QWidget *root);

// The "Their ranks ›" link: its text, a 3-wide gap and a 10-wide chevron, in `colour`.
QSize openLinkSize();
void paintOpenLink(QPainter &painter, const QRectF &rect, const QColor &colour);

} // namespace velmora::competitors
