/*
 * Shows one funnel step's months as a title with a verdict chip, the recent figure, a bar chart
 * and a footnote. The constructor builds the widgets once, and `showStep` then fills them from
 * `m_step`, both at first and after each `setInput` with different data. `MonthBars` keeps its own
 * copy of the step and recomputes the layout on every paint, scaling the model's drawing units to
 * its width. Texts, symbols and positions come from `StepMonths`; this code supplies fonts,
 * colours and the painting.
 */
#include "pages/shared/overview/StepMonthsView.h"

#include "design/CapsuleTag.h"
#include "design/Fonts.h"
#include "design/Symbols.h"
#include "design/TextLabel.h"
#include "pages/shared/overview/HomeWidgets.h"
#include "pages/shared/overview/StepMonthsModel.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace velmora::overview {

namespace {

// The chart grows to 1.1 times its 300-unit drawing space and no further.
constexpr int kBarsMaxWidth = 330;

QColor earlierMonthsColour()
{
    return RDColor::ink.color(0.17);
}

// The box is one unit wider than the measured text on each side; centred alignment keeps the text
// on `centre` all the same.
void drawCentred(QPainter &painter, const QString &text, QPointF centre, const QFont &font, const QColor &colour)
{
    const QFontMetricsF fm(font);
    const qreal w = fm.horizontalAdvance(text);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(QRectF(centre.x() - w / 2 - 1, centre.y() - fm.height() / 2, w + 2, fm.height()), Qt::AlignCenter, text);
}

} // namespace

// The verdict on a faint capsule, with its trend arrow when the verdict is a known one.
class VerdictChip final : public QWidget
{
public:
    explicit VerdictChip(QWidget *parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        // A fixed policy makes layouts give the chip exactly its `sizeHint`.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    void setVerdict(const QString &text, std::optional<QString> symbol, DynamicColor colour)
    {
        // Unchanged values cause neither a new layout pass nor a repaint.
        if (text == m_text && symbol == m_symbol && colour == m_colour)
            return;
        m_text = text;
        m_symbol = std::move(symbol);
        m_colour = colour;
        setAccessibleName(text);
        // The size hint depends on the text and the symbol, so the parent layout has to ask for it
        // again.
        updateGeometry();
        update();
    }
    QSize sizeHint() const override
    {
        const QFontMetricsF fm(uiFont(12, QFont::DemiBold));
        // Symbol of 10 and gap of 5, the same 15 that `paintEvent` moves the text by; change both
        // together.
        const qreal symbol = m_symbol ? 10 + 5 : 0;
        // A text 60 wide needs 9 + 15 + 60 + 9 = 93 with a symbol and 78 without. Rounding up
        // keeps the last fraction of a pixel.
        return QSize(int(std::ceil(9 + symbol + fm.horizontalAdvance(m_text) + 9)), int(std::ceil(fm.height() + 6)));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintCapsule(painter, QRectF(rect()), RDColor::ink.color(0.07));
        qreal x = 9;
        const QColor colour = m_colour.color();
        if (m_symbol) {
            // A 10 by 10 box, centred vertically in the chip.
            drawSymbol(painter, *m_symbol, QRectF(x, (height() - 10) / 2.0, 10, 10), 11, colour);
            x += 15;
        }
        painter.setFont(uiFont(12, QFont::DemiBold));
        painter.setPen(colour);
        painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, m_text);
    }

private:
    QString m_text;
    std::optional<QString> m_symbol;
    DynamicColor m_colour;
};

StepMonthsView::StepMonthsView(const Input &step, bool compact, QWidget *parent)
    : QWidget(parent)
{
    auto *column = bareColumn(this, 12);
    if (!compact)
        column->setContentsMargins(22, 18, 22, 18);

    auto *title = new QWidget(this);
    auto *titleRow = bareRow(title, 10);
    m_name = new TextLabel(QString(), uiFont(13.5, QFont::DemiBold), RDColor::ink, title);
    wrapLines(m_name);
    titleRow->addWidget(m_name, 1);
    m_verdict = new VerdictChip(title);
    titleRow->addWidget(m_verdict, 0, Qt::AlignVCenter);
    column->addWidget(title);

    auto *figures = new QWidget(this);
    auto *figureColumn = bareColumn(figures, 2);
    auto *recentRow = new QWidget(figures);
    auto *recent = bareRow(recentRow, 5);
    m_recent = new TextLabel(QString(), uiFont(25, QFont::Bold), RDColor::ink, recentRow);
    recent->addWidget(m_recent, 0, Qt::AlignBaseline);
    recent->addWidget(new TextLabel(QStringLiteral("past 3 months"), uiFont(12.5), RDColor::secondary, recentRow), 0,
                      Qt::AlignBaseline);
    // Takes up the spare width, so the figure and its caption stay together at the left.
    recent->addStretch(1);
    figureColumn->addWidget(recentRow);
    m_before = new TextLabel(QString(), uiFont(12.5), RDColor::secondary, figures);
    wrapLines(m_before);
    figureColumn->addWidget(m_before);
    column->addWidget(figures);
    // The bars already receive the step here, so the `setStep` call in the first `showStep` finds
    // it equal and returns at once.
    m_bars = new MonthBars(step, this);
    column->addWidget(m_bars, 0, Qt::AlignLeft);
    m_footnote = new TextLabel(QString(), uiFont(11, QFont::Normal, 0, true), RDColor::secondary, this);
    wrapLines(m_footnote);
    column->addWidget(m_footnote);
    m_step = step;
    showStep();
}

