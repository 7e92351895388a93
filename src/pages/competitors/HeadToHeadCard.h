#pragma once

#include "pages/competitors/CompetitorsModel.h"

#include "design/Card.h"
#include "design/KeyedColumn.h"

#include <functional>

namespace velmora::competitors {

class HeadToHeadRowView;

// The competitors ranked by shared searches, each with a split bar of who ranks higher. `chips` (the
// app filter, on pages of several apps) goes into the header row and is kept while the rows change.
class HeadToHeadCard final : public Card
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HeadToHeadCard)

public:
    struct Input
    {
        HeadToHead rows;
        bool severalApps = false;
        friend bool operator==(const Input &, const Input &) = default;
    };

    HeadToHeadCard(const HeadToHead &rows, bool severalApps, QWidget *chips, QWidget *parent = nullptr);
    // Keeps the row of each competitor that stays and feeds it; equal rows touch nothing.
    void setInput(const Input &input);
    // The row of one app's competitor, null when it is not shown.
    HeadToHeadRowView *row(const QString &appId, const QString &rivalId) const;

private:
    std::optional<Input> m_input;
    QWidget *m_none;
    KeyedColumn<HeadToHeadRowView> m_rows;
};

// One competitor's row, drawn in one widget: on pages of several apps the app's icon, then the
// competitor's icon, name and role tag in a 300-wide column; the split bar of who ranks higher, its two
// segments drawn to the model's widths; and the figure. Where the bar would get too short beside the
// name column, the icons, name and tag take a line of their own above the bar and the figure. The app's
// icon names the app and the bar explains itself in tooltips.
class HeadToHeadRowView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HeadToHeadRowView)

public:
    HeadToHeadRowView(const HeadToHeadRow &row, qint64 scale, bool severalApps, QWidget *parent = nullptr);
    void setInput(const HeadToHeadRow &row, qint64 scale, bool severalApps);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // Whether the name goes above the bar at that width.
    static bool stackedAt(int width);

    // Where each part lies at the present width (null rectangles for parts the row does not show).
    struct Parts
    {
        QRect appIcon;
        QRect rivalIcon;
        QRect name;
        QRect tag;
        QRect bar;
        QRect figure;
    };
    Parts parts() const;
    // The tooltip shown at a point of the row, empty where there is none.
    QString toolTipAt(const QPoint &pos) const;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    HeadToHeadRow m_row;
    qint64 m_scale;
    bool m_severalApps;
    QString m_tag;
    QFont m_nameFont;
    QFont m_figureFont;
    QSize m_tagSize; // empty without a tag
    int m_lineHeight = 0; // a line of the row: the icons, the name, the tag, the bar and the figure
};

} // namespace velmora::competitors
