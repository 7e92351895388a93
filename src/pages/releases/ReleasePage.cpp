/*
 * Builds the widgets for one app's releases and updates them in place as new payloads arrive.
 * ReleasesContent keeps the payload and the rival marks, and shows a ReleasePageView when there
 * are events, else an empty state with a ReleasesTimeline. The page view renders a headline, a
 * strip with the picked event's two cards, and a row of insights. A pick is held as an event key
 * and turned back into an index when needed. Widgets are made on first need, fed while they last
 * and retired when their data goes.
 */
#include "pages/releases/ReleasePage.h"

#include "design/AdaptiveGridLayout.h"
#include "design/AppViews.h"
#include "design/BareBoxes.h"
#include "design/Buttons.h"
#include "design/CrossFade.h"
#include "design/DayText.h"
#include "design/DistinctKey.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/InsightCard.h"
#include "design/KeyedColumn.h"
#include "design/MotionCurve.h"
#include "design/PlainText.h"
#include "design/TextFormat.h"
#include "design/TextLabel.h"
#include "pages/releases/ReleaseCards.h"
#include "pages/releases/ReleaseRows.h"
#include "pages/releases/ReleaseTexts.h"
#include "pages/releases/VersionStrip.h"
#include "pages/shared/SmallViews.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <utility>

namespace velmora::releases {

namespace {

// The changes card and the rank moves card: side by side, each at the top of the row, while both get
// at least kPairColumnLeast; in a narrow window the rank moves go under the changes.
class CardPairLayout final : public QBoxLayout
{
public:
    explicit CardPairLayout(QWidget *parent) : QBoxLayout(QBoxLayout::LeftToRight, parent)
    {
        setContentsMargins(0, 0, 0, 0);
        setSpacing(kSpacing);
    }

