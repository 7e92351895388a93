/*
 * Builds cards that show which posting habits went with more views or downloads, as a fixed
 * picture of the findings passed in: new figures need new widgets. makeRepeatSection() makes a
 * parent widget, has makeRepeatCards() fill it and sets the cards out under a title.
 * makeRepeatCards() tests the findings in turn and calls a builder for those that are present, so
 * the builders read their pattern without testing for it. A builder gives its RepeatCard a verdict
 * and a headline, then adds bars, columns or a grid to the card's body, with bar lengths scaled to
 * a figure of at least 1.
 */
#include "design/Bars.h"
#include "design/Fonts.h"
#include "design/FunnelStep.h"
#include "design/Headers.h"
#include "design/LineText.h"
#include "design/PlainText.h"
#include "design/TextLabel.h"
#include "pages/posts/MarketingWords.h"
#include "pages/posts/PostsBlocks.h"
#include "pages/posts/PostsFolds.h"
#include "pages/posts/PostsRepeatTexts.h"
#include "pages/posts/PostsSections.h"
#include "platform/SystemInfo.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <functional>

namespace velmora::posts {

namespace {

TextLabel *repeatLabel(const QString &text, qreal size, QFont::Weight weight, DynamicColor colour, QWidget *parent)
{
    return new TextLabel(text, uiFont(size, weight), colour, parent);
}

// `share` is a fraction the caller has already worked out against its own scale; it is passed on
// here without clamping.
MiniBarRow *repeatBar(double share, const QString &value, qreal leadingWidth, QWidget *leading, QWidget *parent)
{
    return new MiniBarRow(share, funnelStepColor(FunnelStep::posts), value, RDColor::ink, leadingWidth, leading, parent);
}

// One column of the weekday or time-of-day card: a bar standing in its box, the median and the label,
// all painted by the column.
class RepeatColumn final : public QWidget
{
public:
    // Takes what it needs out of `stat`, so the bucket need not outlive the column. `scale` must
    // be above zero: with a scale of 400, a median of 100 gives a share of 0.25.
    RepeatColumn(const BucketStat &stat, double scale, qreal boxHeight, bool best, const QString &label, QWidget *parent)
        : QWidget(parent)
        , m_share(stat.median ? *stat.median / scale : 0)
        , m_hasMedian(stat.median.has_value())
        , m_box(boxHeight)
        , m_best(best)
        , m_value(stat.median ? compactNumber(*stat.median) : text::dash, uiFont(11, QFont::DemiBold, 0, true), RDColor::ink)
        , m_name(label, uiFont(10), RDColor::muted)
    {
        for (LineText *text : {&m_value, &m_name}) {
            text->setAlignment(Qt::AlignCenter);
            text->setMinScale(0.8);
        }
        // The texts are painted and not child labels, so assistive tools learn them from this
        // name.
        setAccessibleName(m_value.text() + QStringLiteral(", ") + m_name.text());
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }

    QSize sizeHint() const override { return columnSize(m_value.sizeHint(), m_name.sizeHint()); }
    QSize minimumSizeHint() const override { return columnSize(m_value.minimumSizeHint(), m_name.minimumSizeHint()); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A missing median and a tiny one both get a bar 3 points high, so the column still shows
        // something. In a box of 64, a share of 0.25 gives 16 points, while 0.02 would give 1.28
        // and is raised to 3.
        const qreal h = m_hasMedian ? std::max(3.0, m_box * m_share) : 3.0;
        painter.setPen(Qt::NoPen);
        painter.setBrush(funnelStepColor(FunnelStep::posts).color(m_best ? 1.0 : 0.45));
        // Measured up from the box's lower edge, so bars of different heights stand on one base
        // line.
        painter.drawRoundedRect(QRectF(0, m_box - h, width(), h), 4, 4);
        // The texts stand below the box, 3 points apart.
        const int valueTop = textTop();
        const int valueHeight = m_value.sizeHint().height();
        m_value.paint(painter, QRect(0, valueTop, width(), valueHeight));
        m_name.paint(painter, QRect(0, valueTop + valueHeight + 3, width(), m_name.sizeHint().height()));
    }

private:
    // Shared by the painting and the size hints, so the room asked for matches where the texts
    // land: a box of 64 puts the first text at 67.
    int textTop() const { return int(m_box) + 3; }
    // The bar asks for no width of its own and fills whatever the column gets, so the wider text
    // decides the width.
    QSize columnSize(const QSize &value, const QSize &name) const
    {
        return QSize(std::max(value.width(), name.width()), textTop() + value.height() + 3 + name.height());
    }

