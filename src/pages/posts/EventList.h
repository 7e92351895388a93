#pragma once

#include "design/KeyedColumn.h"
#include "pages/posts/MarketingRecords.h"

#include <QAbstractButton>
#include <QScrollArea>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace velmora::posts {

// One event of the list: kind symbol, day, title and views, tinted while picked.
class EventRow final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EventRow)

public:
    EventRow(const Event &event, QWidget *parent = nullptr);
    void setEvent(const Event &event);
    const QString &eventId() const { return m_id; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_id;
    QString m_symbol;
    QString m_day;
    QString m_title;
    std::optional<QString> m_views;
    bool m_selected = false;
};

// The events as a scrolling column of rows; a click reports the row's event id.
class EventList final : public QScrollArea
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EventList)

public:
    explicit EventList(QWidget *parent = nullptr);

    // Each event keeps its row (keyed by its id) and takes new figures in place; rows of events that
    // left go, and the scroll position stays.
    void setEvents(const std::vector<Event> &events);
    void setSelectedId(const std::optional<QString> &selectedId);
    QList<EventRow *> rows() const;

signals:
    void selected(const QString &eventId);

private:
    QWidget *m_column;
    QVBoxLayout *m_layout;
    KeyedColumn<EventRow> m_rows;
    std::vector<Event> m_events;
};

} // namespace velmora::posts
