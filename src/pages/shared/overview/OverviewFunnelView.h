#pragma once

#include "design/FlowLayout.h"
#include "design/KeyedColumn.h"
#include "pages/shared/overview/FunnelDetails.h"
#include "pages/shared/overview/OverviewFunnelModel.h"
#include "pages/shared/overview/OverviewPopover.h"

#include <QHash>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <optional>

namespace velmora {
class PaintedTargets;
}

namespace velmora::overview {

class FunnelBarColumn;


// The funnel from post views to paying: a label and a centred bar per stage, narrowing down, with a
// conversion chip between each two bars. A label or bar opens the stage's detail, a chip the
// conversion's; the open detail is keyed by its step, so it stays with that step when fed again.
class OverviewFunnelView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OverviewFunnelView)

public:
    OverviewFunnelView(OverviewFunnelModel model, bool split, QHash<QString, QUrl> icons, AppOpener open,
                       QWidget *parent = nullptr);

    // New figures, and the apps' icons as they now are; an open detail follows both.
    void setModel(OverviewFunnelModel model, QHash<QString, QUrl> icons);
    const OverviewFunnelModel &model() const { return m_model; }
    bool split() const { return m_split; }

    std::optional<int> openRow() const { return m_openRow; }
    std::optional<int> openChip() const { return m_openChip; }
    void openRowDetail(FunnelStep step);
    void openChipDetail(FunnelStep to);
    OverviewPopover *rowPopover() const { return m_rowPopover; }
    OverviewPopover *chipPopover() const { return m_chipPopover; }

private:
    void feedLabels();
    void showRowPopover();
    void showChipPopover();
    QWidget *rowAnchor(int step) const;

    OverviewFunnelModel m_model;
    bool m_split;
    QHash<QString, QUrl> m_icons;
    AppOpener m_open;
    QWidget *m_labels;
    KeyedWidgets m_labelWidgets; // the row labels by step
    FunnelBarColumn *m_bars;
    std::optional<int> m_openRow;
    std::optional<int> m_openChip;
    QPointer<OverviewPopover> m_rowPopover;
    QPointer<OverviewPopover> m_chipPopover;
};

// The bar column: bars, placeholders, split segments and chips, painted from the funnel geometry. Every
// bar, segment and chip is a painted control: Tab comes into the column, the arrow keys go from one to
// the next and Return opens its detail, as a click does; assistive tools read each as its name and figure.
class FunnelBarColumn final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FunnelBarColumn)

public:
    explicit FunnelBarColumn(QWidget *parent = nullptr);
    void setModel(const OverviewFunnelModel &model, bool split);
    QRectF barRect(qsizetype row) const;
    QRectF chipRect(qsizetype chip) const;
    // Where a split bar's figure sits, over the gaps between the apps' parts.
    static QRectF valueCapsule(const QRectF &bar, qreal textWidth);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    const PaintedTargets &targets() const { return *m_targets; }

signals:
    void rowClicked(FunnelStep step);
    void chipClicked(FunnelStep to);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeTargets();
    void pressed(const QString &key);

    OverviewFunnelModel m_model;
    bool m_split = false;
    PaintedTargets *m_targets;
};

// A row of the apps of a split with their shades, so legend and bars agree.
class FunnelAppLegend final : public OneLineFlow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FunnelAppLegend)

public:
    FunnelAppLegend(const QList<OverviewFunnelModel::Share> &apps, const QHash<QString, QUrl> &icons, QWidget *parent = nullptr);

private:
    static constexpr int kEntrySpacing = 16;
};

} // namespace velmora::overview
