#pragma once

#include "design/Palette.h"

#include <QWidget>

class QPainter;

#include <cstdint>

namespace velmora {

// One row of a breakdown: leading content in a fixed width, a 6-point bar filled to the share (never
// under 3 points), and a right-aligned value at least 44 wide.
class MiniBarRow final : public QWidget
{
    Q_OBJECT

public:
    MiniBarRow(double share, DynamicColor fill, const QString &value, DynamicColor valueColour, qreal leadingWidth,
               QWidget *leading, QWidget *parent = nullptr);
};

// A small capsule with a conversion rate; filled alert red when it marks the weakest step. Widgets that
// draw their chips themselves use these; ConversionChip is the same drawing as a widget.
// The text shown: the rate, after a down-pointing mark when it is falling.
QString conversionChipText(const QString &text, bool falling);
QSize conversionChipSize(const QString &text, bool falling);
void paintConversionChip(QPainter &painter, const QRectF &capsule, const QString &text, bool worst, bool falling);

class ConversionChip final : public QWidget
{
    Q_OBJECT

public:
    ConversionChip(const QString &text, bool worst, bool falling, QWidget *parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QString rateText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    bool m_worst;
    bool m_falling;
};

// Stacked bar of the searches in the top 3, top 10 and top 50 out of all tracked.
class RanksBar final : public QWidget
{
    Q_OBJECT

public:
    RanksBar(std::int64_t top3, std::int64_t top10, std::int64_t top50, std::int64_t tracked, qreal height,
             QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::int64_t m_top3, m_top10, m_top50, m_tracked;
    qreal m_height;
};

} // namespace velmora
