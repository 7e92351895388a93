#pragma once

#include "design/PaintedTargets.h"
#include "pages/rankings/PivotTexts.h"

#include <QHash>
#include <QUrl>
#include <QWidget>

#include <functional>

class QScrollArea;

namespace velmora::rankings {

// What a click or the context menu does to a row; an absent star or remove hides its menu item.
struct RowActions
{
    std::function<void(const RankingsData::Row &)> open;
    std::function<void(const RankingsData::Row &)> star;
    std::function<void(const RankingsData::Row &)> remove;
};

// Everything the grid draws; the rows arrive in display order.
struct PivotInput
{
    QList<RankingsData::Row> rows;
    QStringList dates;
    RankGroup group = RankGroup::Day;
    QString changeSince;
    QMap<QString, RankingsData::Event> events;
    QMap<QString, QList<RankingsData::Post>> posts;
    std::optional<RankingsData::Competitor> rival;
    QSet<QString> missed;
    QSet<QString> beforeTracking;
    CompareMarks marks;
    SortKey sort = SortKey::rank;
    QHash<QString, std::optional<QUrl>> icons;
    QDateTime now;
    QTimeZone zone;

    friend bool operator==(const PivotInput &, const PivotInput &) = default;
};

// The rankings grid: the term (and, once scored, demand and difficulty) on the left, the date columns
// scrolling in the middle and Now, Change and Trend on the right. Every cell is painted; no widget per
// cell. Headers pick the sort; a term opens its deep dive, its context menu stars or removes it. The
// grid is one Tab stop: the keys walk its cells (see PaintedTargets), Return does what a click does and
// the Menu key or Shift+F10 opens a term's menu or a date header's markers.
class PivotGrid final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PivotGrid)

public:
    static constexpr int headerHeight = 40;

    PivotGrid(PivotInput input, RowActions actions, QWidget *parent = nullptr);
    ~PivotGrid() override;

    // Draws another input in place: the date area keeps its scroll position, an equal input does nothing.
    void setInput(PivotInput input);
    void setActions(RowActions actions);
    const PivotInput &input() const { return m_input; }
    const RowActions &actions() const { return m_actions; }
    int rowHeight() const { return m_input.rival ? 38 : 28; }
    bool hasScores() const;
    int termWidth() const { return m_input.icons.isEmpty() ? 210 : 236; }
    int columnWidth() const;
    int gridHeight() const { return headerHeight + rowHeight() * int(m_input.rows.size()); }
    QScrollArea *dateArea() const { return m_scroll; }
    // The panes the columns are drawn in: the fixed ones on either side and the scrolled date pane.
    QWidget *leftPane() const { return m_left; }
    QWidget *daysPane() const { return m_days; }
    QWidget *rightPane() const { return m_right; }

    // The context menu's entries for a row, in order ("" for a divider).
    QStringList menuEntries(const RankingsData::Row &row) const;
    void showRowMenu(const RankingsData::Row &row, const QPoint &globalPos);
    // The cells and headers the keyboard and assistive tools reach.
    PaintedTargets &targets() const { return *m_targets; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void sortPicked(velmora::rankings::SortKey key);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int fixedPanesWidth() const;
    int daysViewWidth(int gridWidth) const;
    // The grid's height at a width: the header, the rows, the outline and, when the date columns do
    // not fit, the scroll bar.
    int heightAtWidth(int gridWidth) const;
    void remakeTargets();
    void pressTarget(const PaintedTarget &target);
    void pickTarget(const PaintedTarget &target, const QString &entry);
    void bringIntoView(const QString &key);

    PivotInput m_input;
    RowActions m_actions;
    QScrollArea *m_scroll;
    QWidget *m_left;
    QWidget *m_right;
    QWidget *m_days;
    PaintedTargets *m_targets;
    int m_targetsColumnWidth = -1;
};

} // namespace velmora::rankings
