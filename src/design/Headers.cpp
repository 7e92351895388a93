/*
 * Builds the headings of pages, sections and cards from text labels in box layouts. The two
 * headline widgets share HeadlineLines, which creates their common labels in two steps, around the
 * figure's row, and then fills them in one call. Widgets with a setInput keep the last input,
 * return at once when the new one is equal, and otherwise update the labels in place instead of
 * rebuilding them. Optional lines exist from the start and are hidden while they have no text.
 */
#include "design/Headers.h"

#include "design/BareBoxes.h"
#include "design/Fonts.h"
#include "design/PlainText.h"
#include "design/TextLabel.h"

#include <QVBoxLayout>

namespace velmora {

namespace {

// Giving the owner to the constructor installs the stack as its layout, so an owner can have only
// one. The margins are cleared because the style's would otherwise indent the text.
QVBoxLayout *tightStack(QWidget *owner, int spacing)
{
    auto *stack = new QVBoxLayout(owner);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(spacing);
    return stack;
}

// Without a text the label keeps its old one and is only hidden, and the gap shrinks to 0 so that
// no empty space stays behind. changeSize does not tell the layout, so a caller that passes a gap
// has to invalidate it afterwards, as HeadlineLines::show does.
void setOptionalText(TextLabel *label, QSpacerItem *gap, int gapHeight, const std::optional<QString> &text)
{
    if (text)
        label->setText(*text);
    showWhile(label, text.has_value());
    if (gap)
        gap->changeSize(0, text ? gapHeight : 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
}

} // namespace

// Puts the title row into the stack but the figure only into figureRow. The caller completes that
// row and adds it to the stack before calling addTail, since the order of adding is the order from
// top to bottom.
void HeadlineLines::addHead(QVBoxLayout *stack, QHBoxLayout *figureRow, QWidget *owner)
{
    auto *row = new QWidget(owner);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    title = new TextLabel(QString(), uiFont(17, QFont::DemiBold), RDColor::ink, row);
    title->setHeading(true);
    layout->addWidget(title, 0, Qt::AlignBottom);
    // The stretch takes the spare width, which keeps the title at the left edge and the caption at
    // the right.
    layout->addStretch(1);
    caption = new TextLabel(QString(), uiFont(11), RDColor::muted, row);
    layout->addWidget(caption, 0, Qt::AlignBottom);
    stack->addWidget(row);
    stack->addSpacing(6);
    figure = new TextLabel(QString(), uiFont(56, QFont::Bold, -1.2), RDColor::ink, owner);
    figure->setKeepsIdealWidth(true);
    figureRow->addWidget(figure, 0, Qt::AlignBottom);
}

// Both lines start empty with gaps of 0, and show() gives the gaps their heights. The layout owns
// the spacers once they are added; the pointers are kept only to resize them.
void HeadlineLines::addTail(QVBoxLayout *stack, QWidget *owner)
{
    // Gaps as addSpacing makes them (no say over the width), sized while their line shows.
    sentenceGap = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    stack->addSpacerItem(sentenceGap);
    sentence = new TextLabel(QString(), uiFont(15), RDColor::secondary, owner);
    sentence->setLines(TextLabel::Lines::wrap);
    stack->addWidget(sentence);
    deltaGap = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    stack->addSpacerItem(deltaGap);
    delta = new TextLabel(QString(), uiFont(13, QFont::Medium), RDColor::secondary, owner);
    stack->addWidget(delta);
}

// Needs addHead and addTail to have run, as it writes to the labels of both. With a sentence and
// no change, the sentence's gap is 2 and the change's gap is 0.
void HeadlineLines::show(const QString &titleText, const QString &captionText, const QString &metric,
                         const std::optional<QString> &sentenceText, const std::optional<ChangeResult> &change)
{
    title->setText(titleText);
    caption->setText(captionText);
    figure->setText(metric);
    setOptionalText(sentence, sentenceGap, 2, sentenceText);
    setOptionalText(delta, deltaGap, 4, change ? std::optional<QString>(change->text) : std::nullopt);
    // The colour is set only with a change; without one the line is hidden and its old colour does
    // not matter.
    if (change)
        delta->setColour(toneDynamicColor(change->good));
    // Makes the layout read the resized gaps again. The sentence's parent is the headline widget
    // itself, whose layout is the stack that holds them.
    if (QLayout *layout = sentence->parentWidget()->layout())
        layout->invalidate();
}

OverviewHeadline::OverviewHeadline(const QString &title, const QString &caption, const QString &metric,
                                   const std::optional<QString> &sentence, const std::optional<ChangeResult> &delta,
                                   QWidget *beside, QWidget *parent)
    : OverviewHeadline(Input{title, caption, metric, sentence, delta}, beside, parent)
{
}

OverviewHeadline::OverviewHeadline(const Input &input, QWidget *beside, QWidget *parent) : QWidget(parent), m_input(input)
{
    QVBoxLayout *stack = tightStack(this, 0);
    auto *numberRow = new QHBoxLayout;
    numberRow->setSpacing(28);
    m_lines.addHead(stack, numberRow, this);
    if (beside) {
        // The headline becomes the parent of the widget beside the figure and so deletes it with
        // itself. That widget is not part of Input, so setInput leaves it as it is.
        beside->setParent(this);
        beside->setMaximumWidth(420);
        auto *holder = new QVBoxLayout;
        holder->setContentsMargins(0, 0, 0, 4);
        holder->addWidget(beside);
        // With a stretch of 1 against the figure's 0, the holder gets the spare width of the row,
        // while the widget in it stops growing at 420.
        numberRow->addLayout(holder, 1);
        // setAlignment finds only items already in the row, so it has to follow addLayout.
        numberRow->setAlignment(holder, Qt::AlignBottom);
    } else {
        // With nothing beside it the figure has the row to itself: whole on one line wherever it fits,
        // and wrapped rather than past the edge in a narrow window.
        m_lines.figure->setKeepsIdealWidth(false);
        m_lines.figure->setLines(TextLabel::Lines::wrap);
        m_lines.figure->setWholeLineHint(true);
        numberRow->addStretch(1);
    }
    stack->addLayout(numberRow);
    m_lines.addTail(stack, this);
    // The labels were made empty; the first fill goes the same way as each later one from
    // setInput.
    m_lines.show(input.title, input.caption, input.metric, input.sentence, input.delta);
}

void OverviewHeadline::setInput(const Input &input)
{
    if (input == m_input)
        return;
    m_input = input;
    m_lines.show(input.title, input.caption, input.metric, input.sentence, input.delta);
}

GrowthHeadline::GrowthHeadline(const QString &title, const QString &caption, const QString &metric,
                               const std::optional<QString> &unit, const std::optional<QString> &sentence,
                               const std::optional<ChangeResult> &delta, QWidget *parent)
    : GrowthHeadline(Input{title, caption, metric, unit, sentence, delta}, parent)
{
}

GrowthHeadline::GrowthHeadline(const Input &input, QWidget *parent)
    : QWidget(parent), m_input(input)
{
    QVBoxLayout *stack = tightStack(this, 0);
    auto *figureRow = new QHBoxLayout;
    figureRow->setSpacing(10);
    m_lines.addHead(stack, figureRow, this);
    m_unit = new TextLabel(QString(), uiFont(22, QFont::DemiBold), RDColor::ink, this);
    // Sit on the figure's baseline rather than on its descent.
    m_unit->setContentsMargins(0, 0, 0, 0);
    auto *holder = new QVBoxLayout;
    // The bottom margin of 12 lifts the small unit off the bottom edge that it shares with the
    // much taller figure.
    holder->setContentsMargins(0, 0, 0, 12);
    holder->addWidget(m_unit);
    figureRow->addLayout(holder);
    figureRow->setAlignment(holder, Qt::AlignBottom);
    figureRow->addStretch(1);
    stack->addLayout(figureRow);
    m_lines.addTail(stack, this);
    // The unit sits in the figure's row and has no spacer of its own, so there is no gap to
    // resize.
    setOptionalText(m_unit, nullptr, 0, input.unit);
    m_lines.show(input.title, input.caption, input.metric, input.sentence, input.delta);
}

void GrowthHeadline::setInput(const Input &input)
{
    if (input == m_input)
        return;
    m_input = input;
    setOptionalText(m_unit, nullptr, 0, input.unit);
    m_lines.show(input.title, input.caption, input.metric, input.sentence, input.delta);
}

RDSectionTitle::RDSectionTitle(const QString &title, const std::optional<QString> &sentence, QWidget *parent)
    : RDSectionTitle(Input{title, sentence}, parent)
{
}

RDSectionTitle::RDSectionTitle(const Input &input, QWidget *parent) : QWidget(parent), m_input(input)
{
    QVBoxLayout *stack = tightStack(this, 2);
    m_title = new TextLabel(input.title, uiFont(20, QFont::Bold, -0.2), RDColor::ink, this);
    m_title->setHeading(true);
    stack->addWidget(m_title);
    m_sentence = new TextLabel(QString(), uiFont(14), RDColor::secondary, this);
    m_sentence->setLines(TextLabel::Lines::wrap);
    stack->addWidget(m_sentence);
    showSentence();
}

// Reads m_input, so that has to be set first. An empty sentence counts as none here, whereas
// setOptionalText shows its label for any text that is present, even an empty one.
void RDSectionTitle::showSentence()
{
    const bool shown = m_input.sentence && !m_input.sentence->isEmpty();
    m_sentence->setText(shown ? *m_input.sentence : QString());
    showWhile(m_sentence, shown);
}

void RDSectionTitle::setInput(const Input &input)
{
    if (input == m_input)
        return;
    m_input = input;
    m_title->setText(input.title);
    showSentence();
}

RDCardHeader::RDCardHeader(const std::optional<StepIconStyle> &icon, const QString &title,
                           const std::optional<QString> &subtitle, QWidget *trailing, QWidget *parent)
    : RDCardHeader(Input{icon, title, subtitle}, trailing, parent)
{
}

RDCardHeader::RDCardHeader(const Input &input, QWidget *trailing, QWidget *parent)
    : QWidget(parent), m_input(input), m_row(new QHBoxLayout(this))
{
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(10);
    // A header made without an icon gets no icon widget; setInput creates it when an icon first
    // arrives.
    if (input.icon) {
        m_icon = new StepIcon(*input.icon, this);
        m_row->addWidget(m_icon, 0, Qt::AlignVCenter);
    }
    m_title = new TextLabel(input.title, uiFont(14, QFont::DemiBold), RDColor::ink, this);
    m_title->setHeading(true);
    m_subtitle = new TextLabel(QString(), uiFont(12), RDColor::muted, this);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    setOptionalText(m_subtitle, nullptr, 0, input.subtitle);
    // The texts take the spare width and so push the trailing widget to the right edge.
    m_row->addLayout(texts, 1);
    m_row->addSpacing(8);
    setTrailing(trailing);
}

// The header owns its trailing widget: the earlier one is deleted, which also takes it out of the
// row, and the new one is added at the end. Null leaves the header without one.
void RDCardHeader::setTrailing(QWidget *trailing)
{
    delete m_trailing;
    m_trailing = trailing;
    if (trailing) {
        trailing->setParent(this);
        m_row->addWidget(trailing, 0, Qt::AlignVCenter);
    }
}

void RDCardHeader::setInput(const Input &input)
{
    if (input == m_input)
        return;
    m_input = input;
    if (input.icon && !m_icon) {
        m_icon = new StepIcon(*input.icon, this);
        // Position 0 puts a late icon before the texts, where the constructor would have placed
        // it.
        m_row->insertWidget(0, m_icon, 0, Qt::AlignVCenter);
    } else if (input.icon) {
        m_icon->setStyleSpec(*input.icon);
    }
    // An icon that is no longer wanted is hidden and kept, ready to be restyled when the next one
    // comes.
    if (m_icon)
        m_icon->setVisible(input.icon.has_value());
    m_title->setText(input.title);
    setOptionalText(m_subtitle, nullptr, 0, input.subtitle);
}

GrowthLabel::GrowthLabel(const QString &text, bool onInk, QWidget *parent) : QWidget(parent)
{
    QVBoxLayout *stack = tightStack(this, 0);
    // On an ink surface the muted colour loses contrast; the light appearance's muted reads on both.
    const DynamicColor colour = onInk ? dynamicColor(0x9295B5, 0x9295B5) : RDColor::muted;
    stack->addWidget(new TextLabel(text, uiFont(11, QFont::DemiBold), colour, this));
}

// uiFont rounds to whole pixels, so 11.5 gives a 12 pixel font.
TextLabel *makeColumnLabel(const QString &text, QWidget *parent)
{
    return new TextLabel(text, uiFont(11.5, QFont::Medium), RDColor::muted, parent);
}

// The subtitle and the info tooltip belong to the heading, so both are ignored without a title.
// The body comes last and therefore below whatever heading there is, 12 apart from it, with 8
// between its own items.
GrowthCard::GrowthCard(const std::optional<QString> &title, const std::optional<QString> &subtitle,
                       const std::optional<QString> &info, QWidget *parent)
    : Card(16, 16, parent), m_body(new QVBoxLayout)
{
    contentLayout()->setSpacing(12);
    if (title) {
        m_heading = new TextLabel(*title, uiFont(14, QFont::DemiBold), RDColor::ink, this);
        m_heading->setHeading(true);
        m_heading->setLines(TextLabel::Lines::wrap);
        if (info)
            m_heading->setToolTip(plainToolTip(*info));
        contentLayout()->addWidget(m_heading);
        if (subtitle && !subtitle->isEmpty()) {
            auto *sub = new TextLabel(*subtitle, uiFont(12), RDColor::muted, this);
            contentLayout()->addWidget(sub);
        }
    }
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(8);
    contentLayout()->addLayout(m_body);
}

// Changes an existing heading only; a card made without a title stays without one.
void GrowthCard::setTitle(const QString &title)
{
    if (m_heading)
        m_heading->setText(title);
}

} // namespace velmora
