/*
 * Builds the posts table and keeps it in step with its input. A change of posts, sort or show-all
 * goes through refresh, which has postsTableRows work out m_rows and then lets fillBody put them
 * on screen. The frame of headings, rows box and toggle is made once in makeBody, before the first
 * refresh; later passes change visibility, texts and rows. Rows are kept under a key per post, and
 * a kept row rebuilds its line only if its input differs. Width matters only to the channel
 * column, so a resize calls fillBody at most and leaves m_rows alone.
 */
#include "pages/posts/PostsTable.h"

#include "design/Buttons.h"
#include "design/Card.h"
#include "design/DistinctKey.h"
#include "design/CardPainter.h"
#include "design/DayText.h"
#include "design/FlowLayout.h"
#include "design/Fonts.h"
#include "design/PlainText.h"
#include "design/SegmentedControl.h"
#include "design/TextLabel.h"
#include "pages/posts/MarketingTexts.h"
#include "pages/posts/MarketingWords.h"
#include "pages/shared/overview/OverviewMarks.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace velmora::posts {

namespace {

// The headings in makeBody and the cells in postsRowContent both take these widths. A width
// changed in one place only would push the figures out from under their headings.
constexpr int kDateColumn = 96;
constexpr int kChannelColumn = 140;
constexpr int kViewsColumn = 64;
constexpr int kEstimateColumn = 112;
constexpr int kTrackedColumn = 130;
constexpr int kPostsRowHeight = 44;

// The platform chip and the kind chip. In the narrow Channel column a chip that does not fit beside the
// first goes under it rather than being cut; before a title they stay on one line.
QWidget *postsChannelChips(const Post &post, bool wrap, QWidget *parent)
{
    // Both layouts get chips as their parent, so they install themselves on it. The cast gives the
    // two branches of the conditional one common type.
    auto *chips = new QWidget(parent);
    QLayout *row = wrap ? static_cast<QLayout *>(new FlowLayout(4, chips)) : new QHBoxLayout(chips);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(platformChip(post.platform, true, chips));
    // A post without a kind, or of the plain kind "post", gets the platform chip alone. The offer
    // code is a tooltip of the kind chip, so it appears here only together with that chip.
    if (post.kind && *post.kind != u"post") {
        auto *kind = new MktChip(mktLabel(mktPostKindLabels(), *post.kind), MktColor::orange, MktColor::orange.withAlpha(0.14), chips);
        if (post.offerCode)
            kind->setToolTip(plainToolTip(QStringLiteral("Offer code ") + *post.offerCode));
        row->addWidget(kind);
    }
    return chips;
}

// The fixed width with right alignment makes the figures of successive rows end at the same edge,
// under their heading.
TextLabel *postsFigure(const PostFigureText &figure, int width, QWidget *parent)
{
    auto *label = new TextLabel(figure.text, mktCalloutFont(figure.strong ? QFont::DemiBold : QFont::Normal),
                                figure.muted ? RDColor::secondary : RDColor::ink, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFixedWidth(width);
    if (figure.help)
        label->setToolTip(plainToolTip(*figure.help));
    return label;
}


// Makes one complete line from the input. The cells go in the order of makeBody's headings: date,
// channel, post, views, estimate, tracked link. The post cell alone stretches and the spacing of
// 10 equals the heading row's, so every fixed column lands under its heading. The opener is handed
// to the link button here, which is why a new opener means a new line.
QWidget *postsRowContent(const PostsRowInput &input, const LinkOpener &opener, QWidget *parent)
{
    const Post &post = input.post;
    const bool upcoming = input.upcoming;
    auto *line = new QWidget(parent);
    line->setMinimumHeight(kPostsRowHeight);
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(10);

    auto *date = new QWidget(line);
    date->setFixedWidth(kDateColumn);
    auto *dateColumn = new QVBoxLayout(date);
    dateColumn->setContentsMargins(0, 0, 0, 0);
    dateColumn->setSpacing(3);
    dateColumn->addWidget(new TextLabel(dayText(post.postedOn, DayYear::shown), mktCalloutFont(), RDColor::secondary, date));
    if (upcoming)
        dateColumn->addWidget(new MktChip(QStringLiteral("Upcoming"), BrandColor::ube, BrandColor::ube.withAlpha(0.14), date));
    row->addWidget(date);

    // The chips appear in exactly one of two places: in a column of their own here, or in front of
    // the title further down.
    const bool channelColumn = input.channelColumn;
    if (channelColumn) {
        QWidget *chips = postsChannelChips(post, true, line);
        chips->setObjectName(QStringLiteral("channelChips"));
        chips->setFixedWidth(kChannelColumn);
        row->addWidget(chips);
    }

    auto *postCell = new QWidget(line);
    auto *postColumn = new QVBoxLayout(postCell);
    postColumn->setContentsMargins(0, 0, 0, 0);
    postColumn->setSpacing(2);
    auto *first = new QHBoxLayout;
    first->setSpacing(4);
    if (!channelColumn)
        first->addWidget(postsChannelChips(post, false, postCell));
    auto *title = new TextLabel(post.title, mktCalloutFont(), RDColor::ink, postCell);
    title->setToolTip(plainToolTip(post.title));
    first->addWidget(title, 1);
    // makePostLink can give back null, and then the title has the whole width of the line to
    // itself.
    if (PostLinkButton *link = makePostLink(post.url, opener, postCell))
        first->addWidget(link);
    postColumn->addLayout(first);
    if (post.account)
        postColumn->addWidget(new TextLabel(*post.account, mktSmallFont(), RDColor::secondary, postCell));
    row->addWidget(postCell, 1);

    auto *views = new TextLabel(postViewsText(post), mktCalloutFont(), RDColor::secondary, line);
    views->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    views->setFixedWidth(kViewsColumn);
    row->addWidget(views);
    row->addWidget(postsFigure(input.estimate, kEstimateColumn, line));
    // fillBody sets tracked for all rows of a pass or for none, so this cell is there exactly when
    // its heading is visible.
    if (input.tracked)
        row->addWidget(postsFigure(*input.tracked, kTrackedColumn, line));
    return line;
}

} // namespace

// The rule is added first and stays for the row's life. The line itself is appended below it by
// setInput or setOpener, so a new row has no content until its first input.
PostsTableRow::PostsTableRow(QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_rule = new overview::HorizontalRule(this);
    column->addWidget(m_rule);
}

void PostsTableRow::setInput(const PostsRowInput &input, const LinkOpener &opener)
{
    // Only the input is compared, not the opener. A changed opener therefore has to arrive through
    // setOpener, because this return would drop it.
    if (m_input && *m_input == input && m_content)
        return;
    // The rule is set apart from the line. When a post moves from first to second place, only
    // ruleAbove changes, and the line stays as it is.
    m_rule->setVisible(input.ruleAbove);
    // The line is made again only when what it shows changes; a post that stays keeps its line.
    if (!m_input || m_input->withoutRule() != input.withoutRule() || !m_content) {
        retireWidget(m_content);
        m_content = postsRowContent(input, opener, this);
        layout()->addWidget(m_content);
    }
    // Stored last, since the comparisons above need the previous input.
    m_input = input;
}

void PostsTableRow::setOpener(const LinkOpener &opener)
{
    // A row without input has no line to rebuild; its first setInput brings an opener along.
    if (!m_input)
        return;
    retireWidget(m_content);
    m_content = postsRowContent(*m_input, opener, this);
    layout()->addWidget(m_content);
}

// The order matters: makeBody needs m_card to put the body in, and refresh needs the widgets that
// makeBody creates. Until the first resize m_width is 1000, above the limit of 800, so the table
// starts out with the channel column.
PostsTable::PostsTable(std::vector<Post> posts, QString first, QString last, QMap<QString, PostImpact> impact, QWidget *parent)
    : QWidget(parent)
    , m_posts(std::move(posts))
    , m_first(std::move(first))
    , m_last(std::move(last))
    , m_impact(std::move(impact))
    , m_opener(defaultLinkOpener())
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(new TextLabel(QStringLiteral("Which posts brought downloads?"), uiFont(14, QFont::DemiBold), RDColor::ink, this));
    m_summary = new TextLabel(QString(), uiFont(12), RDColor::muted, this);
    titles->addWidget(m_summary);
    header->addLayout(titles, 1);
    header->addSpacing(8);
    m_sortPicker = new SegmentedControl({QStringLiteral("Most downloads"), QStringLiteral("Newest")}, this);
    m_sortPicker->setAccessibleName(QStringLiteral("Sort"));
    // Index 1 is "Newest" and any other index means most downloads; refresh maps the sort back to
    // the same indexes. Picking the sort already in force ends in setSort's early return.
    connect(m_sortPicker, &SegmentedControl::activated, this,
            [this](int index) { setSort(index == 1 ? PostsTableSort::newest : PostsTableSort::impact); });
    header->addWidget(m_sortPicker, 0, Qt::AlignVCenter);
    column->addLayout(header);

