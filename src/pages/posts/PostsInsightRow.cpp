/*
 * Shows a list of insights as a row of cards and keeps the widgets when the insights change.
 * setInput takes each insight through ensureCard, which finds or builds its card, and showExtras,
 * which fills in the tag, bars and button; then it drops what the new list no longer names. The
 * insight's label is the key throughout, in m_cards for the widgets and in m_shown for their
 * pieces, so labels must differ within one input and the two must be kept in step.
 */
#include "pages/posts/PostsInsightRow.h"

#include "design/AdaptiveGridLayout.h"
#include "design/AppIdentity.h"
#include "design/AppViews.h"
#include "design/Bars.h"
#include "design/Buttons.h"
#include "design/DistinctKey.h"
#include "design/Fonts.h"
#include "design/FunnelStep.h"
#include "pages/posts/PostsBlocks.h"
#include "design/InsightCard.h"
#include "design/TextLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace velmora::posts {

namespace {

// What a bar names stays with it: its app, else its leading text. Two bars may name the same thing
// (two posts of one title): the second is told apart by its count.
std::vector<PostsBarRow> insightBars(const std::vector<PostsBar> &bars)
{
    std::vector<PostsBarRow> rows;
    DistinctKeys keys;
    for (const PostsBar &bar : bars) {
        PostsBarRow row;
        // The prefixes keep an app's id from meeting a title that reads the same.
        row.key = keys.take(bar.app ? QStringLiteral("app:") + bar.app->id : QStringLiteral("text:") + bar.leading);
        row.leading = bar.leading;
        row.leadingLines = bar.leadingLines;
        row.app = bar.app;
        row.share = bar.share;
        // The bar's opacity applies to the step colour only; a good bar is plain green.
        row.fill = bar.good ? RDColor::good : funnelStepColor(FunnelStep::posts).withAlpha(bar.opacity);
        row.value = bar.value;
        rows.push_back(std::move(row));
    }
    return rows;
}

// A box in a card's column, `top` points below what is above it; hidden while it holds nothing.
QVBoxLayout *insightBox(QWidget *box, int top, int spacing)
{
    auto *layout = new QVBoxLayout(box);
    // The gap is a margin inside the box, so it goes away with the box when that is hidden.
    layout->setContentsMargins(0, top, 0, 0);
    layout->setSpacing(spacing);
    box->hide();
    return layout;
}

} // namespace

// The pieces of one card that follow its insight.
struct PostsInsightRow::Shown
{
    // Plain pointers: the widgets belong to the card through their Qt parents and go when it does.
    InsightCard *card = nullptr;
    QWidget *tagBox = nullptr;
    KeyedWidgets tag;
    PostsBars *bars = nullptr;
    QWidget *buttonBox = nullptr;
    // Null until the card first gets an insight with a button.
    DoThisButton *button = nullptr;
    PostsInsight insight;
};

PostsInsightRow::PostsInsightRow(const Input &input, Act act, QWidget *parent) : QWidget(parent), m_act(std::move(act))
{
    AdaptiveGridLayout *layout = makeInsightRow();
    setLayout(layout);
    // The placer has to be set before the first input, which already adds cards.
    m_cards.setPlacer(appendPlacer(layout));
    setInput(input);
}

PostsInsightRow::~PostsInsightRow() = default;

QList<InsightCard *> PostsInsightRow::cards() const
{
    QList<InsightCard *> cards;
    for (QWidget *card : m_cards.widgets())
        cards.append(static_cast<InsightCard *>(card));
    return cards;
}