    // Two columns of 300 and the gap of 12 need 612, so a width of 611 stacks the cards. The
    // direction is set before the base call, which then places the cards by it.
    void setGeometry(const QRect &rect) override
    {
        setDirection(rect.width() >= 2 * kPairColumnLeast + kSpacing ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        QBoxLayout::setGeometry(rect);
    }

    // The least is one card's: however it stands now, a narrower row puts the cards one above the other.
    QSize minimumSize() const override
    {
        // Takes the largest minimum among the cards, not their sum: 280 and 300 wide give 300.
        // With the sum, the row could never get narrow enough to reach the stacked form. Empty
        // items, such as hidden cards, do not count.
        QSize least;
        for (int i = 0; i < count(); ++i) {
            if (const QLayoutItem *item = itemAt(i); !item->isEmpty())
                least = least.expandedTo(item->minimumSize());
        }
        const QMargins margins = contentsMargins();
        return least.grownBy(margins);
    }

private:
    static constexpr int kPairColumnLeast = 300;
    static constexpr int kSpacing = 12;
};

QString capitalisedFirst(QString text)
{
    if (!text.isEmpty())
        text[0] = text.at(0).toUpper();
    return text;
}

// The move must come from this same payload, since its event is looked up by index.
InsightCard::Input moveInsight(const ReleasesPayload &data, const ReleaseLinkedMove &move, bool good)
{
    const ChangeEvent &event = data.events.at(move.eventIndex);
    const QString detail = move.keyword.term + QStringLiteral(": ") + moveRankText(move.keyword)
        + QStringLiteral(" after ") + eventLabel(event) + QStringLiteral(", ") + dayText(event.date);
    return {good ? InsightKind::good : InsightKind::bad,
            good ? QStringLiteral("Best change") : QStringLiteral("Worst change"),
            capitalisedFirst(linkedWordPhrase(move.keyword, move.link)), detail};
}

} // namespace

// Makes only the empty column; the headline, strip, cards and insights come with setData.
ReleasePageView::ReleasePageView(const TrackedApp &app, OpenSection open, const QString &serviceName, QWidget *parent)
    : QWidget(parent), m_app(app), m_open(std::move(open)), m_serviceName(serviceName), m_layout(bareColumn(this, 20))
{
}

// m_fed marks the first call. Without it, a first payload equal to the default m_data would be
// taken for old data and never rendered.
void ReleasePageView::setData(const ReleasesPayload &data)
{
    if (m_fed && data == m_data)
        return;
    m_fed = true;
    m_data = data;
    render();
}

// The strip calls this with the index of the chosen cell; an index past the events is ignored. The
// old position has to be compared before m_picked changes, because pickedIndex follows m_picked.
void ReleasePageView::pick(std::size_t index)
{
    if (index >= m_data.events.size())
        return;
    // A pick of the card already shown still holds that event, so a newer release does not move it.
    const bool moved = pickedIndex() != index;
    m_picked = eventKeys(m_data).at(qsizetype(index));
    if (!moved)
        return;
    if (m_strip)
        m_strip->setSelected(pickedIndex());
    showPickedCards();
}

void ReleasePageView::render()
{
    showHeadline();
    if (m_data.events.empty()) {
        // The strip, the host and both cards live inside the pair, so their pointers are cleared
        // together with it. Resetting the key as well makes the next payload with events start
        // from new cards.
        retireWidget(m_pair);
        m_pair = nullptr;
        m_strip = nullptr;
        m_cardsHost = nullptr;
        m_changes = nullptr;
        m_moves = nullptr;
        m_cardsKey.reset();
    } else if (m_pair) {
        m_strip->setData(m_data, pickedIndex());
        showPickedCards();
    } else {
        m_pair = new QWidget(this);
        auto *column = bareColumn(m_pair, 14);
        m_strip = new VersionStrip(m_data, pickedIndex(), [this](std::size_t index) { pick(index); }, m_pair);
        column->addWidget(m_strip);
        m_cardsHost = new QWidget(m_pair);
        // Given the host as parent, the layout installs itself there; showPickedCards gets it back
        // through layout().
        new CardPairLayout(m_cardsHost);
        column->addWidget(m_cardsHost);
        // The headline, made just before in showHeadline, sits at 0, so the pair goes to 1.
        // Inserting instead of appending keeps it above an insight row left from earlier data.
        m_layout->insertWidget(m_headline ? 1 : 0, m_pair);
        showPickedCards();
    }
    showInsights();
}

// Shows the latest release whichever event is picked, so a pick does not need to call it. The
// headline widget is made once and fed afterwards, until a payload without events retires it.
void ReleasePageView::showHeadline()
{
    const auto latest = latestReleaseIndex(m_data);
    if (!latest) {
        retireWidget(std::exchange(m_headline, nullptr));
        return;
    }
    const LatestHeadline headline = latestReleaseHeadline(m_data.events[*latest]);
    std::optional<ChangeResult> delta;
    if (headline.delta)
        delta = ChangeResult{*headline.delta, headline.deltaGood};
    const OverviewHeadline::Input input{QStringLiteral("Latest release"), headline.caption, headline.metric,
                                        headline.sentence, delta};
    if (m_headline) {
        m_headline->setInput(input);
        return;
    }
    m_headline = new OverviewHeadline(input, nullptr, this);
    m_layout->insertWidget(0, m_headline);
}

// Up to three cards, in the order best, worst, next. A rival's app gets no advice card. The row is
// made only when there is a first card to show, and after that it is hidden while empty, not
// removed.
void ReleasePageView::showInsights()
{
    const auto latest = latestReleaseIndex(m_data);
    const auto best = bestLinkedMove(m_data);
    const auto worst = worstLinkedMove(m_data);
    const bool advise = latest && !m_data.isCompetitor;
    if (!m_insights) {
        if (!best && !worst && !advise)
            return;
        m_insights = new QWidget(this);
        AdaptiveGridLayout *row = makeInsightRow();
        m_insights->setLayout(row);
        m_insightCards.setPlacer(appendPlacer(row));
        m_layout->addWidget(m_insights);
    }
    QStringList keys;
    // ensure calls the maker only for a key that has no card yet, and setInput then brings a kept
    // card up to date. The collected keys tell reconcile which cards belong to this pass.
    const auto feed = [&](const QString &key, const InsightCard::Input &input) {
        InsightCard *card = m_insightCards.ensure(key, [&] { return new InsightCard(input, m_insights); });
        card->setInput(input);
        keys << key;
        return card;
    };
    if (best)
        feed(QStringLiteral("best"), moveInsight(m_data, *best, true));
    if (worst)
        feed(QStringLiteral("worst"), moveInsight(m_data, *worst, false));
    if (advise) {
        const ReleaseAdvice advice = releaseAdvice(m_data.events[*latest]);
        InsightCard *card = feed(QStringLiteral("next"),
                                 {InsightKind::doThis, QStringLiteral("Do this next"),
                                  releaseAdviceHeadline(std::nullopt, advice), releaseAdviceDetail(advice)});
        // adviceButtonTitle tests the same kind, so the two must change together, or the button's
        // title and the section it opens would part ways.
        m_adviceTarget =
            advice.kind == ReleaseAdvice::Kind::settle ? AppSection::rankings : AppSection::recommendations;
        showAdviceButton(card, adviceButtonTitle(advice));
    }
    m_insightCards.reconcile(keys);
    m_insights->setVisible(!keys.isEmpty());
}

void ReleasePageView::showAdviceButton(InsightCard *card, const QString &title)
{
    // A new title goes to the button on screen, which keeps its focus.
    if (auto *shown = card->findChild<DoThisButton *>(QString(), Qt::FindDirectChildrenOnly)) {
        shown->setTitle(title);
        return;
    }
    // The spacing is added only along with the button, so repeated feeds do not pile up gaps in
    // the card.
    card->contentLayout()->addSpacing(6);
    auto *button = new DoThisButton(title, card);
    // The target is read at the click, so a newer advice on the same card opens its own section.
    connect(button, &DoThisButton::clicked, this, [this] {
        if (m_open)
            m_open(m_adviceTarget);
    });
    card->contentLayout()->addWidget(button, 0, Qt::AlignLeft);
}

void ReleasePageView::showPickedCards()
{
    const auto picked = pickedIndex();
    if (!m_cardsHost || !picked)
        return;
    const QString key = eventKeys(m_data).at(qsizetype(*picked));
    // The pair is the picked event's: new data on the same event feeds its cards, so a selection, the
    // focus and the opened rank moves stay; another event gets a new pair, collapsed, which fades in
    // over the old one.
    if (m_cardsKey == key && m_changes && m_moves) {
        m_changes->setInput(ChangesCardInput::of(m_data, *picked));
        m_moves->setInput(m_data.events[*picked].impact);
        return;
    }
    // The shot has to be taken while the old cards are still in the host; the fade at the end
    // starts from it.
    const CrossFadeShot before = crossFadeCapture(m_cardsHost);
    auto *cards = static_cast<QBoxLayout *>(m_cardsHost->layout());
    m_cardsKey = key;
    retireWidget(m_changes);
    m_changes = new ChangesCard(m_data, *picked, m_app, m_serviceName, m_cardsHost);
    // The changes card goes in at 0 and the rank moves card at the end, so the changes stay first
    // in either direction. Equal stretch gives both the same share of a wide row.
    cards->insertWidget(0, m_changes, 1, Qt::AlignTop);
    retireWidget(m_moves);
    m_moves = new RankMovesCard(m_data.events[*picked], m_cardsHost);
    cards->addWidget(m_moves, 1, Qt::AlignTop);
    crossFadeFrom(m_cardsHost, before, easeInOutMotion(kReleasePickMs));
}

// Joins the parts with a middle dot, and the baseline part is left out when there is none. Only a
// count of exactly 1 reads "change".
QString ReleasesTimeline::headerText(const ReleasesPayload &data)
{
    const auto count = static_cast<std::int64_t>(data.events.size());
    QStringList parts;
    parts << plainIntegerText(count) + (count == 1 ? QStringLiteral(" change") : QStringLiteral(" changes"));
    parts << groupedIntegerText(data.keywordCount) + QStringLiteral(" keywords");
    if (data.baseline)
        parts << QStringLiteral("since ") + dayText(data.baseline->date, DayYear::shown);
    return parts.join(QStringLiteral(" \u00B7 "));
}

// Keeps only marks dated strictly after the newest event, or after the baseline when there are no
// events; an update on that same day is left out. Without either, the bound is empty and each mark
// with a date passes. Dates are compared as text.
std::vector<ReleaseRivalMark> ReleasesTimeline::listedRivals(const ReleasesPayload &data,
                                                            const std::vector<ReleaseRivalMark> &rivals)
{
    const QString top = !data.events.empty() ? data.events.front().date
        : data.baseline                      ? data.baseline->date
                                             : QString();
    std::vector<ReleaseRivalMark> listed;
    for (const ReleaseRivalMark &mark : rivals) {
        if (mark.date > top)
            listed.push_back(mark);
    }
    return listed;
}

// Gathers just what the timeline shows, so a payload that differs elsewhere gives an equal input
// and setInput returns early.
ReleasesTimeline::Input ReleasesTimeline::Input::of(const ReleasesPayload &data,
                                                    const std::vector<ReleaseRivalMark> &rivals)
{
    return {headerText(data), listedRivals(data, rivals), data.baseline, data.isCompetitor};
}

ReleasesTimeline::ReleasesTimeline(const QString &serviceName, QWidget *parent)
    : QWidget(parent), m_serviceName(serviceName)
{
    auto *column = bareColumn(this, 14);
    m_header = new TextLabel(QString(), uiFont(12.5), RDColor::muted, this);
    m_header->setObjectName(QStringLiteral("timelineHeader"));
    m_header->setToolTip(QStringLiteral(
        "Each release and each title, subtitle and keywords change. Ranks, downloads and conversion in the 7 days "
        "before are compared with days 3 to 16 after, since Apple takes a day or two to re-index. Keywords that "
        "contain a word you added or removed come first."));
    column->addWidget(m_header);
    m_list = new QVBoxLayout;
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(0);
    column->addLayout(m_list);
    m_rivals.setPlacer(boxPlacer(m_list));
}

// The first call goes through even when the input equals the default one, or the header would stay
// blank for it.
void ReleasesTimeline::setInput(const Input &input)
{
    if (m_fed && input == m_input)
        return;
    m_fed = true;
    m_input = input;
    m_header->setText(input.header);
    // A rival's row shows nothing but its mark, so the mark is its key; a mark listed twice keeps a
    // row for each.
    DistinctKeys keys;
    for (const ReleaseRivalMark &mark : input.rivals) {
        // All four fields of the mark go into the key, so a mark that changes in one of them gets
        // a new row, and an existing row is never fed.
        const QString key = keys.take(mark.name + u'\n' + mark.version + u'\n' + mark.date + u'\n' + mark.iconUrl.value_or(QString()));
        m_rivals.ensure(key, [&] {
            auto *row = new RivalRow(mark, this);
            row->setContentsMargins(88, 0, 0, 0);
            return row;
        });
    }
    m_rivals.reconcile(keys.list());
    if (!input.baseline) {
        retireWidget(std::exchange(m_baseline, nullptr));
        return;
    }
    if (!m_baseline) {
        m_baseline = new BaselineRow(*input.baseline, input.isCompetitor, m_serviceName, this);
        m_list->addWidget(m_baseline);
    }
    // Runs for a new row as well as a kept one, so a changed baseline reaches the row without
    // rebuilding it.
    m_baseline->setInput({*input.baseline, input.isCompetitor, m_serviceName});
}

ReleasesContent::ReleasesContent(const TrackedApp &app, OpenSection open, const QString &serviceName, QWidget *parent)
    : QWidget(parent), m_app(app), m_open(std::move(open)), m_serviceName(serviceName), m_layout(bareColumn(this, 20))
{
    m_blocks.setPlacer(boxPlacer(m_layout));
}

// The cast holds because render puts only a ReleasePageView under this key. timeline() rests on
// the same rule, so a key must not be reused for another widget type.
ReleasePageView *ReleasesContent::page() const
{
    return static_cast<ReleasePageView *>(m_blocks.find(QStringLiteral("page")));
}

ReleasesTimeline *ReleasesContent::timeline() const
{
    return static_cast<ReleasesTimeline *>(m_blocks.find(QStringLiteral("timeline")));
}

QWidget *ReleasesContent::emptyState() const
{
    return m_blocks.find(QStringLiteral("empty"));
}

// m_data is empty until the first payload, so even a default payload differs from it and gets
// rendered; no separate flag is needed here.
void ReleasesContent::setData(const ReleasesPayload &data)
{
    if (m_data == data)
        return;
    m_data = data;
    render();
}

// The marks are stored even when no timeline is on screen, because render reads them again if a
// later payload without events brings the timeline up.
void ReleasesContent::setRivals(std::vector<ReleaseRivalMark> rivals)
{
    if (rivals == m_rivals)
        return;
    m_rivals = std::move(rivals);
    // The page proper reads no marks; only the timeline shows them.
    if (timeline())
        render();
}

void ReleasesContent::render()
{
    if (!m_data)
        return;
    if (!m_data->events.empty()) {
        static_cast<ReleasePageView *>(m_blocks.ensure(QStringLiteral("page"), [this] {
            return new ReleasePageView(m_app, m_open, m_serviceName, this);
        }))->setData(*m_data);
        // Naming only the page here drops the empty state and the timeline when the first events
        // arrive; the call at the end does the reverse when a payload has none.
        m_blocks.reconcile({QStringLiteral("page")});
        return;
    }
    m_blocks.ensure(QStringLiteral("empty"), [this] {
        return new EmptyState(QStringLiteral("No releases yet"),
                              QStringLiteral("The next update shows up here the day after it goes live."),
                              QStringLiteral("shippingbox"), std::nullopt, this);
    });
    static_cast<ReleasesTimeline *>(m_blocks.ensure(QStringLiteral("timeline"), [this] {
        return new ReleasesTimeline(m_serviceName, this);
    }))->setInput(ReleasesTimeline::Input::of(*m_data, m_rivals));
    // The list gives the order as well as the contents: the empty state first, the timeline under
    // it.
    m_blocks.reconcile({QStringLiteral("empty"), QStringLiteral("timeline")});
}

} // namespace velmora::releases
