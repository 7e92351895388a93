/*
 * Keeps a section of cards on repeatable posting habits up to date in place, so that widgets
 * survive a change of figures. The constructor and setInput() both end in showInput(), which goes
 * through the findings, gets a card for each one present through repeatFeed() and hands the
 * ordered keys to the keyed store, whose placer fills the grid. Cards are built without figures
 * and take them through setPattern() or setRows(), which must therefore cope with being called
 * again and again. Inside the cards, bars, columns and grid rows are likewise reused and refilled.
 */
#include "pages/posts/PostsRepeatSection.h"

#include "design/Bars.h"
#include "design/Fonts.h"
#include "design/FunnelStep.h"
#include "design/Headers.h"
#include "design/KeyedColumn.h"
#include "design/LineText.h"
#include "design/PlainText.h"
#include "design/TextLabel.h"
#include "pages/posts/MarketingWords.h"
#include "pages/posts/PostsBlocks.h"
#include "pages/posts/PostsFolds.h"
#include "pages/posts/PostsRepeatTexts.h"
#include "platform/SystemInfo.h"

#include <QGridLayout>
#include <QHash>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <memory>

namespace velmora::posts {

namespace {

// The text may be empty at first; several cards make their labels this way and fill them when the
// figures arrive.
TextLabel *repeatLabel(const QString &text, qreal size, QFont::Weight weight, DynamicColor colour, QWidget *parent)
{
    return new TextLabel(text, uiFont(size, weight), colour, parent);
}

// A repeat card's bar in the section's colour.
PostsBarRow repeatBar(const QString &key, const QString &leading, double share, const QString &value, const QString &help = {})
{
    // `key` says which thing the bar stands for and `leading` what is written beside it; they are
    // separate so that the wording can change while the key stays.
    PostsBarRow bar;
    bar.key = key;
    bar.leading = leading;
    bar.share = share;
    bar.fill = funnelStepColor(FunnelStep::posts);
    bar.value = value;
    bar.help = help;
    return bar;
}

// One column of the weekday or time-of-day card: a bar standing in its box, the median and the label,
// all painted by the column.
class RepeatColumn final : public QWidget
{
public:
    // Starts without figures: until setStat() is called it has an empty name and a bar of the
    // smallest height.
    RepeatColumn(qreal boxHeight, QWidget *parent)
        : QWidget(parent)
        , m_box(boxHeight)
        , m_value(QString(), uiFont(11, QFont::DemiBold, 0, true), RDColor::ink)
        , m_name(QString(), uiFont(10), RDColor::muted)
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }

    // Replaces everything the column shows, so no figure from an earlier bucket is left over.
    // `scale` must be above zero and should be the highest median of the group, which keeps the
    // share at 1 or below.
    void setStat(const BucketStat &stat, double scale, bool best, const QString &label)
    {
        m_share = stat.median ? *stat.median / scale : 0;
        m_hasMedian = stat.median.has_value();
        m_best = best;
        // The texts are made anew and not altered, which also drops their alignment and smallest
        // scale; the loop below has to set both each time.
        m_value = LineText(stat.median ? compactNumber(*stat.median) : text::dash, uiFont(11, QFont::DemiBold, 0, true), RDColor::ink);
        m_name = LineText(label, uiFont(10), RDColor::muted);
        for (LineText *text : {&m_value, &m_name}) {
            text->setAlignment(Qt::AlignCenter);
            text->setMinScale(0.8);
        }
        // Must follow the new texts, as the name is read back from them.
        setAccessibleName(m_value.text() + QStringLiteral(", ") + m_name.text());
        // The size hints come from the texts, so the layout has to ask again; update() alone would
        // repaint in the old size.
        updateGeometry();
        update();
    }

