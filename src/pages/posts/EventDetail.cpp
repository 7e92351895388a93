#include "pages/posts/EventDetail.h"

#include "design/DayText.h"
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

namespace velmora::posts {

namespace {

TextLabel *detailLine(const QString &text, const QFont &font, DynamicColor colour, QWidget *parent)
{
    auto *label = new TextLabel(text, font, colour, parent);
    label->setLines(TextLabel::Lines::wrap);
    return label;
}

TextLabel *detailFigure(const QString &text, const QFont &font, DynamicColor colour, QWidget *parent)
{
    auto *label = new TextLabel(text, font, colour, parent);
    label->setKeepsIdealWidth(true);
    return label;
}

// The note on other events in the window, on a faint orange panel (stronger when another event
// outweighs this one).
class DetailOverlapNote final : public QWidget
{
public:
    DetailOverlapNote(const OverlapNote &note, QWidget *parent) : QWidget(parent), m_stronger(note.stronger)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(10, 6, 10, 6);
        layout->addWidget(detailLine(note.text, mktSmallFont(), note.stronger ? MktColor::orange : RDColor::secondary, this));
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
    bool m_stronger;
};

QWidget *detailPostRow(const CampaignPost &post, const LinkOpener &opener, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(platformChip(post.platform, false, row));
    auto *title = new TextLabel(post.title, mktCalloutFont(), RDColor::ink, row);
    title->setToolTip(plainToolTip(post.title));
    layout->addWidget(title, 1);
    if (post.account) {
        auto *account = new TextLabel(*post.account, mktCalloutFont(), RDColor::secondary, row);
        layout->addWidget(account);
    }
    if (post.views)
        layout->addWidget(detailFigure(mktCountText(*post.views), mktCalloutFont(), RDColor::secondary, row));
    if (PostLinkButton *link = makePostLink(post.url, opener, row))
        layout->addWidget(link);
    return row;
}

} // namespace

StatusBadge::StatusBadge(const Event &event, QWidget *parent)
    : MktChip(statusBadgeText(event).text, toneColour(statusBadgeText(event).tone),
              toneColour(statusBadgeText(event).tone).withAlpha(0.14), mktSmallFont(QFont::DemiBold), QSize(8, 3), parent)
{
    setToolTip(plainToolTip(statusBadgeText(event).help));
}

Takeaway::Takeaway(const Event &event, QWidget *parent) : QWidget(parent)
{
    const TakeawayText text = takeawayText(event);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(detailLine(text.lead, uiFont(13, QFont::Medium), text.noneRanked ? RDColor::secondary : RDColor::ink, this));
    m_lines << text.lead;
    for (const std::optional<QString> &line : {text.after, text.pattern}) {
        if (!line)
            continue;
        column->addWidget(detailLine(*line, mktCalloutFont(), RDColor::secondary, this));
        m_lines << *line;
    }
}

EventDetail::EventDetail(const Event &event, const QMap<QString, Crowding> &crowding, LinkOpener opener, QWidget *parent)
    : QWidget(parent)
    , m_eventId(event.id)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(new MktSymbol(eventSymbol(event.kind), 16, RDColor::ink, QSize(18, 20), this));
    auto *title = new TextLabel(eventTitle(event), uiFont(17, QFont::DemiBold), RDColor::ink, this);
    title->setKeepsIdealWidth(true);
    header->addWidget(title);
    header->addWidget(detailFigure(dayText(event.date, DayYear::shown), mktCalloutFont(), RDColor::secondary, this));
    if (const std::optional<QString> views = eventViewsText(event))
        header->addWidget(detailFigure(*views, mktCalloutFont(), RDColor::secondary, this));
    header->addStretch(1);
    header->addSpacing(8);
    header->addWidget(new StatusBadge(event, this));
    column->addLayout(header);

    if (!event.posts.empty()) {
        auto *posts = new QVBoxLayout;
        posts->setSpacing(6);
        for (const CampaignPost &post : event.posts)
            posts->addWidget(detailPostRow(post, opener, this));
        column->addLayout(posts);
    }
    const bool measured = isMeasuredStatus(event.status);
    if (measured)
        column->addWidget(new Takeaway(event, this));
    if (const std::optional<QString> changed = changedFieldsText(event))
        column->addWidget(detailLine(*changed, mktCalloutFont(), RDColor::secondary, this));
    if (const std::optional<OverlapNote> note = overlapNote(event))
        column->addWidget(new DetailOverlapNote(*note, this));
    if (const std::optional<QString> note = statusNote(event))
        column->addWidget(detailLine(*note, mktCalloutFont(), RDColor::secondary, this));
    if (measured) {
        for (const GroupPanelSpec &spec : groupPanels(event))
            column->addWidget(new GroupPanel(spec.title, spec.hint, *spec.group, event.afterDays, crowding, this));
    }
}

QList<GroupPanel *> EventDetail::panels() const
{
    return findChildren<GroupPanel *>();
}

} // namespace velmora::posts
