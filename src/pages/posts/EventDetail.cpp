/*
 * Shows one event in full: header, posts, takeaway, notes and keyword panels. The constructor
 * makes the fixed widgets mostly empty, and showInput() fills them; setInput() runs the same
 * filling again, so widgets on screen are updated rather than replaced. Posts and panels vary in
 * number, so they go through keyed columns: each pass asks for the widget of every key and then
 * reconciles the column with the full key list. The wording comes from the campaign model's
 * functions, while colours and visibility are settled here.
 */
#include "pages/posts/EventDetail.h"

#include "design/DayText.h"
#include "design/DistinctKey.h"
#include "design/Fonts.h"
#include "design/PlainText.h"
#include "design/TextLabel.h"
#include "pages/posts/CampaignModel.h"
#include "pages/posts/GroupPanel.h"
#include "pages/posts/MarketingTexts.h"
#include "pages/posts/MarketingWords.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <utility>

namespace velmora::posts {

namespace {

TextLabel *detailLine(const QString &text, const QFont &font, DynamicColor colour, QWidget *parent)
{
    auto *label = new TextLabel(text, font, colour, parent);
    label->setLines(TextLabel::Lines::wrap);
    return label;
}

TextLabel *detailFigure(const QFont &font, DynamicColor colour, QWidget *parent)
{
    auto *label = new TextLabel(QString(), font, colour, parent);
    label->setKeepsIdealWidth(true);
    return label;
}

// The text is cleared as well as hidden, so a label never holds on to the words of earlier input.
void showOptionalText(TextLabel *label, const std::optional<QString> &text)
{
    label->setText(text.value_or(QString()));
    label->setVisible(text.has_value());
}

} // namespace

// The note on other events in the window, on a faint orange panel (stronger when another event
// outweighs this one).
class DetailOverlapNote final : public QWidget
{
public:
    explicit DetailOverlapNote(QWidget *parent)
        : QWidget(parent)
        , m_text(detailLine(QString(), mktSmallFont(), RDColor::secondary, this))
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(10, 6, 10, 6);
        layout->addWidget(m_text);
    }

    void setNote(const OverlapNote &note)
    {
        m_text->setText(note.text);
        m_text->setColour(note.stronger ? MktColor::orange : RDColor::secondary);
        // The label takes its new text and colour by itself; only the background painted here
        // depends on the flag, so a repaint is asked for just when that changes.
        if (m_stronger != note.stronger) {
            m_stronger = note.stronger;
            update();
        }
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 6, 6);
        painter.fillPath(path, MktColor::orange.color(m_stronger ? 0.14 : 0.07));
    }

private:
    TextLabel *m_text;
    bool m_stronger = false;
};

// One post of the event: platform, title, account, views and the link to it.
class DetailPostRow final : public QWidget
{
public:
    // No link button is made here, because only setPost() knows whether the post has a usable
    // address.
    DetailPostRow(LinkOpener opener, QWidget *parent)
        : QWidget(parent)
        , m_opener(std::move(opener))
        , m_layout(new QHBoxLayout(this))
        , m_platform(platformChip(QString(), false, this))
        , m_title(new TextLabel(QString(), mktCalloutFont(), RDColor::ink, this))
        , m_account(new TextLabel(QString(), mktCalloutFont(), RDColor::secondary, this))
        , m_views(detailFigure(mktCalloutFont(), RDColor::secondary, this))
    {
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_layout->setSpacing(8);
        m_layout->addWidget(m_platform);
        m_layout->addWidget(m_title, 1);
        m_layout->addWidget(m_account);
        m_layout->addWidget(m_views);
    }