    QSize sizeHint() const override { return columnSize(m_value.sizeHint(), m_name.sizeHint()); }
    QSize minimumSizeHint() const override { return columnSize(m_value.minimumSizeHint(), m_name.minimumSizeHint()); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The smallest bar is 3 points, for a missing median as for a tiny one. In a box of 56, a
        // share of 0.5 gives 28 points and a share of 0.01 would give 0.56, raised to 3.
        const qreal h = m_hasMedian ? std::max(3.0, m_box * m_share) : 3.0;
        painter.setPen(Qt::NoPen);
        painter.setBrush(funnelStepColor(FunnelStep::posts).color(m_best ? 1.0 : 0.45));
        // The bar grows upwards from the box's lower edge, so neighbouring columns share a base
        // line.
        painter.drawRoundedRect(QRectF(0, m_box - h, width(), h), 4, 4);
        // The texts stand below the box, 3 points apart.
        const int valueTop = textTop();
        const int valueHeight = m_value.sizeHint().height();
        m_value.paint(painter, QRect(0, valueTop, width(), valueHeight));
        m_name.paint(painter, QRect(0, valueTop + valueHeight + 3, width(), m_name.sizeHint().height()));
    }

private:
    // The painting and the size hints both start from here. If one of them used another offset,
    // the name could be cut off at the bottom.
    int textTop() const { return int(m_box) + 3; }
    // Adds up the same steps as paintEvent(): with a box of 56 and texts 13 and 12 high, 59 + 13 +
    // 3 + 12 makes 87.
    QSize columnSize(const QSize &value, const QSize &name) const
    {
        return QSize(std::max(value.width(), name.width()), textTop() + value.height() + 3 + name.height());
    }

    double m_share = 0;
    // Kept apart from the share, which is 0 both for a missing median and for a median of 0.
    bool m_hasMedian = false;
    qreal m_box;
    bool m_best = false;
    LineText m_value;
    LineText m_name;
};

// The columns of one pattern's buckets side by side, the best one in full colour.
class RepeatColumns final : public QWidget
{
public:
    // The number of columns is fixed here; setBuckets() refills them and adds none.
    RepeatColumns(std::size_t count, qreal boxHeight, QWidget *parent) : QWidget(parent)
    {
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(6);
        for (std::size_t i = 0; i < count; ++i) {
            m_columns.push_back(new RepeatColumn(boxHeight, this));
            layout->addWidget(m_columns.back(), 1, Qt::AlignBottom);
        }
    }

    // Feeds the columns from one pattern. `labels` must reach as far as the columns filled. `help`
    // is called at once and not stored, so the callers' lambdas may hold their pattern by
    // reference.
    template<std::size_t N>
    void setBuckets(const std::array<BucketStat, N> &buckets, int best, const QStringList &labels, const std::function<QString(std::size_t)> &help)
    {
        // Begins at 1 so that buckets without medians, or with medians of 0 only, still give a
        // valid divisor. Medians of 80, 20 and none make shares of 1, 0.25 and 0.
        double scale = 1;
        for (const BucketStat &bucket : buckets) {
            if (bucket.median)
                scale = std::max(scale, *bucket.median);
        }
        // The array's size and the column count are set in different places, so the loop stops at
        // the smaller of the two.
        for (std::size_t i = 0; i < N && i < m_columns.size(); ++i) {
            m_columns[i]->setStat(buckets[i], scale, int(i) == best,
                                  labels.at(qsizetype(i)) + QStringLiteral(" \u00B7 ") + plainIntegerText(buckets[i].n));
            m_columns[i]->setToolTip(plainToolTip(help(i)));
        }
    }

private:
    // Plain pointers to child widgets: Qt deletes the columns together with this widget.
    std::vector<RepeatColumn *> m_columns;
};

// Like the other cards here it is made with blank texts, so it has to be fed once before it says
// anything.
class RepeatPlatformCard final : public RepeatCard
{
public:
    explicit RepeatPlatformCard(QWidget *parent)
        : RepeatCard(QStringLiteral("Platform"), QString(), false, QString(), QString(), parent), m_bars(new PostsBars(118, 10, this))
    {
        bodyLayout()->addWidget(m_bars);
    }