    m_card = makeMktCard(this);
    m_card->contentLayout()->setSpacing(10);
    column->addWidget(m_card);
    makeBody();
    refresh();
}

// All four values are replaced before the single refresh, so rows are not worked out from new
// posts against the old range or impact.
void PostsTable::setInput(std::vector<Post> posts, QString first, QString last, QMap<QString, PostImpact> impact)
{
    m_posts = std::move(posts);
    m_first = std::move(first);
    m_last = std::move(last);
    m_impact = std::move(impact);
    refresh();
}

void PostsTable::setLinkOpener(LinkOpener opener)
{
    // An empty opener brings back the default one. The rows are told directly, because a refresh
    // with unchanged posts would stop at the early return in PostsTableRow::setInput.
    m_opener = opener ? std::move(opener) : defaultLinkOpener();
    for (PostsTableRow *row : m_postRows.widgets())
        row->setOpener(m_opener);
}

void PostsTable::setSort(PostsTableSort sort)
{
    if (sort == m_sort)
        return;
    m_sort = sort;
    refresh();
}

void PostsTable::setShowAll(bool showAll)
{
    if (showAll == m_showAll)
        return;
    m_showAll = showAll;
    refresh();
}

QString PostsTable::summary() const
{
    return m_summary->text();
}

// Works out m_rows first, as the summary and fillBody both read it. Setting the picker here keeps
// it right when the sort was changed by a call to setSort and not by a click.
void PostsTable::refresh()
{
    m_rows = postsTableRows(m_posts, m_first, m_last, m_impact, m_sort, m_showAll);
    m_summary->setText(m_rows.summary);
    m_sortPicker->setCurrentIndex(m_sort == PostsTableSort::newest ? 1 : 0);
    fillBody();
}

