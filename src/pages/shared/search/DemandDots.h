#pragma once

#include <QWidget>

#include <optional>

class QPainter;

namespace velmora::search {

// Five dots for a search's demand level: as many full as the level, the rest dim; the whole row at
// half strength while the demand is unknown. Its tooltip words the level.
class DemandDots final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DemandDots)

public:
    explicit DemandDots(std::optional<qint64> level, QWidget *parent = nullptr);

    void setLevel(std::optional<qint64> level);
    std::optional<qint64> level() const { return m_level; }

    // How many dots are full, and the opacity of the whole row, for a level.
    static int fullDots(std::optional<qint64> level);
    static double rowOpacity(std::optional<qint64> level);
    // The row's size, and the row drawn with its top-left corner at `origin` (for table cells).
    static QSize rowSize();
    static void paint(QPainter &painter, const QPointF &origin, std::optional<qint64> level);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<qint64> m_level;
};

} // namespace velmora::search