    double m_share;
    bool m_hasMedian;
    qreal m_box;
    bool m_best;
    LineText m_value;
    LineText m_name;
};

// Draws one column per bucket, all measured against the group's highest median. `labels` needs at
// least N entries; a `best` outside the array leaves every column pale. `help` is called while the
// columns are made and is not kept, so a caller may capture its pattern by reference.
template<std::size_t N>
QWidget *repeatColumns(const std::array<BucketStat, N> &buckets, int best, qreal boxHeight, const QStringList &labels,
                       const std::function<QString(std::size_t)> &help, QWidget *parent)
{
    // Starting at 1 keeps the division valid when no bucket has a median or all medians are 0.
    // Medians of 200, none and 50 give a scale of 200 and shares of 1, 0 and 0.25.
    double scale = 1;
    for (const BucketStat &bucket : buckets) {
        if (bucket.median)
            scale = std::max(scale, *bucket.median);
    }
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    for (std::size_t i = 0; i < N; ++i) {
        auto *column = new RepeatColumn(buckets[i], scale, boxHeight, int(i) == best,
                                        labels.at(qsizetype(i)) + QStringLiteral(" \u00B7 ") + plainIntegerText(buckets[i].n), row);
        column->setToolTip(plainToolTip(help(i)));
        // The alignment holds a column to its hinted height at the row's lower edge, while its
        // width still fills its part of the row.
        layout->addWidget(column, 1, Qt::AlignBottom);
    }
    return row;
}

// Needs at least one row, because the first row sets the scale. With medians of 300 and 150 the
// bars get shares of 1 and 0.5; a later row above the first would get a share over 1, so the order
// of the rows matters.
QWidget *repeatPlatformCard(const PlatformPattern &pattern, QWidget *parent)
{
    auto *card = new RepeatCard(QStringLiteral("Platform"), pattern.clear ? QStringLiteral("Clear") : QStringLiteral("Not clear"), pattern.clear,
                                platformHeadline(pattern), QStringLiteral("Median views a post, per platform"), parent);
    const double scale = std::max(1.0, pattern.rows.front().median);
    // At most four platforms are shown; the rest are dropped without a note.
    for (std::size_t i = 0; i < pattern.rows.size() && i < 4; ++i) {
        const PlatformRow &row = pattern.rows[i];
        auto *leading = repeatLabel(platformLabel(row.platform) + QStringLiteral(" \u00B7 ") + plainIntegerText(row.posts) + QStringLiteral(" ")
                                        + plural(row.posts, QStringLiteral("post"), QStringLiteral("posts")),
                                    11, QFont::Normal, RDColor::secondary, card);
        card->bodyLayout()->addWidget(repeatBar(row.median / scale, compactNumber(row.median) + QStringLiteral(" median"), 118, leading, card));
    }
    return card;
}

// Works with an empty hit list too: the card then has its headline and, if there are any
// platforms, the chips.
QWidget *repeatHitsCard(const HitsPattern &pattern, QWidget *parent)
{
    auto *card = new RepeatCard(QStringLiteral("Hits"), pattern.clear ? QStringLiteral("Clear") : QStringLiteral("Not clear"), pattern.clear,
                                hitsHeadline(pattern), QStringLiteral("A hit has 5x or more the median views of its platform's posts"), parent);
    // The first hit is the measure for the others. Without a hit, or when the first has no views,
    // the scale falls back to 1 so that nothing is divided by zero.
    const double scale = !pattern.hits.empty() && pattern.hits.front().views ? std::max(1.0, postViews(pattern.hits.front())) : 1.0;
    for (std::size_t i = 0; i < pattern.hits.size() && i < 3; ++i) {
        const Post &hit = pattern.hits[i];
        card->bodyLayout()->addWidget(repeatBar(postViews(hit) / scale, compactNumber(postViews(hit)), 118,
                                                repeatLabel(hit.title, 11, QFont::Normal, RDColor::secondary, card), card));
    }
    // The gap is added together with the chips, so a card without them has no empty strip at its
    // end.
    if (!pattern.byPlatform.empty()) {
        std::vector<FlowChip> chips;
        for (std::size_t i = 0; i < pattern.byPlatform.size(); ++i)
            chips.push_back({hitsChipText(pattern, pattern.byPlatform[i]), i == 0, std::nullopt});
        card->bodyLayout()->addSpacing(4);
        card->bodyLayout()->addWidget(new FlowChips(chips, card));
    }
    return card;
}

// The headline names the leading weekday even when the verdict is "No clear day", so
// `pattern.best` must be a valid index in both cases.
QWidget *repeatWeekdayCard(const DayPattern &pattern, QWidget *parent)
{
    auto *card = new RepeatCard(QStringLiteral("Day"), pattern.clear ? QStringLiteral("Clear") : QStringLiteral("No clear day"), pattern.clear,
                                weekdayNames().at(pattern.best) + QStringLiteral(" leads, ") + multipleText(1, pattern.ratio),
                                QStringLiteral("Median views per weekday posted, with the number of posts"), parent);
    // The help text is written from the full weekday name, while the column itself has room for
    // the short one.
    card->bodyLayout()->addWidget(repeatColumns(pattern.days, pattern.best, 64, weekdayShortNames(), [&pattern](std::size_t i) {
        return bucketHelp(weekdayNames().at(qsizetype(i)), pattern.days[i]);
    }, card));
    return card;
}

// Built like the weekday card, but the subtitle also says whose clock is meant, as the slots
// follow this machine's time.
QWidget *repeatTimeOfDayCard(const TimePattern &pattern, QWidget *parent)
{
    auto *card = new RepeatCard(QStringLiteral("Time of day"), pattern.clear ? QStringLiteral("Clear") : QStringLiteral("No clear time"),
                                pattern.clear, timeSlotNames().at(pattern.best) + QStringLiteral(" leads, ") + multipleText(1, pattern.ratio),
                                QStringLiteral("Median views by the time of day a post went up, your ") + machineNoun()
                                    + QStringLiteral("'s time, with the number of posts"), parent);
    card->bodyLayout()->addWidget(repeatColumns(pattern.timeSlots, pattern.best, 56, timeSlotNames(), [&pattern](std::size_t i) {
        return bucketHelp(timeSlotNames().at(qsizetype(i)) + QStringLiteral(" (") + timeSlotHours().at(qsizetype(i)) + QStringLiteral(")"),
                          pattern.timeSlots[i]);
    }, card));
    card->bodyLayout()->addSpacing(8);
    // Tells how much of the data the columns rest on: 12 timed posts among 20 read "12 of 20 posts
    // have a time".
    card->bodyLayout()->addWidget(repeatLabel(plainIntegerText(pattern.timed) + QStringLiteral(" of ") + plainIntegerText(pattern.total)
                                                  + QStringLiteral(" posts have a time"),
                                              11, QFont::Normal, RDColor::muted, card));
    return card;
}

QWidget *repeatBigQuietCard(const BigQuiet &pattern, QWidget *parent)
{
    auto *card = new RepeatCard(QStringLiteral("Views to downloads"), pattern.clear ? QStringLiteral("Clear") : QStringLiteral("No clear link"),
                                pattern.clear, bigQuietHeadline(pattern),
                                QStringLiteral("Downloads a day: the 7 days before each post day, then the 3 days from it"), parent);
    // Made without a parent; the body layout takes it over in addLayout() below, while the cells
    // are made as children of the card.
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    const auto [bigLabel, quietLabel] = bigQuietLabels(pattern);
    addBeforeDuringRow(grid, 0, bigLabel, pattern.big.before, pattern.big.during, card);
    addBeforeDuringRow(grid, 1, quietLabel, pattern.quiet.before, pattern.quiet.during, card);
    // The one column with a stretch, so it takes up the spare width and the columns before it are
    // not pulled apart.
    grid->setColumnStretch(5, 1);
    card->bodyLayout()->addLayout(grid);
    return card;
}

// Fills columns 0 to 4 of one grid row in one of two ways: with entries, a single text of shares;
// without, dashes in the before and during places and a note at the end.
void repeatClimbShareRow(QGridLayout *grid, int row, const QString &title, const std::vector<ClimbEntry> &entries, bool niche, const PostsModel &model,
                   QWidget *parent)
{
    auto *name = repeatLabel(title, 11.5, QFont::Normal, RDColor::secondary, parent);
    name->setKeepsIdealWidth(true);
    grid->addWidget(name, row, 0);
    if (!entries.empty()) {
        auto *shares = repeatLabel(climbSharesText(entries, false), 11.5, QFont::DemiBold, RDColor::ink, parent);
        // The same entries are worded twice: the label has the first reading, the tooltip the one
        // a week on.
        shares->setToolTip(plainToolTip(QStringLiteral("A week on: ") + climbSharesText(entries, true)));
        // Spans columns 1 to 4, the same ones the dashes and the note take in the other case, so
        // both kinds of row line up.
        grid->addWidget(shares, row, 1, 1, 4);
        return;
    }
    grid->addWidget(new PostsRankChip(text::dash, parent), row, 1);
    grid->addWidget(repeatLabel(QString(), 11, QFont::Normal, RDColor::muted, parent), row, 2, Qt::AlignCenter);
    grid->addWidget(new PostsRankChip(text::dash, parent), row, 3);
    // The count of sorted searches covers both groups, so it stands in the niche row and the
    // crowded row's note stays blank.
    auto *note = repeatLabel(niche ? sortedText(model) : QString(), 11, QFont::DemiBold, RDColor::muted, parent);
    note->setKeepsIdealWidth(true);
    note->setToolTip(niche ? QStringLiteral("Searches sorted into niche and crowded so far") : QString());
    grid->addWidget(note, row, 4);
}

// `rows` may be empty, since the card is also made for a model that has patterns but no lifts; the
// two climb rows then stand alone. The verdict is passed with its flag at false whatever it says.
QWidget *repeatKindCard(const PostsModel &model, const std::vector<KindLiftRow> &rows, QWidget *parent)
{
    auto *card = new RepeatCard(QStringLiteral("Kind"), kindVerdict(rows), false, kindHeadline(rows),
                                QStringLiteral("Downloads a day before and during each kind of event, averaged over the events with no bigger event "
                                               "in their window. Niche and crowded: the share of those searches that climbed in the burst."),
                                parent);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    // Runs on through the lifts into the climb rows: three kinds take rows 0 to 2, niche searches
    // row 3 and crowded ones row 4.
    int r = 0;
    for (const KindLiftRow &row : rows)
        addBeforeDuringRow(grid, r++, kindName(row.kind) + QStringLiteral(" \u00B7 ") + plainIntegerText(row.events), row.before, row.during, card);
    repeatClimbShareRow(grid, r++, QStringLiteral("Niche searches"), climbEntries(model, true), true, model, card);
    repeatClimbShareRow(grid, r++, QStringLiteral("Crowded searches"), climbEntries(model, false), false, model, card);
    grid->setColumnStretch(5, 1);
    card->bodyLayout()->addLayout(grid);
    return card;
}

// Needs at least one row, which makeRepeatCards() sees to. All rows get a bar, with no upper limit
// as on the platform and hits cards.
QWidget *repeatTikTokSearchesCard(const PostsModel &model, const std::vector<TikTokSearchRow> &rows, QWidget *parent)
{
    auto *card = new RepeatCard(QStringLiteral("TikTok searches"), tiktokVerdict(model), false, tiktokHeadline(model),
                                QStringLiteral("Views from TikTok search on every post, and the searches people typed to find them"), parent);
    // The first row's views set the full length: 500 and 125 give shares of 1 and 0.25.
    const double scale = std::max(1.0, rows.front().searchViews);
    for (const TikTokSearchRow &row : rows) {
        auto *leading = new QWidget(card);
        auto *line = new QHBoxLayout(leading);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(4);
        // The stretch gives the term the free width and pushes a chip, if there is one, to the
        // right end.
        line->addWidget(repeatLabel(row.term, 11, QFont::Normal, RDColor::secondary, leading), 1);
        if (row.tracked) {
            // A tracked search may have no rank yet, so the chip falls back to the word.
            auto *chip = new TraitChip(row.tracked->rank ? QStringLiteral("#") + plainIntegerText(*row.tracked->rank) : QStringLiteral("tracked"), false,
                                       leading);
            chip->setToolTip(plainToolTip(QStringLiteral("Tracked as \u201C") + row.tracked->term + QStringLiteral("\u201D")));
            line->addWidget(chip);
        }
        auto *bar = repeatBar(row.searchViews / scale, compactNumber(row.searchViews), 132, leading, card);
        // Without a top post the tooltip names the search term in its place.
        bar->setToolTip(plainToolTip(QStringLiteral("Top post: ") + (row.topPost ? row.topPost->title : row.term)));
        card->bodyLayout()->addWidget(bar);
    }
    return card;
}

} // namespace

// The order of the tests is the order of the cards. The cards are children of `parent` but are in
// no layout yet; placing them is left to the caller. The result is empty when nothing was found.
std::vector<QWidget *> makeRepeatCards(const PostsModel &model, const PostsFindings &findings, QWidget *parent)
{
    std::vector<QWidget *> cards;
    if (findings.platform)
        cards.push_back(repeatPlatformCard(*findings.platform, parent));
    if (findings.hits)
        cards.push_back(repeatHitsCard(*findings.hits, parent));
    if (findings.days)
        cards.push_back(repeatWeekdayCard(*findings.days, parent));
    if (findings.times)
        cards.push_back(repeatTimeOfDayCard(*findings.times, parent));
    if (findings.bigQuiet)
        cards.push_back(repeatBigQuietCard(*findings.bigQuiet, parent));
    // Either source is enough: lifts fill the upper rows, patterns alone still give the climb
    // rows.
    if (!findings.kindLifts.empty() || !model.patterns.empty())
        cards.push_back(repeatKindCard(model, findings.kindLifts, parent));
    if (!findings.tiktokSearches.empty())
        cards.push_back(repeatTikTokSearchesCard(model, findings.tiktokSearches, parent));
    return cards;
}

// Returns null when there is no card to show, so the caller must test the result before adding it
// to a layout.
QWidget *makeRepeatSection(const PostsModel &model, const PostsFindings &findings, QWidget *parent)
{
    // Made before it is known whether it is needed, because the cards want their parent at
    // construction; with no cards it is deleted again.
    auto *section = new QWidget(parent);
    const std::vector<QWidget *> cards = makeRepeatCards(model, findings, section);
    if (cards.empty()) {
        delete section;
        return nullptr;
    }
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new RDSectionTitle(QStringLiteral("What to repeat"), std::nullopt, section));
    column->addWidget(new ThreeAcross(cards, 12, section));
    return section;
}

} // namespace velmora::posts
