#pragma once

#include "pages/posts/MarketingRecords.h"
#include "pages/posts/MarketingStyle.h"

#include <QWidget>

#include <optional>
#include <vector>

namespace velmora {
class SegmentedControl;
class TextLabel;
}

namespace velmora::posts {

class EventDetail;
class EventList;
class ListDetailLayout;

// The marketing events (giveaways, posts, releases) as a list filtered by kind, beside the detail of the
// picked one. The kind filter and the clicked event are the card's own: a new feed keeps them, and a
// change of kind clears the click.
class CampaignImpact final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CampaignImpact)

public:
    explicit CampaignImpact(const Campaigns &data, QWidget *parent = nullptr);

    void setData(const Campaigns &data);
    const Campaigns &data() const { return m_data; }
    // Opens post links (the desktop's browser until one is given).
    void setLinkOpener(LinkOpener opener);

    const QString &filter() const { return m_filter; }
    // A kind picked by the user: "all" or an event kind. Picking another kind forgets the clicked event.
    void setFilter(const QString &filter);
    const std::optional<QString> &selectedId() const { return m_selectedId; }
    // An event clicked in the list.
    void selectEvent(const QString &eventId);
    // The event the detail shows, clicked or picked for the user.
    std::optional<QString> pickedEventId() const;

    SegmentedControl *kindFilter() const { return m_kindFilter; }
    EventList *eventList() const { return m_list; }
    EventDetail *detail() const { return m_detail; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    Campaigns m_data;
    LinkOpener m_opener;
    QString m_filter = QStringLiteral("all");
    std::optional<QString> m_selectedId;

    QWidget *m_emptyBox;
    TextLabel *m_empty;
    QWidget *m_body;
    QWidget *m_filterRow;
    SegmentedControl *m_kindFilter;
    QStringList m_segmentTags;
    EventList *m_list;
    ListDetailLayout *m_split;
    EventDetail *m_detail = nullptr;
};

} // namespace velmora::posts
