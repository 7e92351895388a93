#pragma once

#include "design/Card.h"
#include "pages/keywords/TopTenByDay.h"

#include <QWidget>

class QScrollArea;

namespace velmora::keywords {

// The painted grid of the day tops: a click on another app asks to put it on the chart or take it off.
class TopTenGridView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TopTenGridView)

public:
    explicit TopTenGridView(QWidget *parent = nullptr);
    void setLayoutData(toptenbyday::Layout layout, const QString &toolTip);
    const toptenbyday::Layout &layoutData() const { return m_layout; }
    QSize sizeHint() const override;

signals:
    void toggleRequested(qint64 appStoreId);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    toptenbyday::Layout m_layout;
    QString m_gridToolTip;
};

// App icons in a row, each outlined while its app is on the chart; a click asks to toggle it.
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

signals:
    void toggleRequested(qint64 appStoreId);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int itemAt(QPointF point) const;

    QList<Item> m_items;
    QList<qint64> m_compared;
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
