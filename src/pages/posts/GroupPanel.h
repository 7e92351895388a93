#pragma once

#include "pages/posts/MarketingRecords.h"

#include <QMap>
#include <QWidget>

class QBoxLayout;
class QVBoxLayout;

namespace velmora {
class RDLink;
class TextLabel;
}

namespace velmora::posts {

// One keyword group of an event: its title and count, the burst and week-on summaries, and its searches
// with their ranks before, in the burst and a week on, the biggest moves first. Eight rows until the
// user asks for the rest; it never folds again.
class GroupPanel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GroupPanel)

public:
    GroupPanel(const QString &title, const QString &hint, const KeywordGroup &group, std::int64_t afterDays,
               const QMap<QString, Crowding> &crowding, QWidget *parent = nullptr);

    bool isExpanded() const { return m_expanded; }
    void expand();
    // The searches of the rows shown, in order.
    QStringList shownTerms() const;
    RDLink *moreButton() const { return m_more; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fillRows();
    void arrangeSummaries();

    KeywordGroup m_group;
    std::vector<KeywordMove> m_ordered;
    std::int64_t m_afterDays;
    QMap<QString, Crowding> m_crowding;
    bool m_expanded = false;
    QWidget *m_titleBlock = nullptr;
    QWidget *m_summaries = nullptr;
    QBoxLayout *m_summaryLayout = nullptr;
    QVBoxLayout *m_rows = nullptr;
    RDLink *m_more = nullptr;
    QStringList m_shownTerms;
};

} // namespace velmora::posts
