/*
 * Shows how search ranks moved after posts: counts of climbed and slipped searches with a big
 * against quiet comparison in one column, and up to four climbing searches in the other. The
 * constructor builds the fixed widgets once and ends in showInput, which fills them; setInput runs
 * it again for a different input. Climb rows are held in m_climbs by key, and a click on one
 * passes its search and app to the card's callback.
 */
#include "pages/posts/PostsRanksCard.h"

#include "design/AdaptiveGridLayout.h"

#include "design/DayText.h"
#include "design/DistinctKey.h"
#include "design/Fonts.h"
#include "design/PlainText.h"
#include "design/TextLabel.h"
#include "design/WidgetColours.h"
#include "pages/posts/PostsBlocks.h"
#include "pages/posts/PostsFolds.h"
#include "pages/posts/PostsTexts.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora::posts {

namespace {

// Either column keeps its figures and a climbing search's row whole from this width.
constexpr int kColumnWidth = 300;

TextLabel *ranksLabel(const QString &text, qreal size, QFont::Weight weight, DynamicColor colour, QWidget *parent)
{
    return new TextLabel(text, uiFont(size, weight), colour, parent);
}

// Rank 7 reads "#7". The dash stands both for a missing stat and for a stat that holds no rank.
QString ranksRankText(const std::optional<RankStat> &stat)
{
    return stat && stat->rank ? QStringLiteral("#") + plainIntegerText(*stat->rank) : text::dash;
}

// One climbing search: a hairline above it (but over the first), then a flat button with the term, the
// day, the ranks before and during and the climb. The button opens the search as it is shown.
class PostsClimbRow final : public QWidget
{
public:
    // The labels and chips take m_button as parent, so m_button has to stay declared before them:
    // members are initialised in the order of their declaration.
    explicit PostsClimbRow(QWidget *parent)
        : QWidget(parent)
        , m_divider(new QWidget(this))
        , m_button(new QPushButton(this))
        , m_term(ranksLabel(QString(), 12.5, QFont::Medium, RDColor::ink, m_button))
        , m_day(ranksLabel(QString(), 11.5, QFont::Normal, RDColor::muted, m_button))
        , m_before(new PostsRankChip(text::dash, m_button))
        , m_during(new PostsRankChip(text::dash, m_button))
        , m_climb(new TextLabel(QString(), uiFont(12, QFont::DemiBold, 0, true), RDColor::good, m_button))
    {
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        m_divider->setFixedHeight(1);
        // A plain QWidget does not paint its palette's Window colour by itself; without this the
        // hairline would not show.
        m_divider->setAutoFillBackground(true);
        setWidgetColour(m_divider, QPalette::Window, RDColor::border);
        column->addWidget(m_divider);
        m_button->setFlat(true);
        m_button->setCursor(Qt::PointingHandCursor);
        m_button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
        auto *row = new QHBoxLayout(m_button);
        row->setContentsMargins(0, 9, 0, 9);
        row->setSpacing(8);
        row->addWidget(m_term, 1);
        // The day and the climb have fixed widths and the term takes the remaining space, which
        // keeps these columns aligned from row to row.
        m_day->setFixedWidth(50);
        row->addWidget(m_day);
        row->addWidget(m_before);
        row->addWidget(ranksLabel(QStringLiteral("\u2192"), 11, QFont::Normal, RDColor::muted, m_button));
        row->addWidget(m_during);
        m_climb->setFixedWidth(52);
        m_climb->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(m_climb);
        // A push button takes its size from its own text and icon, not from a layout inside it, so
        // it has to be given the height of its contents.
        m_button->setMinimumHeight(row->sizeHint().height());
        column->addWidget(m_button);
    }

    QPushButton *button() const { return m_button; }
    // The search the row opens, and the app of its event.
    const KeywordMove &move() const { return m_move; }
    const std::optional<QString> &appId() const { return m_appId; }

