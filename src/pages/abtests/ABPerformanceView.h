#pragma once

#include "pages/abtests/ABPerformanceModel.h"

#include <QWidget>

namespace velmora {
class TextLabel;
}

namespace velmora::abtests {

// The day-by-day lines of one rate: the app before the test (thin), both versions before Apple splits
// the numbers (dashed), then the original and the first treatment; a dashed rule where the test starts.
// A second treatment's lines are not drawn.
class PerformanceChart final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PerformanceChart)

public:
    PerformanceChart(QList<PerformancePoint> points, std::optional<QDateTime> start, QString treatmentName,
        QWidget *parent = nullptr);

    void setPoints(QList<PerformancePoint> points, std::optional<QDateTime> start, QString treatmentName);

    QSize sizeHint() const override { return QSize(240, 150); }
    QSize minimumSizeHint() const override { return QSize(120, 150); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<PerformancePoint> m_points;
    std::optional<QDateTime> m_start;
    QString m_treatment;
};

// The performance block of a test card: the original's and the treatment's rates so far (or the
// baseline before the split), then a chart card per rate. Fed again, it keeps its cards and changes
// their figures and lines in place.
class ABPerformanceView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ABPerformanceView)

public:
    explicit ABPerformanceView(const PerformanceInput &input, QWidget *parent = nullptr);

    void setInput(const PerformanceInput &input);
    const PerformanceInput &input() const { return m_input; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct VariantCells
    {
        bool isOriginal = false;
        TextLabel *name = nullptr;
        TextLabel *caption = nullptr;
        TextLabel *rates[2] {};
        TextLabel *changes[2] {};
    };
    struct MetricCells
    {
        Metric metric = Metric::tapThrough;
        TextLabel *placeholder = nullptr;
        PerformanceChart *chart = nullptr;
    };

    QWidget *variantCard(bool isOriginal);
    QWidget *metricCard(Metric metric);
    void fillVariant(const VariantCells &cells);
    void fillMetric(const MetricCells &cells);

    PerformanceInput m_input;
    QList<QWidget *> m_cards;
    VariantCells m_variants[2];
    MetricCells m_metrics[2];
};

// Whether the points span at least two days (several series on one day count once).
bool hasEnoughDays(const QList<PerformancePoint> &points);

} // namespace velmora::abtests
