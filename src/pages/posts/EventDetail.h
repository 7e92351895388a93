#pragma once

#include "pages/posts/MarketingRecords.h"
#include "pages/posts/MarketingStyle.h"

#include <QMap>
#include <QWidget>

namespace velmora::posts {

class GroupPanel;

// How far an event's measurement has come, as a tinted capsule; hovering names the three windows.
class StatusBadge final : public MktChip
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StatusBadge)

public:
    explicit StatusBadge(const Event &event, QWidget *parent = nullptr);
};

// What an event's searches did: the burst sentence, whether the lift held, and the niche pattern.
class Takeaway final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Takeaway)

public:
    explicit Takeaway(const Event &event, QWidget *parent = nullptr);
    QStringList lines() const { return m_lines; }

private:
    QStringList m_lines;
};

// The picked event: what it was, its posts, the takeaway, what else happened in its window, and its
// keyword panels. It keeps no state; the panels keep whether they are unfolded.
class EventDetail final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EventDetail)

public:
    EventDetail(const Event &event, const QMap<QString, Crowding> &crowding, LinkOpener opener = {}, QWidget *parent = nullptr);

    const QString &eventId() const { return m_eventId; }
    QList<GroupPanel *> panels() const;

private:
    QString m_eventId;
};

} // namespace velmora::posts
