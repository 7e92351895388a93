#include "pages/shared/paying/FiguresCard.h"

#include "design/AdaptiveGridLayout.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/KeyedColumn.h"
#include "design/TextLabel.h"

#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora::paying {

namespace {

// One figure, with the rule before it wherever another figure stands on its left: as tall as the
// tallest figure of its line.
class FigureCell final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (x() <= 0)
            return;
        QPainter painter(this);
        painter.fillRect(QRect(0, 0, 1, height()), RDColor::border.color());
    }
};

// The figures share a line in equal columns while each keeps its label and value whole, else wrap onto
// even lines; past the upper bound a long label is cut rather than the line broken up for it.
constexpr int kNarrowestFigure = 90;
constexpr int kWidestFigure = 220;
constexpr int kFigurePadding = 12;

TextLabel *figureText(const QString &text, const QFont &font, DynamicColor colour, QWidget *parent)
{
    return new TextLabel(text, font, colour, parent);
}

} // namespace

FiguresCard::FiguresCard(const QString &title, const std::optional<QString> &help, QWidget *parent)
    : QWidget(parent)
    , m_card(new GrowthCard(title, std::nullopt, help, this))
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_card);
}

void FiguresCard::setInput(const Input &input)
{
    if (m_fed && input == m_input)
        return;
    m_fed = true;
    m_input = input;
    if (m_row && m_figures.size() == input.size()) {
        for (std::size_t i = 0; i < input.size(); ++i) {
            m_figures[i].label->setText(input[i].label);
            m_figures[i].value->setText(input[i].value);
            m_figures[i].caption->setText(input[i].caption);
        }
        fitColumns();
        return;
    }
    retireWidget(m_row);
    m_figures.clear();
    m_row = new QWidget(m_card);
    m_grid = new AdaptiveGridLayout(kNarrowestFigure, 0, 14, m_row);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setTileRows(true);
    for (std::size_t i = 0; i < input.size(); ++i) {
        auto *cell = new FigureCell(m_row);
        auto *stack = new QVBoxLayout(cell);
        // The rule's point is kept on every figure, so that the columns stay equal.
        stack->setContentsMargins(kFigurePadding + 1, 0, kFigurePadding, 0);
        stack->setSpacing(3);
        Figure figure;
        figure.label = figureText(input[i].label, uiFont(12), RDColor::secondary, cell);
        stack->addWidget(figure.label);
        figure.value = figureText(input[i].value, uiFont(20, QFont::DemiBold), RDColor::ink, cell);
        figure.value->setMinScale(0.7);
        stack->addWidget(figure.value);
        figure.caption = figureText(input[i].caption, uiFont(11.5), RDColor::muted, cell);
        figure.caption->setLines(TextLabel::Lines::wrap);
        stack->addWidget(figure.caption);
        stack->addStretch();
        m_grid->addWidget(cell);
        m_figures.push_back(figure);
    }
    fitColumns();
    m_card->bodyLayout()->addWidget(m_row);
}

void FiguresCard::fitColumns()
{
    int whole = 0;
    for (const Figure &figure : m_figures)
        whole = std::max({ whole, figure.label->sizeHint().width(), figure.value->sizeHint().width() });
    m_grid->setMinimumColumnWidth(std::clamp(whole + 2 * kFigurePadding + 1, kNarrowestFigure, kWidestFigure));
}

} // namespace velmora::paying