    // Refills the entire row, so one row can show different searches over time. The event is read
    // during the call and must not be null.
    void setClimb(const TopClimb &climb, bool first)
    {
        // Kept as copies because a click comes later, when the climb passed in here may be gone.
        m_move = climb.move;
        m_appId = climb.event->appId;
        m_divider->setVisible(!first);
        // The button has no text of its own, only child labels, so the term is handed to it here.
        setNameAndTip(m_button, QStringLiteral("Open \u201C") + climb.move.term + QStringLiteral("\u201D"));
        m_term->setText(climb.move.term);
        m_day->setText(dayText(climb.event->date));
        m_before->setChip(ranksRankText(climb.move.before), PostsChipKind::rank);
        m_during->setChip(ranksRankText(climb.move.during), PostsChipKind::rank);
        // A delta of 12 reads as text::up, a space and 12; a missing delta is written as 0.
        m_climb->setText(text::up + QStringLiteral(" ") + plainIntegerText(climb.move.duringDelta.value_or(0)));
    }

private:
    QWidget *m_divider;
    QPushButton *m_button;
    TextLabel *m_term;
    TextLabel *m_day;
    PostsRankChip *m_before;
    PostsRankChip *m_during;
    TextLabel *m_climb;
    KeywordMove m_move;
    std::optional<QString> m_appId;
};

} // namespace

// Starts the labels and groups empty and leaves their contents to showInput. The callback may be
// empty, as it is tested at each click.
PostsRanksCard::PostsRanksCard(const Input &input, OpenClimb openClimb, QWidget *parent)
    : Card(16, 16, parent)
    , m_input(input)
    , m_openClimb(std::move(openClimb))
    , m_verdict(new VerdictChip(QString(), false, this))
    , m_climbed(ranksLabel(QString(), 19, QFont::DemiBold, RDColor::good, this))
    , m_slipped(ranksLabel(QString(), 19, QFont::DemiBold, RDColor::bad, this))
    , m_searches(ranksLabel(QString(), 12, QFont::Normal, RDColor::muted, this))
    , m_groups(new QWidget(this))
    , m_big(new MoveShareRow(QString(), DayGroup{}, m_groups))
    , m_quiet(new MoveShareRow(QString(), DayGroup{}, m_groups))
{
    contentLayout()->setSpacing(14);
    auto *header = new QHBoxLayout;
    header->addWidget(ranksLabel(QStringLiteral("Ranks after posts"), 14, QFont::DemiBold, RDColor::ink, this), 1);
    header->addWidget(m_verdict);
    contentLayout()->addLayout(header);

    // The summary beside the climbs, or above them where a narrow card leaves either less than it needs.
    auto *columns = new AdaptiveGridLayout(kColumnWidth, 28, 14);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setTileRows(true);
    auto *summary = new QWidget(this);
    auto *left = new QVBoxLayout(summary);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(4);
    auto *counts = new QHBoxLayout;
    // No spacing, because the ", " label between the counts brings its own gap: "3 climbed, 2
    // slipped".
    counts->setSpacing(0);
    counts->addWidget(m_climbed);
    counts->addWidget(ranksLabel(QStringLiteral(", "), 19, QFont::DemiBold, RDColor::ink, this));
    counts->addWidget(m_slipped);
    counts->addStretch(1);
    left->addLayout(counts);
    m_searches->setLines(TextLabel::Lines::wrap);
    left->addWidget(m_searches);
    auto *groups = new QVBoxLayout(m_groups);
    // 12 and 10 points on top of the column's spacing.
    groups->setContentsMargins(0, 12, 0, 0);
    // The column's spacing does not reach inside this nested layout, so it is added by hand: 10 +
    // 4 = 14.
    groups->setSpacing(10 + left->spacing());
    groups->addWidget(m_big);
    groups->addWidget(m_quiet);
    left->addWidget(m_groups);
    left->addStretch(1);
    columns->addWidget(summary);

    auto *climbs = new QWidget(this);
    auto *right = new QVBoxLayout(climbs);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    // Has to be set before showInput at the end of the constructor, which already asks m_climbs
    // for rows.
    m_climbs.setPlacer(boxPlacer(right));
    right->addStretch(1);
    columns->addWidget(climbs);
    contentLayout()->addLayout(columns);
    showInput();
}

