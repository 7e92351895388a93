#include "pages/shared/paying/FiguresCard.h"

#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/KeyedColumn.h"
#include "design/TextLabel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace velmora::paying {

namespace {

// The rule between two figures, as tall as the tallest figure.
class FigureRule final : public QWidget
{
public:
    explicit FigureRule(QWidget *parent)
        : QWidget(parent)
    {
        setFixedWidth(1);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), RDColor::border.color());
    }
};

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
        return;
    }
    retireWidget(m_row);
    m_figures.clear();
    m_row = new QWidget(m_card);
    auto *row = new QHBoxLayout(m_row);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (std::size_t i = 0; i < input.size(); ++i) {
        if (i > 0)
            row->addWidget(new FigureRule(m_row));
        auto *stack = new QVBoxLayout;
        stack->setContentsMargins(12, 0, 12, 0);
        stack->setSpacing(3);
        Figure figure;
        figure.label = figureText(input[i].label, uiFont(12), RDColor::secondary, m_row);
        stack->addWidget(figure.label);
        figure.value = figureText(input[i].value, uiFont(20, QFont::DemiBold), RDColor::ink, m_row);
        figure.value->setMinScale(0.7);
        stack->addWidget(figure.value);
        figure.caption = figureText(input[i].caption, uiFont(11.5), RDColor::muted, m_row);
        figure.caption->setLines(TextLabel::Lines::wrap);
        stack->addWidget(figure.caption);
        stack->addStretch();
        row->addLayout(stack, 1);
        m_figures.push_back(figure);
    }
    m_card->bodyLayout()->addWidget(m_row);
}

} // namespace velmora::paying
