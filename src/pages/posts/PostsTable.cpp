#include "pages/posts/PostsTable.h"

#include "design/Buttons.h"
#include "design/Card.h"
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
    auto *chips = new QWidget(parent);
    QLayout *row = wrap ? static_cast<QLayout *>(new FlowLayout(4, chips)) : new QHBoxLayout(chips);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(platformChip(post.platform, true, chips));
    if (post.kind && *post.kind != u"post") {
        auto *kind = new MktChip(mktLabel(mktPostKindLabels(), *post.kind), MktColor::orange, MktColor::orange.withAlpha(0.14), chips);
        if (post.offerCode)
            kind->setToolTip(plainToolTip(QStringLiteral("Offer code ") + *post.offerCode));
        row->addWidget(kind);
    }
    return chips;
}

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

} // namespace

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
    connect(m_sortPicker, &SegmentedControl::activated, this,
            [this](int index) { setSort(index == 1 ? PostsTableSort::newest : PostsTableSort::impact); });
    header->addWidget(m_sortPicker, 0, Qt::AlignVCenter);
    column->addLayout(header);

    m_card = makeMktCard(this);
    m_card->contentLayout()->setSpacing(10);
    column->addWidget(m_card);
    refresh();
}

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
    m_opener = opener ? std::move(opener) : defaultLinkOpener();
    fillBody();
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

void PostsTable::refresh()
{
    m_rows = postsTableRows(m_posts, m_first, m_last, m_impact, m_sort, m_showAll);
    m_summary->setText(m_rows.summary);
    m_sortPicker->setCurrentIndex(m_sort == PostsTableSort::newest ? 1 : 0);
    fillBody();
}

QWidget *PostsTable::makeHeader(QWidget *parent) const
{
    auto *header = new QWidget(parent);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    const auto heading = [&](const QString &text, int width, Qt::Alignment alignment) {
        TextLabel *label = mktColumnHeading(text, alignment | Qt::AlignVCenter, header);
        if (width > 0)
            label->setFixedWidth(width);
        row->addWidget(label, width > 0 ? 0 : 1);
        return label;
    };
    heading(QStringLiteral("Date"), kDateColumn, Qt::AlignLeft);
    if (channelColumnShown())
        heading(QStringLiteral("Channel"), kChannelColumn, Qt::AlignLeft);
    heading(QStringLiteral("Post"), 0, Qt::AlignLeft);
    heading(QStringLiteral("Views"), kViewsColumn, Qt::AlignRight);
    heading(QStringLiteral("Est. downloads"), kEstimateColumn, Qt::AlignRight)
        ->setToolTip(plainToolTip(QStringLiteral("Estimated from link and chart traffic after the post")));
    if (m_rows.trackedColumn)
        heading(QStringLiteral("Tracked link"), kTrackedColumn, Qt::AlignRight);
    return header;
}

QWidget *PostsTable::makeRow(const Post &post, bool upcoming, QWidget *parent) const
{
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

    const bool channelColumn = channelColumnShown();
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
    if (PostLinkButton *link = makePostLink(post.url, m_opener, postCell))
        first->addWidget(link);
    postColumn->addLayout(first);
    if (post.account)
        postColumn->addWidget(new TextLabel(*post.account, mktSmallFont(), RDColor::secondary, postCell));
    row->addWidget(postCell, 1);

    auto *views = new TextLabel(postViewsText(post), mktCalloutFont(), RDColor::secondary, line);
    views->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    views->setFixedWidth(kViewsColumn);
    row->addWidget(views);
    row->addWidget(postsFigure(postEstimateText(post, m_impact), kEstimateColumn, line));
    if (m_rows.trackedColumn)
        row->addWidget(postsFigure(postTrackedText(post, m_impact), kTrackedColumn, line));
    return line;
}

void PostsTable::fillBody()
{
    if (m_body) {
        m_card->contentLayout()->removeWidget(m_body);
        m_body->hide();
        m_body->deleteLater();
        m_toggle = nullptr;
    }
    m_body = new QWidget(m_card);
    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    if (m_rows.upcoming.empty() && m_rows.shown.empty()) {
        auto *none = new TextLabel(QStringLiteral("No posts in this range."), mktCalloutFont(), RDColor::secondary, m_body);
        none->setContentsMargins(0, 0, 0, 0);
        column->addSpacing(12);
        column->addWidget(none);
        column->addSpacing(12);
    } else {
        column->addWidget(makeHeader(m_body));
        column->addWidget(new overview::HorizontalRule(m_body));
        auto *rows = new QVBoxLayout;
        rows->setSpacing(0);
        bool firstRow = true;
        const auto add = [&](const Post &post, bool upcoming) {
            if (!firstRow)
                rows->addWidget(new overview::HorizontalRule(m_body));
            firstRow = false;
            rows->addWidget(makeRow(post, upcoming, m_body));
        };
        for (const Post &post : m_rows.upcoming)
            add(post, true);
        for (const Post &post : m_rows.shown)
            add(post, false);
        column->addLayout(rows);
        if (m_rows.toggleText) {
            auto *toggle = new RDLink(*m_rows.toggleText, m_body);
            toggle->setFont(mktCalloutFont(QFont::DemiBold));
            connect(toggle, &QAbstractButton::clicked, this, [this] { setShowAll(!m_showAll); });
            column->addWidget(toggle, 0, Qt::AlignLeft);
            m_toggle = toggle;
        }
    }
    m_card->contentLayout()->addWidget(m_body);
    m_body->show();
}

void PostsTable::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The card's content width decides whether the channel gets its own column.
    const double content = m_card->width() - 2 * (18 + kCardShadowMargin);
    const bool wasShown = channelColumnShown();
    m_width = content;
    if (channelColumnShown() != wasShown)
        fillBody();
}

} // namespace velmora::posts