void PostsInsightRow::setInput(const Input &input)
{
    // m_fed lets the first input through even when it equals the initial m_input, as an empty list
    // may.
    if (m_fed && input == m_input)
        return;
    m_input = input;
    m_fed = true;
    QStringList keys;
    for (const PostsInsight &insight : input) {
        Shown &shown = ensureCard(insight);
        shown.card->setInput({insight.kind, insight.label, insight.headline, insight.detail});
        showExtras(shown, insight);
        keys.append(insight.label);
    }
    // Runs once each card has been found or built, with the keys in the order of the input. The
    // loop below then removes the same labels from m_shown.
    m_cards.reconcile(keys);
    for (auto it = m_shown.begin(); it != m_shown.end();) {
        if (keys.contains(it.key()))
            ++it;
        else
            it = m_shown.erase(it);
    }
}

PostsInsightRow::Shown &PostsInsightRow::ensureCard(const PostsInsight &insight)
{
    // Reuse needs both the pieces and the card; if either is missing both are set up again.
    if (const auto it = m_shown.constFind(insight.label); it != m_shown.constEnd() && m_cards.find(insight.label))
        return **it;
    auto shown = std::make_shared<Shown>();
    // The callback fills in the pieces while it builds the card, so they are complete before they
    // are stored below.
    m_cards.ensure(insight.label, [&] {
        auto *card = new InsightCard(insight.kind, insight.label, insight.headline, insight.detail, this);
        QVBoxLayout *column = card->contentLayout();
        shown->card = card;
        shown->tagBox = new QWidget(card);
        shown->tag.setPlacer(boxPlacer(insightBox(shown->tagBox, 2, 0), 0, 0, Qt::AlignLeft));
        column->addWidget(shown->tagBox);
        // 6 points above the bars, 8 below each, on top of the column's spacing; the width for what a bar
        // starts with is the same for every bar of a card.
        const qreal leadingWidth = insight.bars.empty() ? 110 : insight.bars.front().leadingWidth;
        shown->bars = new PostsBars(leadingWidth, 8 + column->spacing(), card);
        shown->bars->layout()->setContentsMargins(0, 6, 0, 8);
        shown->bars->hide();
        column->addWidget(shown->bars);
        // Takes up the spare height, so that the buttons of cards of equal height stand at the
        // bottom.
        column->addStretch(1);
        shown->buttonBox = new QWidget(card);
        insightBox(shown->buttonBox, 12, 0);
        column->addWidget(shown->buttonBox);
        return card;
    });
    m_shown.insert(insight.label, shown);
    return *shown;
}

void PostsInsightRow::showExtras(Shown &shown, const PostsInsight &insight)
{
    // Stored on each update, since a click reads the insight from here and must act on the latest
    // one.
    shown.insight = insight;
    QWidget *card = shown.card;

    QStringList tag;
    if (insight.tagApp) {
        const QString key = insight.tagApp->id;
        // Keyed by the app's id: the tag stays while the app does, and another app gets a new one.
        shown.tag.ensure(key, [&] { return new AppNameTag(appIdentity(*insight.tagApp), 16, shown.tagBox); });
        tag.append(key);
    }
    shown.tag.reconcile(tag);
    shown.tagBox->setVisible(!tag.isEmpty());

    shown.bars->setBars(insightBars(insight.bars));

    // Built at the first need and then kept, so the click is connected only once per card.
    if (insight.button && !shown.button) {
        shown.button = new DoThisButton(*insight.button, shown.buttonBox);
        shown.buttonBox->layout()->addWidget(shown.button);
        shown.buttonBox->layout()->setAlignment(shown.button, Qt::AlignLeft);
        const QString key = insight.label;
        // Captures the label, not the pieces, and looks them up at the click, as the entry may be
        // gone by then. With the card as context, the connection ends when the card is destroyed.
        connect(shown.button, &DoThisButton::clicked, card, [this, key] {
            const auto it = m_shown.constFind(key);
            if (it != m_shown.constEnd() && m_act)
                m_act((*it)->insight);
        });
    }
    if (shown.button && insight.button)
        shown.button->setTitle(*insight.button);
    // An insight without a button hides the box; the button stays for a later one.
    shown.buttonBox->setVisible(insight.button.has_value());
}

} // namespace velmora::posts
