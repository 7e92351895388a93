#pragma once

#include "pages/shared/StageNumbers.h"

#include <QAbstractButton>

#include <memory>
#include <optional>

namespace velmora {

// The fixed fill of an open stage header or a selected grouped row.
DynamicColor stageSolidFill(FunnelStep step);

// The heading of a stage group in the sidebar: symbol, title and figure; a click opens the stage page.
class StageHeader final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StageHeader)

public:
    StageHeader(FunnelStep stage, std::optional<QString> value, bool on, QWidget *parent = nullptr);
    QSize sizeHint() const override;
    void setState(std::optional<QString> value, bool on);
    bool isOn() const { return m_on; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void updateSpokenText();

    FunnelStep m_stage;
    std::optional<QString> m_value;
    bool m_on;
};

// The wide card above a grouped page: the stage's figure, its change, the conversion that starts at
// it and the period. With an action the whole card is a button: a Tab stop with the kit's focus ring,
// pressed by Return, Enter or Space.
class StageStrip final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StageStrip)

public:
    StageStrip(FunnelStep stage, std::shared_ptr<const StageNumbers> numbers, OverviewPeriod period, bool opens,
               QWidget *parent = nullptr);
    QSize sizeHint() const override;
    // What the figures and the conversion need; the period is shortened where the strip is narrower.
    QSize minimumSizeHint() const override;
    // New figures or a new period, drawn in place.
    void setInput(std::shared_ptr<const StageNumbers> numbers, OverviewPeriod period);

    QString figureText() const;
    std::optional<overview::OverviewFunnelModel::ChangeText> change() const;
    const overview::OverviewFunnelModel::Chip *chip() const;
    // "to Downloads" after a percentage; nothing after "3 of 1,204" or "–".
    static bool showsChipSuffix(const QString &chipText);
    // Where the conversion block is drawn; none without a chip.
    std::optional<QRectF> conversionRect() const;
    // The tooltip at a point: the conversion's counts over its block, else the card's own.
    QString toolTipAt(const QPoint &point) const;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void updateSpokenText();
    // The widths of the strip's texts, measured once for all that a paint or a size needs of them.
    struct TextWidths;
    TextWidths textWidths() const;
    // Where the conversion block starts: after the figure column and its rule, with `iconRoom` before
    // the figures.
    static qreal conversionLeft(qreal iconRoom, const TextWidths &widths);
    // The least width that draws every figure whole with `iconRoom` before them.
    int leastWidth(qreal iconRoom, const TextWidths &widths) const;
    // The stage's icon and its gap, or nothing where the strip is too narrow to draw the figures beside it.
    qreal iconRoom(const TextWidths &widths) const;

    FunnelStep m_stage;
    std::shared_ptr<const StageNumbers> m_numbers;
    OverviewPeriod m_period;
    bool m_opens;
};

} // namespace velmora