// Tells whether the card has anything to show: the model needs events and at least one search that
// climbed or slipped. Otherwise both counts would be zero.
bool PostsRanksCard::applies(const PostsModel &model)
{
    const MovedSearches moved = movedSearches(model);
    return !model.events.empty() && !(moved.climbed.isEmpty() && moved.slipped.isEmpty());
}

// An input equal to the current one leaves the widgets untouched, so a caller with changed data
// must pass one that compares unequal.
void PostsRanksCard::setInput(const Input &input)
{
    if (input == m_input)
        return;
    m_input = input;
    showInput();
}

// Brings each part of the card in line with m_input. Without a model or findings it returns early
// and the card keeps what it showed.
void PostsRanksCard::showInput()
{
    if (!m_input.model || !m_input.findings)
        return;
    const PostsModel &model = *m_input.model;
    const std::optional<BigQuiet> &groups = m_input.findings->bigQuiet;
    const MovedSearches moved = movedSearches(model);
    if (groups) {
        const bool verdict = ranksVerdict(groups);
        m_verdict->setChip(verdict ? QStringLiteral("After big posts") : QStringLiteral("Same on big and quiet days"),
                           verdict ? PostsChipKind::verdictClear : PostsChipKind::verdict);
    }
    // The verdict and the two group rows depend on the big against quiet split; with too few
    // measured days they are hidden, while the counts and climbs still show.
    m_verdict->setVisible(groups.has_value());
    m_climbed->setText(plainIntegerText(moved.climbed.size()) + QStringLiteral(" climbed"));
    m_slipped->setText(plainIntegerText(moved.slipped.size()) + QStringLiteral(" slipped"));
    const std::int64_t days = postDayCount(model);
    // Reads, for example, "42 searches, 3 days after each of 5 post days"; the last word follows
    // the number of days.
    m_searches->setText(plainIntegerText(searchesCount(model, moved)) + QStringLiteral(" searches, 3 days after each of ") + plainIntegerText(days)
                        + QStringLiteral(" post ") + plural(days, QStringLiteral("day"), QStringLiteral("days")));
    if (groups) {
        const auto [bigLabel, quietLabel] = bigQuietLabels(*groups);
        m_big->setGroup(bigLabel, groups->big);
        m_quiet->setGroup(quietLabel, groups->quiet);
    }
    m_groups->setVisible(groups.has_value());

    std::vector<TopClimb> climbs = topClimbs(model);
    // Keeps the first four in the order topClimbs gives; shorter lists stay whole.
    if (climbs.size() >= 5)
        climbs.resize(4);
    // Two searches may share a keyword id (or both lack one); each still gets a row of its own.
    DistinctKeys keys;
    for (const TopClimb &climb : climbs) {
        // The "term:" prefix keeps a search without an id from sharing a key with one whose id
        // happens to equal its term.
        const QString key = keys.take(climb.move.keywordId.isEmpty() ? QStringLiteral("term:") + climb.move.term
                                                                     : climb.move.keywordId);
        // The cast holds because the factory passed here makes nothing but PostsClimbRow; another
        // kind of row in m_climbs would break it.
        auto *row = static_cast<PostsClimbRow *>(m_climbs.ensure(key, [this] {
            auto *made = new PostsClimbRow(this);
            // The search is read from the row at the time of the click, not captured now, so a row
            // that was refilled opens what it shows. With the row as context, the connection ends
            // when the row is destroyed.
            connect(made->button(), &QAbstractButton::clicked, made, [this, made] {
                if (m_openClimb)
                    m_openClimb(made->move(), made->appId());
            });
            return made;
        }));
        // The key of this climb has just been taken, so a size of 1 marks the first row, the one
        // without a hairline.
        row->setClimb(climb, keys.size() == 1);
    }
    // Runs after the loop, when the list names each climb's key in display order; with no climbs
    // it is empty.
    m_climbs.reconcile(keys.list());
}

} // namespace velmora::posts