void StepMonthsView::setInput(const Input &step)
{
    // Equal input leaves the widgets untouched.
    if (step == m_step)
        return;
    m_step = step;
    showStep();
}

void StepMonthsView::showStep()
{
    m_name->setText(m_step.name);
    m_verdict->setVerdict(m_step.text.verdict, StepMonths::trendSymbol(m_step.verdict), StepMonths::trendColour(m_step.verdict));
    m_recent->setText(m_step.text.recent);
    m_before->setText(m_step.text.before.value_or(QString()));
    // Hiding the label, not just emptying it, makes the layout drop its row when there is no
    // earlier figure.
    m_before->setVisible(m_step.text.before.has_value());
    m_bars->setStep(m_step);
    m_footnote->setText(StepMonths::footnote(m_step.text));
}

MonthBars::MonthBars(overview::Funnel::StepMonths step, QWidget *parent)
    : QWidget(parent), m_step(std::move(step))
{
    setAttribute(Qt::WA_TranslucentBackground);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Layouts follow a widget's `heightForWidth` through this policy flag, so the chart keeps its
    // proportions when the width changes.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setMaximumWidth(kBarsMaxWidth);
    setAccessibleName(StepMonths::accessibleText(m_step));
}

void MonthBars::setStep(overview::Funnel::StepMonths step)
{
    if (step == m_step)
        return;
    m_step = std::move(step);
    // The bars are only painted, so the accessible name has to carry the months and must change
    // with them.
    setAccessibleName(StepMonths::accessibleText(m_step));
    update();
}

QSize MonthBars::sizeHint() const
{
    return QSize(kBarsMaxWidth, heightForWidth(kBarsMaxWidth));
}

int MonthBars::heightForWidth(int width) const
{
    // At 330 wide this is 330 × 112 / 300 = 123.2, so 124; wider widgets get no taller. Rounding
    // up leaves room for the whole drawing.
    return int(std::ceil(std::min(width, kBarsMaxWidth) * StepMonths::kHeight / StepMonths::kWidth));
}

void MonthBars::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // From here on coordinates are in the model's 300 by 112 units; a width of 150 gives a scale
    // of 0.5.
    const qreal s = std::min(width(), kBarsMaxWidth) / StepMonths::kWidth;
    painter.scale(s, s);
    painter.setClipRect(QRectF(0, 0, StepMonths::kWidth, StepMonths::kHeight));
    // Dividing by the scale keeps the baseline one logical pixel thick at any width.
    painter.fillRect(QRectF(0, StepMonths::kBaseline, StepMonths::kWidth, 1 / s), RDColor::border.color());

    const StepMonths::Layout bars = StepMonths::layout(m_step);
    const QColor ube = BrandColor::ube.color();
    const QFont small = uiFont(10, QFont::Normal, 0, true);
    for (const StepMonths::Bar &bar : bars.bars) {
        if (bar.unknownCentre)
            drawCentred(painter, QStringLiteral("?"), *bar.unknownCentre, small, RDColor::secondary.color());
        // A known rate can still have a bar of no height, and that one is not drawn.
        if (bar.rect && bar.rect->height() > 0) {
            QPainterPath shape;
            shape.addRoundedRect(*bar.rect, bar.radius, bar.radius);
            if (bar.look == StepMonths::Bar::Look::partial) {
                // The stripes reach past the bar's sides, so they are clipped to its rounded
                // shape. Saving and restoring lifts that clip again before the outline and the
                // next bars are drawn.
                painter.save();
                painter.setClipPath(shape, Qt::IntersectClip);
                painter.fillPath(StepMonths::stripes(*bar.rect), ube);
                painter.restore();
                const qreal inner = std::min(bar.rect->height() / 2, 2.0);
                QPainterPath outline;
                // Moved in by half the pen's width, so the stroke of 1 stays within the bar.
                outline.addRoundedRect(bar.rect->adjusted(0.5, 0.5, -0.5, -0.5), inner, inner);
                painter.setPen(QPen(ube, 1));
                painter.setBrush(Qt::NoBrush);
                painter.drawPath(outline);
            } else {
                painter.fillPath(shape, bar.look == StepMonths::Bar::Look::earlier ? earlierMonthsColour() : ube);
            }
        }
        drawCentred(painter, bar.letter, bar.letterCentre, uiFont(9.5, QFont::Normal, 0, true),
                    (bar.letterPrimary ? RDColor::ink : RDColor::secondary).color());
    }
    // Painted after the loop, so no bar or letter covers the label.
    if (bars.best) {
        const QFont font = uiFont(10, QFont::DemiBold, 0, true);
        const QFontMetricsF fm(font);
        const qreal w = fm.horizontalAdvance(bars.best->text) + 1;
        // The anchor is the left, middle or right point of the label's bottom edge. With an anchor
        // at x 295, right alignment and a width of 40, the text starts at 255.
        qreal left = bars.best->anchor.x();
        if (bars.best->alignment & Qt::AlignHCenter)
            left -= w / 2;
        else if (bars.best->alignment & Qt::AlignRight)
            left -= w;
        painter.setFont(font);
        painter.setPen(RDColor::ink.color());
        painter.drawText(QRectF(left, bars.best->anchor.y() - fm.height(), w, fm.height()), Qt::AlignLeft | Qt::AlignBottom,
                         bars.best->text);
    }
}

} // namespace velmora::overview
