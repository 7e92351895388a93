/*
 * Paints events as a scrolling column of rows and turns a click on a row into a signal carrying
 * its event id. EventList::setEvents feeds the events into keyed rows, and EventRow::setEvent
 * prepares the strings that paintEvent later draws. Selection is separate state: neither new
 * events nor a click changes it, so the owner calls setSelectedId after either, and a row made
 * later starts unselected.
 */
#include "pages/posts/EventList.h"

#include "design/DayText.h"
#include "design/DistinctKey.h"
#include "design/Fonts.h"
#include "design/Symbols.h"
#include "design/chart/ChartMarks.h"
#include "pages/posts/CampaignModel.h"
#include "pages/posts/MarketingStyle.h"
#include "pages/posts/MarketingTexts.h"
#include "pages/posts/MarketingWords.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace velmora::posts {

EventRow::EventRow(const Event &event, QWidget *parent) : QAbstractButton(parent)
{
    setFixedHeight(30);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setEvent(event);
}

void EventRow::setEvent(const Event &event)
{
    m_id = event.id;
    m_symbol = eventSymbol(event.kind);
    m_day = dayText(event.date);
    m_title = eventListTitle(event);
    // The test is for presence, so zero views still give a text; without a figure paintEvent
    // leaves the whole right side to the title.
    m_views = event.views ? std::optional<QString>(mktCountText(*event.views)) : std::nullopt;
    // paintEvent draws m_title itself; the button's own text is what Qt's accessibility reads out
    // as its name.
    setText(m_title);
    update();
}

void EventRow::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

QSize EventRow::sizeHint() const
{
    return QSize(200, 30);
}

void EventRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    if (m_selected) {
        QPainterPath path;
        path.addRoundedRect(box, 8, 8);
        painter.fillPath(path, MktColor::selectedRow.color());
    }
    // The left edge runs 8, then symbol 18 and gap 8, so the day starts at 34; day 46 and gap 8
    // put the title at 88.
    double x = 8;
    const double right = box.width() - 8;
    drawSymbol(painter, m_symbol, QRectF(x, 0, 18, box.height()), 14, MktColor::tertiary.color());
    x += 18 + 8;
    chart::drawLabel(painter, QRectF(x, 0, 46, box.height()), m_day, mktCalloutFont(), RDColor::secondary.color(),
                     Qt::AlignLeft | Qt::AlignVCenter);
    x += 46 + 8;
    double titleRight = right;
    if (m_views) {
        const QFont font = mktSmallFont();
        const double w = QFontMetricsF(font).horizontalAdvance(*m_views) + 1;
        chart::drawLabel(painter, QRectF(right - w, 0, w, box.height()), *m_views, font, RDColor::secondary.color(),
                         Qt::AlignRight | Qt::AlignVCenter);
        // In a row 300 wide, right is 292; views measuring 40 with the extra pixel start at 252
        // and the title ends at 244.
        titleRight = right - w - 8;
    }
    // In a very narrow row the title's right edge can fall left of x, so its width stops at zero
    // instead of going negative.
    chart::drawLabel(painter, QRectF(x, 0, std::max(0.0, titleRight - x), box.height()), m_title, mktCalloutFont(),
                     RDColor::ink.color(), Qt::AlignLeft | Qt::AlignVCenter);
}

EventList::EventList(QWidget *parent)
    : QScrollArea(parent)
    , m_column(new QWidget)
    , m_layout(new QVBoxLayout(m_column))
    , m_rows(boxPlacer(m_layout))
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // Takes the spare height when the rows are shorter than the viewport, since the rows are fixed
    // at 30.
    m_layout->addStretch(1);
    setWidget(m_column);
    // The card shows through: the scroll area would otherwise paint its own background.
    m_column->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QList<EventRow *> EventList::rows() const
{
    return m_rows.widgets();
}

void EventList::setEvents(const std::vector<Event> &events)
{
    if (events == m_events)
        return;
    m_events = events;
    DistinctKeys keys;
    for (const Event &event : events) {
        EventRow *row = m_rows.ensure(keys.take(event.id), [this] {
            auto *made = new EventRow(Event{}, m_column);
            // The id is read at the click, not captured, because setEvent may have changed it
            // since the row was made.
            connect(made, &QAbstractButton::clicked, this, [this, made] { emit selected(made->eventId()); });
            return made;
        });
        row->setEvent(event);
    }
    m_rows.reconcile(keys.list());
}

void EventList::setSelectedId(const std::optional<QString> &selectedId)
{
    // No id clears every row; rows whose state stays the same return early and are not repainted.
    for (EventRow *row : rows())
        row->setSelected(selectedId && row->eventId() == *selectedId);
}

} // namespace velmora::posts
