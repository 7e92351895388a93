/*
 * Shows each finding as an insight card and updates the cards in place when new findings arrive.
 * setInput drops equal input; otherwise showInput fetches a card by the finding's key, with a
 * lambda to create it, passes it the finding and finally gives the ordered keys to reconcile. A
 * card splits its finding in two: the texts go to InsightCard, the bars and words to a DrawnBlock
 * that builds its view through insightExtrasView. Keys have to be distinct within one input, as
 * they alone decide which card a finding gets.
 */
#include "pages/ratings/RatingsInsightRow.h"

#include "design/AdaptiveGridLayout.h"
#include "design/AppIdentity.h"
#include "design/AppViews.h"
#include "design/Bars.h"
#include "design/CapsuleTag.h"
#include "design/DrawnBlock.h"
#include "design/FlowLayout.h"
#include "design/Fonts.h"
#include "design/InsightCard.h"
#include "design/PlainText.h"
#include "design/TextLabel.h"
#include "pages/shared/AppStoreIcon.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace velmora::ratings {

namespace {

// A review word on a capsule: tinted and bold while it is not a tracked search.
class InsightWordChip final : public QWidget
{
public:
    InsightWordChip(const RatingsWordChip &chip, QWidget *parent)
        : QWidget(parent)
        , m_tracked(chip.tracked)
    {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(8, 3, 8, 3);
        auto *text = new TextLabel(chip.word, uiFont(12, chip.tracked ? QFont::Normal : QFont::DemiBold),
                                   chip.tracked ? RDColor::secondary : RDColor::ink, this);
        text->setKeepsIdealWidth(true);
        row->addWidget(text);
        setToolTip(plainToolTip(chip.help));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The half pixel inset centres a one pixel outline just inside the widget's edge, where it
        // is neither clipped nor smeared over two pixel rows.
        paintCapsule(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_tracked ? RDColor::card.color() : ratingsTint().color(),
                     m_tracked ? RDColor::border.color() : ratingsColour().color(0.5));
    }

private:
    bool m_tracked;
};

QWidget *insightBarLeading(const RatingsInsightBar &bar, QWidget *parent)
{
    // byAppInsight sets app and leaves the name empty, while rivalInsight sets name and iconUrl
    // and leaves app unset, so this test tells the two kinds of bar apart.
    if (bar.app)
        return new AppTag(appIdentity(*bar.app), 16, parent);
    auto *leading = new QWidget(parent);
    auto *row = new QHBoxLayout(leading);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    row->addWidget(new AppStoreIcon(appIconUrl(bar.iconUrl), 14, leading));
    row->addWidget(new TextLabel(bar.name, uiFont(11), RDColor::secondary, leading), 1);
    return leading;
}

// What a finding holds under its texts.
struct InsightExtras
{
    // setInsight fills this struct by position, so the order of the fields matters.
    std::vector<RatingsInsightBar> bars;
    qreal leadingWidth = 90;
    std::vector<RatingsWordChip> words;
    friend bool operator==(const InsightExtras &, const InsightExtras &) = default;
};

QWidget *insightExtrasView(const InsightExtras &extras, QWidget *parent)
{
    // Returns a null pointer rather than an empty widget, whose top margin of 6 would still take
    // up space.
    if (extras.bars.empty() && extras.words.empty())
        return nullptr;
    auto *view = new QWidget(parent);
    auto *column = new QVBoxLayout(view);
    // As far below the texts as the card's own spacer and spacing put them.
    column->setContentsMargins(0, 6, 0, 0);
    column->setSpacing(6);
    // The apps' names share a column as wide as the widest beside its icon.
    QStringList names;
    for (const RatingsInsightBar &bar : extras.bars)
        names.append(bar.name);
    // The icon size and row spacing used in insightBarLeading, which have to change together with
    // this sum. For a leadingWidth of 110, leadingNameWidth is passed 91 for the name, and the 19
    // is added back to its result.
    const int iconWidth = 14 + 5;
    const int leadingWidth = leadingNameWidth(names, uiFont(11), int(extras.leadingWidth) - iconWidth, 130) + iconWidth;
    for (const RatingsInsightBar &bar : extras.bars)
        column->addWidget(new MiniBarRow(bar.share, bar.fill, bar.value, RDColor::ink, leadingWidth, insightBarLeading(bar, view), view));
    if (!extras.words.empty()) {
        if (!extras.bars.empty())
            column->addSpacing(6);
        auto *chips = new QWidget(view);
        auto *flow = new FlowLayout(5, chips);
        for (const RatingsWordChip &word : extras.words)
            flow->addWidget(new InsightWordChip(word, chips));
        column->addWidget(chips);
    }
    return view;
}

// One finding: the kit's insight card, with its bars or chips below the texts.
class RatingsInsightCard final : public QWidget
{
public:
    RatingsInsightCard(const RatingsInsight &insight, QWidget *parent)
        : QWidget(parent)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_card = new InsightCard(inputOf(insight), this);
        layout->addWidget(m_card);
        m_extras = new DrawnBlock<InsightExtras>(QString(), insightExtrasView, m_card);
        m_card->contentLayout()->addWidget(m_extras);
        // m_extras was created without an input, so its bars and words first arrive through this
        // call.
        setInsight(insight);
    }

    void setInsight(const RatingsInsight &insight)
    {
        m_card->setInput(inputOf(insight));
        m_extras->setInput(InsightExtras{insight.bars, insight.leadingWidth, insight.words});
    }

private:
    static InsightCard::Input inputOf(const RatingsInsight &insight)
    {
        return InsightCard::Input{insight.kind, insight.label, insight.headline, insight.detail};
    }

    InsightCard *m_card;
    DrawnBlock<InsightExtras> *m_extras;
};

} // namespace

RatingsInsightRow::RatingsInsightRow(const Input &input, QWidget *parent)
    : QWidget(parent)
    , m_input(input)
{
    AdaptiveGridLayout *layout = makeInsightRow();
    setLayout(layout);
    // Findings share the row's width evenly.
    m_cards.setPlacer(appendPlacer(layout));
    // The placer has to be set before this call creates the first cards, because it is what puts
    // them into the layout.
    showInput();
}

void RatingsInsightRow::setInput(const Input &input)
{
    if (input == m_input)
        return;
    m_input = input;
    showInput();
}

void RatingsInsightRow::showInput()
{
    QStringList keys;
    for (const RatingsInsight &insight : m_input) {
        // The cast holds because this lambda is the one source of widgets in m_cards.
        auto *card = static_cast<RatingsInsightCard *>(m_cards.ensure(insight.key, [&] { return new RatingsInsightCard(insight, this); }));
        card->setInsight(insight);
        keys.append(insight.key);
    }
    // Runs after the loop, when each key in the list has been given its card.
    m_cards.reconcile(keys);
}

} // namespace velmora::ratings