    // Needs at least one row. The first row's median is the full length, so the order of the rows
    // matters: medians of 400 and 100 give shares of 1 and 0.25.
    void setPattern(const PlatformPattern &pattern)
    {
        setTexts(pattern.clear ? QStringLiteral("Clear") : QStringLiteral("Not clear"), pattern.clear, platformHeadline(pattern),
                 QStringLiteral("Median views a post, per platform"));
        const double scale = std::max(1.0, pattern.rows.front().median);
        std::vector<PostsBarRow> bars;
        for (std::size_t i = 0; i < pattern.rows.size() && i < 4; ++i) {
            const PlatformRow &row = pattern.rows[i];
            // The raw platform value is the key, while the text beside the bar also has the post
            // count and so changes from one input to the next.
            bars.push_back(repeatBar(row.platform,
                                     platformLabel(row.platform) + QStringLiteral(" \u00B7 ") + plainIntegerText(row.posts) + QStringLiteral(" ")
                                         + plural(row.posts, QStringLiteral("post"), QStringLiteral("posts")),
                                     row.median / scale, compactNumber(row.median) + QStringLiteral(" median")));
        }
        // Handed over as a whole list, so a platform that is gone, or has dropped below the fourth
        // place, is simply not in it.
        m_bars->setBars(bars);
    }

private:
    PostsBars *m_bars;
};

class RepeatHitsCard final : public RepeatCard
{
public:
    explicit RepeatHitsCard(QWidget *parent)
        : RepeatCard(QStringLiteral("Hits"), QString(), false, QString(), QString(), parent)
        , m_bars(new PostsBars(118, 10, this))
        , m_chipsBox(new QWidget(this))
        , m_chips(new FlowChips({}, m_chipsBox))
    {
        bodyLayout()->addWidget(m_bars);
        // The space above the chips is a margin inside their box and not spacing in the card's
        // body, so it goes away when the box is hidden.
        auto *chips = new QVBoxLayout(m_chipsBox);
        chips->setContentsMargins(0, 4, 0, 0);
        chips->addWidget(m_chips);
        bodyLayout()->addWidget(m_chipsBox);
    }

    void setPattern(const HitsPattern &pattern)
    {
        setTexts(pattern.clear ? QStringLiteral("Clear") : QStringLiteral("Not clear"), pattern.clear, hitsHeadline(pattern),
                 QStringLiteral("A hit has 5x or more the median views of its platform's posts"));
        // Falls back to 1 when there is no hit or the first one has no views. Otherwise the first
        // hit sets the full length for up to three bars.
        const double scale = !pattern.hits.empty() && pattern.hits.front().views ? std::max(1.0, postViews(pattern.hits.front())) : 1.0;
        std::vector<PostsBarRow> bars;
        for (std::size_t i = 0; i < pattern.hits.size() && i < 3; ++i) {
            const Post &hit = pattern.hits[i];
            // Keyed by the post's id and not its title, as two posts may have the same title.
            bars.push_back(repeatBar(hit.id, hit.title, postViews(hit) / scale, compactNumber(postViews(hit))));
        }
        m_bars->setBars(bars);
        std::vector<FlowChip> chips;
        for (std::size_t i = 0; i < pattern.byPlatform.size(); ++i)
            chips.push_back({hitsChipText(pattern, pattern.byPlatform[i]), i == 0, std::nullopt});
        // Set even when empty, so chips from an earlier pattern do not stay behind in the hidden
        // box.
        m_chips->setChips(chips);
        m_chipsBox->setVisible(!chips.empty());
    }

private:
    PostsBars *m_bars;
    // Declared before m_chips, which is created inside it: members are initialised in the order of
    // their declaration.
    QWidget *m_chipsBox;
    FlowChips *m_chips;
};

class RepeatWeekdayCard final : public RepeatCard
{
public:
    // Seven columns, one for each weekday; setBuckets() fills no more than are made here.
    explicit RepeatWeekdayCard(QWidget *parent)
        : RepeatCard(QStringLiteral("Day"), QString(), false, QString(), QString(), parent), m_columns(new RepeatColumns(7, 64, this))
    {
        bodyLayout()->addWidget(m_columns);
    }

