#pragma once

#include "design/Card.h"
#include "design/PaintedTargets.h"
#include "pages/keywords/TopTenByDay.h"

#include <QWidget>

class QScrollArea;

namespace velmora::keywords {

// The painted grid of the day tops: a click on another app asks to put it on the chart or take it off.
// It is one Tab stop: the keys walk the days and positions, and Return does what the click does.
class TopTenGridView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TopTenGridView)

public:
    explicit TopTenGridView(QWidget *parent = nullptr);
    void setLayoutData(toptenbyday::Layout layout, const QString &toolTip);
    const toptenbyday::Layout &layoutData() const { return m_layout; }
    // The days' headers (row -1) and a cell per day and position, as the kit's painted targets.
    const PaintedTargets &targets() const { return *m_targets; }
    QSize sizeHint() const override;

signals:
    void toggleRequested(qint64 appStoreId);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    std::vector<PaintedTarget> cellTargets() const;

    toptenbyday::Layout m_layout;
    QString m_gridToolTip;
    PaintedTargets *m_targets;
};

// App icons in a row, each outlined while its app is on the chart; a click asks to toggle it. The row is
// one Tab stop whose arrows walk the icons; Return or Space toggles the one at the cursor.
class ComparedIconRow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ComparedIconRow)

public:
    struct Item
    {
        qint64 appStoreId = 0;
        std::optional<QUrl> icon;
        QString name;
        friend bool operator==(const Item &, const Item &) = default;
    };
    explicit ComparedIconRow(QList<Item> items, QWidget *parent = nullptr);
    // Other apps above, in place: the row keeps its place and what is on the chart.
    void setItems(const QList<Item> &items);
    void setCompared(const QList<qint64> &compared);
    QSize sizeHint() const override;
    // The square of the icon at `index`.
    static QRectF iconRect(int index);
    const PaintedTargets &targets() const { return *m_targets; }

signals:
    void toggleRequested(qint64 appStoreId);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    void remakeTargets();

    QList<Item> m_items;
    QList<qint64> m_compared;
    PaintedTargets *m_targets;
};

// The "Top 10 by day" card: header with its legend, then the grid scrolled to the newest day.
class DeepDiveTopTenCard final : public Card
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DeepDiveTopTenCard)

public:
    explicit DeepDiveTopTenCard(QWidget *parent = nullptr);
    void setLayoutData(toptenbyday::Layout layout, const QString &toolTip);
    TopTenGridView *grid() const { return m_grid; }
    // The part of the grid in view.
    QWidget *gridViewport() const;

signals:
    void toggleRequested(qint64 appStoreId);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void scrollToNewest();

    QScrollArea *m_scroll;
    TopTenGridView *m_grid;
};

} // namespace velmora::keywords
