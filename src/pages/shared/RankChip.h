#pragma once

#include "design/Palette.h"

#include <QWidget>

#include <optional>

class QPainter;

namespace velmora {

// A search's rank on a small chip, tinted greener the higher it ranks; "–" on no tint without a rank.
class RankChip final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RankChip)

public:
    RankChip(std::optional<qint64> rank, int width, QWidget *parent = nullptr);

    std::optional<qint64> rank() const { return m_rank; }
    void setRank(std::optional<qint64> rank);

    static QString text(std::optional<qint64> rank);
    // The opacity of the good colour behind the rank; 0 for no tint.
    static double fillOpacity(std::optional<qint64> rank);
    static DynamicColor textColour(std::optional<qint64> rank);
    static void paint(QPainter &painter, const QRectF &rect, std::optional<qint64> rank);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<qint64> m_rank;
    int m_width;
};

} // namespace velmora
