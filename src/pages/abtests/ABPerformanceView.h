#pragma once

#include "pages/abtests/ABPerformanceModel.h"

#include <QWidget>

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
// baseline before the split), then a chart card per rate.
class ABPerformanceView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ABPerformanceView)

public:
    explicit ABPerformanceView(const PerformanceInput &input, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *variantCard(const PerformanceInput &input, const QString &name, bool isOriginal);
    QWidget *metricCard(const PerformanceInput &input, Metric metric);
    QList<QWidget *> m_cards;
};

// Whether the points span at least two days (several series on one day count once).
bool hasEnoughDays(const QList<PerformancePoint> &points);

} // namespace velmora::abtests