    // The leading weekday is named whether or not the pattern is clear, so `pattern.best` has to
    // be a valid index even for "No clear day".
    void setPattern(const DayPattern &pattern)
    {
        setTexts(pattern.clear ? QStringLiteral("Clear") : QStringLiteral("No clear day"), pattern.clear,
                 weekdayNames().at(pattern.best) + QStringLiteral(" leads, ") + multipleText(1, pattern.ratio),
                 QStringLiteral("Median views per weekday posted, with the number of posts"));
        m_columns->setBuckets(pattern.days, pattern.best, weekdayShortNames(),
                              [&pattern](std::size_t i) { return bucketHelp(weekdayNames().at(qsizetype(i)), pattern.days[i]); });
    }

private:
    RepeatColumns *m_columns;
};

class RepeatTimeOfDayCard final : public RepeatCard
{
public:
    // Five columns for the time slots. The label below them is made empty, since its counts are
    // part of the pattern.
    explicit RepeatTimeOfDayCard(QWidget *parent)
        : RepeatCard(QStringLiteral("Time of day"), QString(), false, QString(), QString(), parent)
        , m_columns(new RepeatColumns(5, 56, this))
        , m_timed(repeatLabel(QString(), 11, QFont::Normal, RDColor::muted, this))
    {
        bodyLayout()->addWidget(m_columns);
        bodyLayout()->addSpacing(8);
        bodyLayout()->addWidget(m_timed);
    }

    // Refreshes three places that must agree: the card's texts, the columns, and the line that
    // says how many posts the columns are based on.
    void setPattern(const TimePattern &pattern)
    {
        setTexts(pattern.clear ? QStringLiteral("Clear") : QStringLiteral("No clear time"), pattern.clear,
                 timeSlotNames().at(pattern.best) + QStringLiteral(" leads, ") + multipleText(1, pattern.ratio),
                 QStringLiteral("Median views by the time of day a post went up, your ") + machineNoun()
                     + QStringLiteral("'s time, with the number of posts"));
        m_columns->setBuckets(pattern.timeSlots, pattern.best, timeSlotNames(), [&pattern](std::size_t i) {
            return bucketHelp(timeSlotNames().at(qsizetype(i)) + QStringLiteral(" (") + timeSlotHours().at(qsizetype(i)) + QStringLiteral(")"),
                              pattern.timeSlots[i]);
        });
        // Posts without a time are counted in the total only: 15 timed posts among 40 read "15 of
        // 40 posts have a time".
        m_timed->setText(plainIntegerText(pattern.timed) + QStringLiteral(" of ") + plainIntegerText(pattern.total)
                         + QStringLiteral(" posts have a time"));
    }

private:
    RepeatColumns *m_columns;
    TextLabel *m_timed;
};

// A grid of before and during rows in a card's body.
QGridLayout *repeatGrid(RepeatCard *card)
{
    // The grid belongs to the body layout once it is added, so the cards keep just a plain pointer
    // for placing rows.
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    // Column 5 alone stretches and takes the spare width, which keeps the cells in the columns
    // before it close together.
    grid->setColumnStretch(5, 1);
    card->bodyLayout()->addLayout(grid);
    return grid;
}

class RepeatBigQuietCard final : public RepeatCard
{
public:
    // The two rows are made once in fixed places, big in row 0 and quiet in row 1, and later input
    // changes their figures only.
    explicit RepeatBigQuietCard(QWidget *parent)
        : RepeatCard(QStringLiteral("Views to downloads"), QString(), false, QString(), QString(), parent)
        , m_grid(repeatGrid(this))
        , m_big(m_grid, 0, this)
        , m_quiet(m_grid, 1, this)
    {
    }