    void setPost(const CampaignPost &post)
    {
        setPlatformChip(m_platform, post.platform, false);
        m_title->setText(post.title);
        m_title->setToolTip(plainToolTip(post.title));
        showOptionalText(m_account, post.account);
        showOptionalText(m_views, post.views ? std::optional<QString>(mktCountText(*post.views)) : std::nullopt);
        // A new address goes to the link on screen, so a link the user tabbed to keeps the focus.
        const std::optional<QUrl> link = postLink(post.url);
        if (!link) {
            // The pointer is nulled in the same step that retires the button, so a later post with
            // a link gets a new button instead of writing to the retired one.
            retireWidget(std::exchange(m_link, nullptr));
        } else if (m_link) {
            m_link->setUrl(*link);
        } else {
            m_link = new PostLinkButton(*link, m_opener, this);
            m_layout->addWidget(m_link);
            // The row may already be on screen, and a child added to a visible parent stays hidden
            // until shown.
            m_link->show();
        }
    }

private:
    LinkOpener m_opener;
    QHBoxLayout *m_layout;
    MktChip *m_platform;
    TextLabel *m_title;
    TextLabel *m_account;
    TextLabel *m_views;
    PostLinkButton *m_link = nullptr;
};

StatusBadge::StatusBadge(const Event &event, QWidget *parent)
    : MktChip(QString(), RDColor::secondary, RDColor::secondary, mktSmallFont(QFont::DemiBold), QSize(8, 3), parent)
{
    // The empty text and the colours given to the base are placeholders that this call replaces at
    // once.
    setEvent(event);
}

void StatusBadge::setEvent(const Event &event)
{
    const StatusBadgeText badge = statusBadgeText(event);
    // One tone gives both colours, the second at an alpha of 0.14, so a new tone needs no colour
    // pair of its own.
    setChip(badge.text, toneColour(badge.tone), toneColour(badge.tone).withAlpha(0.14));
    setToolTip(plainToolTip(badge.help));
}

