/*
 * Shows the events card: a kind filter above a list and the detail of one event, or a single
 * sentence when there are no events. A change of data, kind or click updates its member and then
 * runs refresh(), which works out the segments, the shown events and the picked event again from
 * m_data, m_filter and m_selectedId. The clicked id is kept apart from the picked event, so a
 * click that matches nothing shown falls back to another event without being erased. The
 * constructor calls refresh() last because it touches nearly all the child widgets.
 */
#include "pages/posts/CampaignImpact.h"

#include "design/CardPainter.h"
#include "design/KeyedColumn.h"
#include "design/SegmentedControl.h"
#include "design/TextLabel.h"
#include "pages/posts/CampaignModel.h"
#include "pages/posts/EventDetail.h"
#include "pages/posts/EventList.h"
#include "pages/posts/ListDetailLayout.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace velmora::posts {

namespace {

// The 1-point separator between the list and the detail.
class ImpactDivider final : public QWidget
{
public:
    explicit ImpactDivider(QWidget *parent) : QWidget(parent) { setFixedWidth(1); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), RDColor::border.color());
    }
};

} // namespace

CampaignImpact::CampaignImpact(const Campaigns &data, QWidget *parent)
    : QWidget(parent)
    , m_data(data)
    , m_opener(defaultLinkOpener())
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // The sentence sits in a box of its own so that its padding goes with it when events arrive.
    m_emptyBox = new QWidget(this);
    auto *emptyBox = new QVBoxLayout(m_emptyBox);
    emptyBox->setContentsMargins(18, 20, 18, 20);
    m_empty = new TextLabel(QStringLiteral("No giveaways, posts or releases in these days."), mktCalloutFont(),
                            RDColor::secondary, m_emptyBox);
    m_empty->setAlignment(Qt::AlignCenter);
    emptyBox->addWidget(m_empty);
    outer->addWidget(m_emptyBox);

    m_body = new QWidget(this);
    auto *body = new QVBoxLayout(m_body);
    body->setContentsMargins(18, 16, 18, 16);
    body->setSpacing(14);
    m_filterRow = new QWidget(m_body);
    auto *filterRow = new QHBoxLayout(m_filterRow);
    filterRow->setContentsMargins(0, 0, 0, 0);
    // The segments start empty; refresh() fills them from the events.
    m_kindFilter = new SegmentedControl({}, m_filterRow);
    m_kindFilter->setAccessibleName(QStringLiteral("Kind"));
    filterRow->addWidget(m_kindFilter);
    connect(m_kindFilter, &SegmentedControl::activated, this, [this](int index) {
        // The control reports a position, and m_segmentTags holds the kind at the same position.
        // The check drops an index that has no tag, such as -1.
        if (index >= 0 && index < m_segmentTags.size())
            setFilter(m_segmentTags.at(index));
    });
    filterRow->addStretch(1);
    body->addWidget(m_filterRow);

    auto *split = new QWidget(m_body);
    m_split = new ListDetailLayout(ListDetailMetrics{}, split);
    // The list's parent is the widget that carries the split layout. refresh() takes it back
    // through m_list->parentWidget() so that each new detail lands beside the list.
    m_list = new EventList(split);
    m_split->addWidget(m_list);
    m_split->addWidget(new ImpactDivider(split));
    connect(m_list, &EventList::selected, this, &CampaignImpact::selectEvent);
    body->addWidget(split);
    outer->addWidget(m_body);
    refresh();
}

void CampaignImpact::setData(const Campaigns &data)
{
    m_data = data;
    refresh();
}

void CampaignImpact::setLinkOpener(LinkOpener opener)
{
    m_opener = opener ? std::move(opener) : defaultLinkOpener();
    // The detail keeps an opener of its own, so one already on screen has to be told.
    if (m_detail)
        m_detail->setLinkOpener(m_opener);
}

void CampaignImpact::setFilter(const QString &filter)
{
    // Choosing the current kind again must stop here, or it would drop the clicked event.
    if (filter == m_filter)
        return;
    m_filter = filter;
    m_selectedId.reset();
    refresh();
}

void CampaignImpact::selectEvent(const QString &eventId)
{
    // The id isn't checked against the list; an unknown one makes pickedEventIndex() use its
    // fallbacks.
    m_selectedId = eventId;
    refresh();
}

std::optional<QString> CampaignImpact::pickedEventId() const
{
    // This repeats the filtering and picking of refresh(), so both must keep using the same two
    // functions for the answer to match the detail on screen.
    const std::vector<Event> shown = shownEvents(m_data.events, m_filter);
    const std::optional<std::size_t> picked = pickedEventIndex(shown, m_selectedId);
    if (!picked)
        return std::nullopt;
    return shown[*picked].id;
}

void CampaignImpact::refresh()
{
    const std::vector<Event> &all = m_data.events;
    m_emptyBox->setVisible(all.empty());
    m_body->setVisible(!all.empty());

    const std::vector<KindSegment> segments = kindSegments(all);
    // Tags and labels are filled in one loop so that their positions stay paired for the filter's
    // callback.
    m_segmentTags.clear();
    QStringList labels;
    for (const KindSegment &segment : segments) {
        m_segmentTags << segment.tag;
        labels << segment.label;
    }
    m_kindFilter->setLabels(labels);
    // The kept filter may have no segment in a new feed. indexOf() then gives -1, the list is
    // empty and no event is picked.
    m_kindFilter->setCurrentIndex(int(m_segmentTags.indexOf(m_filter)));

    const std::vector<Event> shown = shownEvents(all, m_filter);
    const std::optional<std::size_t> picked = pickedEventIndex(shown, m_selectedId);
    m_list->setEvents(shown);
    // The list marks the picked event, which may be one the user never clicked.
    m_list->setSelectedId(picked ? std::optional<QString>(shown[*picked].id) : std::nullopt);

    // The detail is made for one event: another pick starts a fresh one (its panels folded), while new
    // figures of the same event are fed to the detail on screen.
    if (m_detail && (!picked || m_detail->eventId() != shown[*picked].id)) {
        retireWidget(m_detail);
        // With the pointer cleared, the branch below makes a new detail when there is a picked
        // event.
        m_detail = nullptr;
    }
    if (picked && m_detail) {
        m_detail->setInput({ shown[*picked], m_data.crowding });
    } else if (picked) {
        m_detail = new EventDetail({ shown[*picked], m_data.crowding }, m_opener, m_list->parentWidget());
        m_split->addWidget(m_detail);
        // A child added to a parent that is already visible stays hidden until it is shown.
        m_detail->show();
    }
    // Another detail or other figures can change the height, so the layout drops what it has
    // cached and the parent is asked to lay out again.
    m_split->invalidate();
    updateGeometry();
}

void CampaignImpact::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    CardLook look = restingCardLook(16);
    look.shadowBlur = 0;
    // The half-unit inset keeps a one-unit outline drawn along this rectangle inside the widget
    // instead of half cut off.
    paintCard(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), look);
}

} // namespace velmora::posts
