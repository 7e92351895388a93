#include "design/Headers.h"

#include "design/Fonts.h"
#include "design/PlainText.h"
#include "design/TextLabel.h"

#include <QVBoxLayout>

namespace velmora {

namespace {

QWidget *titleRow(const QString &title, const QString &caption, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new TextLabel(title, uiFont(17, QFont::DemiBold), RDColor::ink, row), 0, Qt::AlignBottom);
    layout->addStretch(1);
    layout->addWidget(new TextLabel(caption, uiFont(11), RDColor::muted, row), 0, Qt::AlignBottom);
    return row;
}

TextLabel *bigFigure(const QString &metric, QWidget *parent)
{
    auto *figure = new TextLabel(metric, uiFont(56, QFont::Bold, -1.2), RDColor::ink, parent);
    figure->setKeepsIdealWidth(true);
    return figure;
}

void addSentenceAndDelta(QVBoxLayout *stack, const std::optional<QString> &sentence,
                         const std::optional<ChangeResult> &delta, QWidget *parent)
{
    if (sentence) {
        stack->addSpacing(2);
        auto *line = new TextLabel(*sentence, uiFont(15), RDColor::secondary, parent);
        line->setLines(TextLabel::Lines::wrap);
        stack->addWidget(line);
    }
    if (delta) {
        stack->addSpacing(4);
        stack->addWidget(new TextLabel(delta->text, uiFont(13, QFont::Medium), toneDynamicColor(delta->good), parent));
    }
}

QVBoxLayout *tightStack(QWidget *owner, int spacing)
{
    auto *stack = new QVBoxLayout(owner);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(spacing);
    return stack;
}

} // namespace

OverviewHeadline::OverviewHeadline(const QString &title, const QString &caption, const QString &metric,
                                   const std::optional<QString> &sentence, const std::optional<ChangeResult> &delta,
                                   QWidget *beside, QWidget *parent)
    : QWidget(parent)
{
    QVBoxLayout *stack = tightStack(this, 0);
    stack->addWidget(titleRow(title, caption, this));
    stack->addSpacing(6);
    auto *numberRow = new QHBoxLayout;
    numberRow->setSpacing(28);
    numberRow->addWidget(bigFigure(metric, this), 0, Qt::AlignBottom);
    if (beside) {
        beside->setParent(this);
        beside->setMaximumWidth(420);
        auto *holder = new QVBoxLayout;
        holder->setContentsMargins(0, 0, 0, 4);
        holder->addWidget(beside);
        numberRow->addLayout(holder, 1);
        numberRow->setAlignment(holder, Qt::AlignBottom);
    } else {
        numberRow->addStretch(1);
    }
    stack->addLayout(numberRow);
    addSentenceAndDelta(stack, sentence, delta, this);
}

GrowthHeadline::GrowthHeadline(const QString &title, const QString &caption, const QString &metric,
                               const std::optional<QString> &unit, const std::optional<QString> &sentence,
                               const std::optional<ChangeResult> &delta, QWidget *parent)
    : QWidget(parent)
{
    QVBoxLayout *stack = tightStack(this, 0);
    stack->addWidget(titleRow(title, caption, this));
    stack->addSpacing(6);
    auto *figureRow = new QHBoxLayout;
    figureRow->setSpacing(10);
    figureRow->addWidget(bigFigure(metric, this), 0, Qt::AlignBottom);
    if (unit) {
        auto *unitLabel = new TextLabel(*unit, uiFont(22, QFont::DemiBold), RDColor::ink, this);
        // Sit on the figure's baseline rather than on its descent.
        unitLabel->setContentsMargins(0, 0, 0, 0);
        auto *holder = new QVBoxLayout;
        holder->setContentsMargins(0, 0, 0, 12);
        holder->addWidget(unitLabel);
        figureRow->addLayout(holder);
        figureRow->setAlignment(holder, Qt::AlignBottom);
    }
    figureRow->addStretch(1);
    stack->addLayout(figureRow);
    addSentenceAndDelta(stack, sentence, delta, this);
}

RDSectionTitle::RDSectionTitle(const QString &title, const std::optional<QString> &sentence, QWidget *parent)
    : QWidget(parent)
{
    QVBoxLayout *stack = tightStack(this, 2);
    stack->addWidget(new TextLabel(title, uiFont(20, QFont::Bold, -0.2), RDColor::ink, this));
    if (sentence && !sentence->isEmpty()) {
        auto *line = new TextLabel(*sentence, uiFont(14), RDColor::secondary, this);
        line->setLines(TextLabel::Lines::wrap);
        stack->addWidget(line);
    }
}

RDCardHeader::RDCardHeader(const std::optional<StepIconStyle> &icon, const QString &title,
                           const std::optional<QString> &subtitle, QWidget *trailing, QWidget *parent)
    : QWidget(parent), m_row(new QHBoxLayout(this))
{
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(10);
    if (icon)
        m_row->addWidget(new StepIcon(*icon, this), 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addWidget(new TextLabel(title, uiFont(14, QFont::DemiBold), RDColor::ink, this));
    if (subtitle)
        texts->addWidget(new TextLabel(*subtitle, uiFont(12), RDColor::muted, this));
    m_row->addLayout(texts, 1);
    m_row->addSpacing(8);
    setTrailing(trailing);
}

void RDCardHeader::setTrailing(QWidget *trailing)
{
    delete m_trailing;
    m_trailing = trailing;
    if (trailing) {
        trailing->setParent(this);
        m_row->addWidget(trailing, 0, Qt::AlignVCenter);
    }
}

GrowthLabel::GrowthLabel(const QString &text, bool onInk, QWidget *parent) : QWidget(parent)
{
    QVBoxLayout *stack = tightStack(this, 0);
    // On an ink surface the muted colour loses contrast; the light appearance's muted reads on both.
    const DynamicColor colour = onInk ? dynamicColor(0x9295B5, 0x9295B5) : RDColor::muted;
    stack->addWidget(new TextLabel(text, uiFont(11, QFont::DemiBold), colour, this));
}

TextLabel *makeColumnLabel(const QString &text, QWidget *parent)
{
    return new TextLabel(text, uiFont(11.5, QFont::Medium), RDColor::muted, parent);
}

GrowthCard::GrowthCard(const std::optional<QString> &title, const std::optional<QString> &subtitle,
                       const std::optional<QString> &info, QWidget *parent)
    : Card(16, 16, parent), m_body(new QVBoxLayout)
{
    contentLayout()->setSpacing(12);
    if (title) {
        auto *heading = new TextLabel(*title, uiFont(14, QFont::DemiBold), RDColor::ink, this);
        heading->setLines(TextLabel::Lines::wrap);
        if (info)
            heading->setToolTip(plainToolTip(*info));
        contentLayout()->addWidget(heading);
        if (subtitle && !subtitle->isEmpty()) {
            auto *sub = new TextLabel(*subtitle, uiFont(12), RDColor::muted, this);
            contentLayout()->addWidget(sub);
        }
    }
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(8);
    contentLayout()->addLayout(m_body);
}

} // namespace velmora