Takeaway::Takeaway(const Event &event, QWidget *parent)
    : QWidget(parent)
    , m_lead(detailLine(QString(), uiFont(13, QFont::Medium), RDColor::ink, this))
    , m_after(detailLine(QString(), mktCalloutFont(), RDColor::secondary, this))
    , m_pattern(detailLine(QString(), mktCalloutFont(), RDColor::secondary, this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    for (TextLabel *label : {m_lead, m_after, m_pattern})
        column->addWidget(label);
    setEvent(event);
}

void Takeaway::setEvent(const Event &event)
{
    const TakeawayText text = takeawayText(event);
    m_lead->setText(text.lead);
    m_lead->setColour(text.noneRanked ? RDColor::secondary : RDColor::ink);
    showOptionalText(m_after, text.after);
    showOptionalText(m_pattern, text.pattern);
    // m_lines repeats the visible sentences as plain strings, the lead first and then those that
    // exist, so it has one to three entries. It is rebuilt here with the labels and would go stale
    // if either were changed alone.
    m_lines = QStringList{text.lead};
    for (const std::optional<QString> &line : {text.after, text.pattern}) {
        if (line)
            m_lines << *line;
    }
}

// An empty opener is replaced by the default one, as in setLinkOpener(), so that the links of the
// post rows have something to call. Members are initialised before the body runs, and the badge
// and the takeaway already read the event there.
EventDetail::EventDetail(const Input &input, LinkOpener opener, QWidget *parent)
    : QWidget(parent)
    , m_input(input)
    , m_opener(opener ? std::move(opener) : defaultLinkOpener())
    , m_symbol(new MktSymbol(QString(), 16, RDColor::ink, QSize(18, 20), this))
    , m_title(new TextLabel(QString(), uiFont(17, QFont::DemiBold), RDColor::ink, this))
    , m_day(detailFigure(mktCalloutFont(), RDColor::secondary, this))
    , m_views(detailFigure(mktCalloutFont(), RDColor::secondary, this))
    , m_badge(new StatusBadge(input.event, this))
    , m_posts(new QWidget(this))
    , m_takeaway(new Takeaway(input.event, this))
    , m_changed(detailLine(QString(), mktCalloutFont(), RDColor::secondary, this))
    , m_overlap(new DetailOverlapNote(this))
    , m_statusNote(detailLine(QString(), mktCalloutFont(), RDColor::secondary, this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(m_symbol);
    m_title->setKeepsIdealWidth(true);
    header->addWidget(m_title);
    header->addWidget(m_day);
    header->addWidget(m_views);
    header->addStretch(1);
    header->addSpacing(8);
    header->addWidget(m_badge);
    column->addLayout(header);

    auto *posts = new QVBoxLayout(m_posts);
    posts->setContentsMargins(0, 0, 0, 0);
    posts->setSpacing(6);
    // The placers of both columns have to be set before showInput(), which makes the first rows
    // and panels.
    m_postRows.setPlacer(boxPlacer(posts));
    column->addWidget(m_posts);
    column->addWidget(m_takeaway);
    column->addWidget(m_changed);
    column->addWidget(m_overlap);
    column->addWidget(m_statusNote);
    // count() is taken after the header and the five fixed widgets have been added, so it is 6
    // here and stands for the place below them. A new fixed widget belongs above this line.
    m_panels.setPlacer(boxPlacer(column, column->count()));
    showInput();
}

void EventDetail::setInput(const Input &input)
{
    // Equal input stops here, so a feed that brings nothing new for this event leaves its widgets
    // untouched.
    if (input == m_input)
        return;
    m_input = input;
    showInput();
}

void EventDetail::setLinkOpener(LinkOpener opener)
{
    m_opener = opener ? std::move(opener) : defaultLinkOpener();
}

QList<GroupPanel *> EventDetail::panels() const
{
    return m_panels.widgets();
}

void EventDetail::showInput()
{
    const Event &event = m_input.event;
    m_symbol->setName(eventSymbol(event.kind));
    m_title->setText(eventTitle(event));
    m_day->setText(dayText(event.date, DayYear::shown));
    showOptionalText(m_views, eventViewsText(event));
    m_badge->setEvent(event);

    // Links open through the detail, so a new opener reaches the rows already made.
    const LinkOpener open = [this](const QUrl &url) { m_opener(url); };
    // The keys are collected anew on each pass. setPost() runs on the row whether it was just made
    // or already there, because a new row starts empty.
    DistinctKeys postKeys;
    for (const CampaignPost &post : event.posts)
        m_postRows.ensure(postKeys.take(post.id), [&] { return new DetailPostRow(open, m_posts); })->setPost(post);
    // This must follow the loop, when the list holds the keys of all the posts; an earlier call
    // would work from a partial list.
    m_postRows.reconcile(postKeys.list());
    // An empty container left visible would still cost the column its spacing.
    m_posts->setVisible(!event.posts.empty());

    const bool measured = isMeasuredStatus(event.status);
    m_takeaway->setEvent(event);
    // An unmeasured event hides the takeaway and has its status note to speak for it when it is
    // pending or has no baseline.
    m_takeaway->setVisible(measured);
    showOptionalText(m_changed, changedFieldsText(event));
    const std::optional<OverlapNote> overlap = overlapNote(event);
    if (overlap)
        m_overlap->setNote(*overlap);
    // Without an overlap the old note keeps its text but is hidden, and setNote() replaces the
    // text before it is shown again.
    m_overlap->setVisible(overlap.has_value());
    showOptionalText(m_statusNote, statusNote(event));

    DistinctKeys panelKeys;
    if (measured) {
        for (const GroupPanelSpec &spec : groupPanels(event)) {
            // The titles serve as keys, so a panel stays the same widget across updates as long as
            // its title does. spec.group points into m_input.event, which doesn't change during
            // the loop.
            const GroupPanel::Input input{spec.title, spec.hint, *spec.group, event.afterDays, m_input.crowding};
            m_panels.ensure(panelKeys.take(spec.title), [&] { return new GroupPanel(input, this); })->setInput(input);
        }
    }
    // This stays outside the condition: for an unmeasured event the key list is empty, and the
    // column still has to be told so that panels from earlier input don't remain.
    m_panels.reconcile(panelKeys.list());
}

} // namespace velmora::posts