    void setPattern(const BigQuiet &pattern)
    {
        setTexts(pattern.clear ? QStringLiteral("Clear") : QStringLiteral("No clear link"), pattern.clear, bigQuietHeadline(pattern),
                 QStringLiteral("Downloads a day: the 7 days before each post day, then the 3 days from it"));
        // The labels depend on the pattern, so they are fetched again for each input along with
        // the figures.
        const auto [bigLabel, quietLabel] = bigQuietLabels(pattern);
        m_big.setFigures(bigLabel, pattern.big.before, pattern.big.during);
        m_quiet.setFigures(quietLabel, pattern.quiet.before, pattern.quiet.during);
    }

private:
    // Declared ahead of the two rows because their constructors take it.
    QGridLayout *m_grid;
    BeforeDuringRow m_big;
    BeforeDuringRow m_quiet;
};

// The niche or crowded searches' row of the kind card: the climbed shares across the grid, or dashes
// with how many searches are sorted so far.
class RepeatClimbShareRow final
{
public:
    // Makes the cells for both states at once and leaves them outside the grid: moveTo() has to
    // place them and setEntries() has to choose which ones show. The cells are children of
    // `parent`; this object only points to them.
    RepeatClimbShareRow(const QString &title, bool niche, QWidget *parent)
        : m_niche(niche)
        , m_name(repeatLabel(title, 11.5, QFont::Normal, RDColor::secondary, parent))
        , m_shares(repeatLabel(QString(), 11.5, QFont::DemiBold, RDColor::ink, parent))
        , m_before(new PostsRankChip(text::dash, parent))
        , m_gap(repeatLabel(QString(), 11, QFont::Normal, RDColor::muted, parent))
        , m_during(new PostsRankChip(text::dash, parent))
        , m_note(repeatLabel(QString(), 11, QFont::DemiBold, RDColor::muted, parent))
    {
        m_shares->setObjectName(QStringLiteral("climbShares"));
        m_name->setKeepsIdealWidth(true);
        m_note->setKeepsIdealWidth(true);
        m_note->setToolTip(niche ? QStringLiteral("Searches sorted into niche and crowded so far") : QString());
    }

    // Serves for the first placing as well as for later moves, as removeWidget() does nothing for
    // a widget the grid does not hold.
    void moveTo(QGridLayout *grid, int row)
    {
        // The cells must leave their old places before they are added again, because a widget can
        // have one place in a layout.
        for (QWidget *cell : cells())
            grid->removeWidget(cell);
        grid->addWidget(m_name, row, 0);
        // Lies over columns 1 to 4, where the dashes and the note are as well; setEntries() hides
        // one of the two sets so that they do not overlap.
        grid->addWidget(m_shares, row, 1, 1, 4);
        grid->addWidget(m_before, row, 1);
        grid->addWidget(m_gap, row, 2, Qt::AlignCenter);
        grid->addWidget(m_during, row, 3);
        grid->addWidget(m_note, row, 4);
    }

    // Switches between the two states by visibility alone, so a row can go from dashes to shares
    // and back without new widgets.
    void setEntries(const std::vector<ClimbEntry> &entries, const PostsModel &model)
    {
        const bool shares = !entries.empty();
        m_shares->setVisible(shares);
        // The casts give the braced list one common type, which the loop needs to deduce it.
        for (QWidget *dash : {static_cast<QWidget *>(m_before), static_cast<QWidget *>(m_gap), static_cast<QWidget *>(m_during),
                              static_cast<QWidget *>(m_note)})
            dash->setVisible(!shares);
        if (shares) {
            m_shares->setText(climbSharesText(entries, false));
            m_shares->setToolTip(plainToolTip(QStringLiteral("A week on: ") + climbSharesText(entries, true)));
        } else {
            // Only the niche row tells how many searches are sorted, since the count is about both
            // groups; the crowded row's note is left blank.
            m_note->setText(m_niche ? sortedText(model) : QString());
        }
    }

private:
    // The full set that moveTo() takes out of the grid. A cell added to the row has to be listed
    // here too, or it would keep its old place when the row moves.
    std::array<QWidget *, 6> cells() const { return {m_name, m_shares, m_before, m_gap, m_during, m_note}; }

    bool m_niche;
    TextLabel *m_name;
    TextLabel *m_shares;
    PostsRankChip *m_before;
    TextLabel *m_gap;
    PostsRankChip *m_during;
    TextLabel *m_note;
};

class RepeatKindCard final : public RepeatCard
{
public:
    // The niche and crowded rows exist from the start but get their grid rows in setRows(),
    // because those depend on how many kinds are listed.
    explicit RepeatKindCard(QWidget *parent)
        : RepeatCard(QStringLiteral("Kind"), QString(), false, QString(),
                     QStringLiteral("Downloads a day before and during each kind of event, averaged over the events with no bigger event "
                                    "in their window. Niche and crowded: the share of those searches that climbed in the burst."),
                     parent)
        , m_grid(repeatGrid(this))
        , m_niche(QStringLiteral("Niche searches"), true, this)
        , m_crowded(QStringLiteral("Crowded searches"), false, this)
    {
    }

