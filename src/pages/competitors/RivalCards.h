#pragma once

#include "design/DrawnBlock.h"
#include "pages/competitors/CompetitorsModel.h"
#include "pages/shared/PageContext.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>

namespace velmora::competitors {

using OpenCompetitor = std::function<void(const TrackedApp &)>;

// The week against one competitor: its release, the shared-search bar and line, and up to two passes
// each way. A new week changes the bar and the line in place; a new release or new passes redraw
// their own part.
class WeekSummary final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WeekSummary)

public:
    explicit WeekSummary(const OverviewRivals::Rival &week, QWidget *parent = nullptr);
    void setInput(const OverviewRivals::Rival &week);

private:
    struct Passes
    {
        QList<OverviewRivals::Mover> passedYou;
        QList<OverviewRivals::Mover> youPassed;
        friend bool operator==(const Passes &, const Passes &) = default;
    };

    DrawnBlock<std::optional<OverviewRivals::Update>> *m_release;
    QWidget *m_none;
    QWidget *m_bar;
    QWidget *m_line;
    DrawnBlock<Passes> *m_passes;
};

// One passed search on a tinted capsule, pointing up when the user's app passed the competitor.
class PassChip final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PassChip)

public:
    PassChip(const QString &term, bool up, QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_term;
    bool m_up;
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

// A pass chip's natural size for its term (cut to 160 wide).
QSize passChipSize(const QString &term);
// One passed search on a tinted capsule filling the rectangle, the term cut to fit.
void paintPassChip(QPainter &painter, const QRectF &rect, const QString &term, bool up);
// The term as a chip of the given width shows it (cut with an ellipsis); drawn by paintShownPassChip,
// for views that paint the same chips often and cut their terms once per layout.
QString passChipShownTerm(const QString &term, qreal chipWidth);
void paintShownPassChip(QPainter &painter, const QRectF &rect, const QString &shown, bool up);
// A capsule in the accent colour with the competitor's lead, `fraction` of it, over its leading part.
void paintAheadBar(QPainter &painter, const QRectF &rect, qreal fraction);

} // namespace velmora::competitors
