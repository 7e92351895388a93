#pragma once

#include <QList>
#include <QWidget>

#include <optional>

namespace velmora::overview {

// The values of a small before/now sparkline, with the positions (into before followed by now) at
// which an update shipped.
struct HomeSparkData
{
    QList<double> before;
    QList<double> now;
    QList<int> releases;

    // The first `splitAt` values (clamped to the series) become `before`; none without a split.
    static HomeSparkData split(const QList<double> &series, std::optional<int> splitAt, QList<int> releases);
    // The top of the value scale: 1.12 up to a largest value of 1, else 12% above the largest.
    double top() const;
    // Release rules are thinner on long series.
    double ruleWidth() const;
};

// A sparkline without axes: the earlier part as a faint line, the current part as a line over a pale
// area ending in a dot, and yellow rules where updates shipped. Empty below two values.
class HomeSpark final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HomeSpark)

public:
    HomeSpark(HomeSparkData data, int height, QWidget *parent = nullptr);
    void setData(HomeSparkData data);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    HomeSparkData m_data;
    int m_height;
};

} // namespace velmora::overview