    // Matches the new rows to the old by kind. If A and B were shown and B and C come in, B moves
    // to row 0, C is made in row 1, A is retired, and the niche and crowded rows follow in 2 and
    // 3. `rows` may be empty and should list a kind once, since the kept rows are stored by kind.
    void setRows(const PostsModel &model, const std::vector<KindLiftRow> &rows)
    {
        setTexts(kindVerdict(rows), false, kindHeadline(rows),
                 QStringLiteral("Downloads a day before and during each kind of event, averaged over the events with no bigger event "
                                "in their window. Niche and crowded: the share of those searches that climbed in the burst."));
        // A kind's row is kept while the kind is listed and moves with it.
        std::map<QString, std::unique_ptr<BeforeDuringRow>> kept;
        int r = 0;
        for (const KindLiftRow &row : rows) {
            std::unique_ptr<BeforeDuringRow> shown;
            if (const auto it = m_rows.find(row.kind); it != m_rows.end()) {
                shown = std::move(it->second);
                // Taken out of the old map, so that what is left there after the loop are the
                // kinds no longer listed.
                m_rows.erase(it);
                shown->moveTo(m_grid, r);
            } else {
                shown = std::make_unique<BeforeDuringRow>(m_grid, r, this);
            }
            shown->setFigures(kindName(row.kind) + QStringLiteral(" \u00B7 ") + plainIntegerText(row.events), row.before, row.during);
            kept[row.kind] = std::move(shown);
            ++r;
        }
        // Has to run before the assignment below, which destroys the old row objects.
        for (auto &[kind, gone] : m_rows)
            gone->retire();
        m_rows = std::move(kept);
        // Placed last because the lifts above may have grown or shrunk in number, and moved on
        // each input even when the row is the same.
        m_niche.moveTo(m_grid, r++);
        m_niche.setEntries(climbEntries(model, true), model);
        m_crowded.moveTo(m_grid, r++);
        m_crowded.setEntries(climbEntries(model, false), model);
    }

private:
    QGridLayout *m_grid;
    // Owns the rows and finds them by kind. The map's own order has no bearing on the screen: the
    // place in the grid comes from the list given to setRows().
    std::map<QString, std::unique_ptr<BeforeDuringRow>> m_rows;
    RepeatClimbShareRow m_niche;
    RepeatClimbShareRow m_crowded;
};

class RepeatTikTokSearchesCard final : public RepeatCard
{
public:
    explicit RepeatTikTokSearchesCard(QWidget *parent)
        : RepeatCard(QStringLiteral("TikTok searches"), QString(), false, QString(), QString(), parent), m_bars(new PostsBars(132, 10, this))
    {
        bodyLayout()->addWidget(m_bars);
    }

    // Needs at least one row, which showInput() checks before it asks for this card. Views of 900
    // and 300 in the first two rows give shares of 1 and about 0.33.
    void setRows(const PostsModel &model, const std::vector<TikTokSearchRow> &rows)
    {
        setTexts(tiktokVerdict(model), false, tiktokHeadline(model),
                 QStringLiteral("Views from TikTok search on every post, and the searches people typed to find them"));
        const double scale = std::max(1.0, rows.front().searchViews);
        std::vector<PostsBarRow> bars;
        for (const TikTokSearchRow &row : rows) {
            // The search term is both key and text here, and it also stands in for the title when
            // the row has no top post.
            PostsBarRow bar = repeatBar(row.term, row.term, row.searchViews / scale, compactNumber(row.searchViews),
                                        QStringLiteral("Top post: ") + (row.topPost ? row.topPost->title : row.term));
            // An untracked search leaves the chip fields as they were made. A tracked one shows
            // its rank, or the word when it has none.
            if (row.tracked) {
                bar.chip = row.tracked->rank ? QStringLiteral("#") + plainIntegerText(*row.tracked->rank) : QStringLiteral("tracked");
                bar.chipHelp = QStringLiteral("Tracked as \u201C") + row.tracked->term + QStringLiteral("\u201D");
            }
            bars.push_back(std::move(bar));
        }
        m_bars->setBars(bars);
    }

private:
    PostsBars *m_bars;
};

// The key's card, made for `parent` when it has none, fed by `feed`.
template<class CardType, class Feed>
void repeatFeed(KeyedWidgets &cards, QStringList &keys, const QString &key, QWidget *parent, Feed feed)
{
    // The cast is unchecked, so a key must go with the same card type on every call. The factory
    // is for a key that has no card yet.
    auto *card = static_cast<CardType *>(cards.ensure(key, [parent] { return new CardType(parent); }));
    // Runs for new and kept cards alike, as a new card has no figures of its own.
    feed(*card);
    keys.append(key);
}

} // namespace

