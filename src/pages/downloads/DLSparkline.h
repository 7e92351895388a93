#pragma once

#include <QList>
#include <QPolygonF>
#include <QRectF>
#include <QWidget>

#include <optional>
#include <vector>

class QPainter;

namespace velmora::downloads {

// Where a sparkline's marks go in a frame: one polyline per run of present days (a missing day breaks
// the line), the x of each marker rule, and the zero line the areas fill down to.
struct DLSparkGeometry
{
    QList<QPolygonF> runs;
    QList<double> markers;
    double baseline = 0;
    // The top of the value scale (the largest value, at least 1).
    double top = 1;
};
DLSparkGeometry dlSparkGeometry(const std::vector<std::optional<double>> &values, const std::vector<int> &markers, const QRectF &frame);
void paintDLSparkline(QPainter &painter, const QRectF &frame, const std::vector<std::optional<double>> &values,
                      const std::vector<int> &markers);

// A small daily line in the downloads colour over the frame its user gives it, with dashed rules at the
// marked positions (release days).
class DLSparkline final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DLSparkline)

public:
    DLSparkline(std::vector<std::optional<double>> values, std::vector<int> markers, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::vector<std::optional<double>> m_values;
    std::vector<int> m_markers;
};

} // namespace velmora::downloads
