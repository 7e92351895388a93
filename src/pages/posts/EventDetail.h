#pragma once

#include "design/KeyedColumn.h"
#include "pages/posts/MarketingRecords.h"
#include "pages/posts/MarketingStyle.h"

#include <QMap>
#include <QWidget>

namespace velmora {
class TextLabel;
}

namespace velmora::posts {

class GroupPanel;

// How far an event's measurement has come, as a tinted capsule; hovering names the three windows.
class StatusBadge final : public MktChip
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StatusBadge)

public:
    explicit StatusBadge(const Event &event, QWidget *parent = nullptr);
    void setEvent(const Event &event);
};

// What an event's searches did: the burst sentence, whether the lift held, and the niche pattern.
class Takeaway final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Takeaway)

public:
    explicit Takeaway(const Event &event, QWidget *parent = nullptr);
    void setEvent(const Event &event);
    QStringList lines() const { return m_lines; }

private:
    TextLabel *m_lead;
    TextLabel *m_after;
    TextLabel *m_pattern;
    QStringList m_lines;
};

class DetailOverlapNote;
class DetailPostRow;

// The picked event: what it was, its posts, the takeaway, what else happened in its window, and its
// keyword panels. Made for one event id; new figures for that event are fed in place, so the panels
// keep whether they are unfolded.
class EventDetail final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EventDetail)

public:
    struct Input
    {
        Event event;
        QMap<QString, Crowding> crowding;
        friend bool operator==(const Input &, const Input &) = default;
    };

    explicit EventDetail(const Input &input, LinkOpener opener = {}, QWidget *parent = nullptr);

    // The same event with other figures; an equal one does nothing.
    void setInput(const Input &input);
    void setLinkOpener(LinkOpener opener);

    const QString &eventId() const { return m_input.event.id; }
    const Event &event() const { return m_input.event; }
    QList<GroupPanel *> panels() const;

private:
    void showInput();

    Input m_input;
    LinkOpener m_opener;
    MktSymbol *m_symbol;
    TextLabel *m_title;
    TextLabel *m_day;
    TextLabel *m_views;
    StatusBadge *m_badge;
    QWidget *m_posts;
    KeyedColumn<DetailPostRow> m_postRows;
    Takeaway *m_takeaway;
    TextLabel *m_changed;
    DetailOverlapNote *m_overlap;
    TextLabel *m_statusNote;
    KeyedColumn<GroupPanel> m_panels;
};

} // namespace velmora::posts