// The grid starts without cards. They are made in showInput(), so the first fill takes the same
// path as later ones.
PostsRepeatSection::PostsRepeatSection(const Input &input, QWidget *parent)
    : QWidget(parent)
    , m_input(input)
    , m_grid(new ThreeAcross({}, 12, this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new RDSectionTitle(QStringLiteral("What to repeat"), std::nullopt, this));
    column->addWidget(m_grid);
    // Must be set before showInput(), so that the first cards find their way into the grid. The
    // lambda holds a copy of the pointer, not of this section.
    m_cards.setPlacer([grid = m_grid](const QList<QWidget *> &ordered) { grid->place(ordered); });
    showInput();
}

// Asks the same questions as the tests in showInput() without making a widget. The two must be
// changed together, or a section could be shown with no cards, or left out although it has some.
bool PostsRepeatSection::applies(const PostsModel &model, const PostsFindings &findings)
{
    return findings.platform || findings.hits || findings.days || findings.times || findings.bigQuiet || !findings.kindLifts.empty()
           || !model.patterns.empty() || !findings.tiktokSearches.empty();
}

// The comparison spares the cards a refill when nothing has changed.
void PostsRepeatSection::setInput(const Input &input)
{
    if (input == m_input)
        return;
    m_input = input;
    showInput();
}

// Without a model or findings it returns early and leaves the cards as they are, with the figures
// from the last full input.
void PostsRepeatSection::showInput()
{
    if (!m_input.model || !m_input.findings)
        return;
    const PostsModel &model = *m_input.model;
    const PostsFindings &findings = *m_input.findings;
    // Collects the keys of the findings that are present, in the order the cards are to stand in.
    QStringList keys;
    if (findings.platform)
        repeatFeed<RepeatPlatformCard>(m_cards, keys, QStringLiteral("platform"), m_grid, [&](auto &card) { card.setPattern(*findings.platform); });
    if (findings.hits)
        repeatFeed<RepeatHitsCard>(m_cards, keys, QStringLiteral("hits"), m_grid, [&](auto &card) { card.setPattern(*findings.hits); });
    if (findings.days)
        repeatFeed<RepeatWeekdayCard>(m_cards, keys, QStringLiteral("day"), m_grid, [&](auto &card) { card.setPattern(*findings.days); });
    if (findings.times)
        repeatFeed<RepeatTimeOfDayCard>(m_cards, keys, QStringLiteral("time"), m_grid, [&](auto &card) { card.setPattern(*findings.times); });
    if (findings.bigQuiet)
        repeatFeed<RepeatBigQuietCard>(m_cards, keys, QStringLiteral("bigQuiet"), m_grid, [&](auto &card) { card.setPattern(*findings.bigQuiet); });
    // One of the two is enough: with patterns but no lifts the card still has its niche and
    // crowded rows.
    if (!findings.kindLifts.empty() || !model.patterns.empty())
        repeatFeed<RepeatKindCard>(m_cards, keys, QStringLiteral("kind"), m_grid, [&](auto &card) { card.setRows(model, findings.kindLifts); });
    if (!findings.tiktokSearches.empty())
        repeatFeed<RepeatTikTokSearchesCard>(m_cards, keys, QStringLiteral("tiktok"), m_grid,
                                             [&](auto &card) { card.setRows(model, findings.tiktokSearches); });
    // Comes after all the feeding, when the key list is complete; a finding that is absent this
    // time has no key in it.
    m_cards.reconcile(keys);
}

} // namespace velmora::posts
