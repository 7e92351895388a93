#pragma once

#include "design/Palette.h"
#include "pages/shared/paying/RevenueData.h"

#include <QHash>
#include <QWidget>

#include <optional>

namespace velmora {
class RunsLabel;
}

namespace velmora::revenue {

// The bars of proceeds by month: refunds stacked down from 0, positive amounts up, giveaway and
// release marks over the months they fall in. Its only state is the month under the pointer.
class MonthBars final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MonthBars)

public:
    explicit MonthBars(QWidget *parent = nullptr);

    void setInput(const RevenueData &data, const std::vector<RevPlan> &paying, const QHash<QString, DynamicColor> &colors);
    std::optional<QString> hover() const { return m_hover; }
    // The month whose band holds x, if any.
    std::optional<QString> monthAt(qreal x) const;
    QSize sizeHint() const override { return QSize(400, 170); }

signals:
    void hoverChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QRectF plot() const;
    void setHover(std::optional<QString> month);

    RevenueData m_data;
    std::vector<RevPlan> m_paying;
    QHash<QString, DynamicColor> m_colors;
    std::optional<QString> m_hover;
};

// The "Proceeds by month" card of one app: legend, bars and the line that describes the month under
// the pointer, else the last month. Shows nothing without months.
class MonthChart final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MonthChart)

public:
    explicit MonthChart(QWidget *parent = nullptr);

    void setInput(const RevenueData &data, const std::vector<RevPlan> &paying, const QHash<QString, DynamicColor> &colors);
    MonthBars *bars() const { return m_bars; }
    QString description() const;

private:
    void refreshLine();

    RevenueData m_data;
    QWidget *m_legend = nullptr;
    MonthBars *m_bars;
    RunsLabel *m_line;
};

} // namespace velmora::revenue