// Called once, from the constructor. It creates every part, including the ones an empty table or a
// narrow one hides; fillBody then decides what is visible.
void PostsTable::makeBody()
{
    m_body = new QWidget(m_card);
    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    m_none = new QWidget(m_body);
    auto *none = new QVBoxLayout(m_none);
    none->setContentsMargins(0, 12, 0, 12);
    none->addWidget(new TextLabel(QStringLiteral("No posts in this range."), mktCalloutFont(), RDColor::secondary, m_none));
    column->addWidget(m_none);

    m_header = new QWidget(m_body);
    auto *row = new QHBoxLayout(m_header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    // A width of 0 means the heading takes the remaining space, as the post cell does in a row.
    // Any other width is fixed and gets no stretch.
    const auto heading = [&](const QString &text, int width, Qt::Alignment alignment) {
        TextLabel *label = mktColumnHeading(text, alignment | Qt::AlignVCenter, m_header);
        if (width > 0)
            label->setFixedWidth(width);
        row->addWidget(label, width > 0 ? 0 : 1);
        return label;
    };
    heading(QStringLiteral("Date"), kDateColumn, Qt::AlignLeft);
    m_channelHeading = heading(QStringLiteral("Channel"), kChannelColumn, Qt::AlignLeft);
    heading(QStringLiteral("Post"), 0, Qt::AlignLeft);
    heading(QStringLiteral("Views"), kViewsColumn, Qt::AlignRight);
    heading(QStringLiteral("Est. downloads"), kEstimateColumn, Qt::AlignRight)
        ->setToolTip(plainToolTip(QStringLiteral("Estimated from link and chart traffic after the post")));
    m_trackedHeading = heading(QStringLiteral("Tracked link"), kTrackedColumn, Qt::AlignRight);
    column->addWidget(m_header);
    m_headerRule = new overview::HorizontalRule(m_body);
    column->addWidget(m_headerRule);

    auto *rows = new QWidget(m_body);
    auto *rowsColumn = new QVBoxLayout(rows);
    rowsColumn->setContentsMargins(0, 0, 0, 0);
    rowsColumn->setSpacing(0);
    // Set before fillBody asks m_postRows for its first row, since the rows are to go into this
    // layout.
    m_postRows.setPlacer(boxPlacer(rowsColumn));
    m_rowsBox = rows;
    column->addWidget(rows);

    auto *toggle = new RDLink(QString(), m_body);
    toggle->setFont(mktCalloutFont(QFont::DemiBold));
    connect(toggle, &QAbstractButton::clicked, this, [this] { setShowAll(!m_showAll); });
    column->addWidget(toggle, 0, Qt::AlignLeft);
    m_toggle = toggle;
    m_card->contentLayout()->addWidget(m_body);
}

// Shows the current m_rows and channelColumnShown on the widgets from makeBody. The headings and
// the row inputs take their column flags from the same values in one pass, so they can't disagree.
void PostsTable::fillBody()
{
    const bool empty = m_rows.upcoming.empty() && m_rows.shown.empty();
    const bool channelColumn = channelColumnShown();
    m_none->setVisible(empty);
    m_header->setVisible(!empty);
    m_headerRule->setVisible(!empty);
    m_rowsBox->setVisible(!empty);
    m_channelHeading->setVisible(channelColumn);
    m_trackedHeading->setVisible(m_rows.trackedColumn);

    DistinctKeys keys;
    const auto add = [&](const Post &post, bool upcoming) {
        PostsRowInput input;
        input.post = post;
        input.upcoming = upcoming;
        // Read before this row's key is taken below, so the size is the number of rows already
        // added: 0 for the first line, which gets no rule, whether it is an upcoming post or one
        // of the range.
        input.ruleAbove = keys.size() > 0;
        input.channelColumn = channelColumn;
        input.estimate = postEstimateText(post, m_impact);
        if (m_rows.trackedColumn)
            input.tracked = postTrackedText(post, m_impact);
        // The prefix keeps the two lists apart: a post with id 7 is "u:7" while upcoming and "r:7"
        // inside the range. If the range moves over it, it gets a new row.
        const QString key = keys.take((upcoming ? QStringLiteral("u:") : QStringLiteral("r:")) + post.id);
        m_postRows.ensure(key, [this] { return new PostsTableRow(m_rowsBox); })->setInput(input, m_opener);
    };
    for (const Post &post : m_rows.upcoming)
        add(post, true);
    for (const Post &post : m_rows.shown)
        add(post, false);
    // Has to follow both loops, because only then does the list hold the keys of the whole pass,
    // upcoming posts first.
    m_postRows.reconcile(keys.list());
    // Qt leaves a child hidden if it is created after its parent became visible, so new rows need
    // an explicit show.
    for (PostsTableRow *row : m_postRows.widgets())
        row->show();

    m_toggle->setVisible(!empty && m_rows.toggleText.has_value());
    m_toggle->setText(m_rows.toggleText.value_or(QString()));
}

void PostsTable::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The card's content width decides whether the channel gets its own column.
    const double content = m_card->width() - 2 * (18 + kCardShadowMargin);
    // Must be read before m_width is set, as channelColumnShown looks at m_width. Going from 850
    // to 790 crosses the limit of 800 and refills the rows; going from 790 to 700 only stores the
    // width.
    const bool wasShown = channelColumnShown();
    m_width = content;
    if (channelColumnShown() != wasShown)
        fillBody();
}

} // namespace velmora::posts
