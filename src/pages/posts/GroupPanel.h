#pragma once

#include "design/KeyedColumn.h"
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

class GroupMoveRow;
class GroupSummaryLine;

// One keyword group of an event: its title and count, the burst and week-on summaries, and its searches
// with their ranks before, in the burst and a week on, the biggest moves first. Eight rows until the
// user asks for the rest; it never folds again, and new figures for the group keep it unfolded.
class GroupPanel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GroupPanel)

public:
    struct Input
    {
        QString title;
        QString hint;
        KeywordGroup group;
        std::int64_t afterDays = 0;
        QMap<QString, Crowding> crowding;
        friend bool operator==(const Input &, const Input &) = default;
    };

    explicit GroupPanel(const Input &input, QWidget *parent = nullptr);
    GroupPanel(const QString &title, const QString &hint, const KeywordGroup &group, std::int64_t afterDays,
               const QMap<QString, Crowding> &crowding, QWidget *parent = nullptr);

    // An equal input does nothing; rows of searches that stay are fed in place.
    void setInput(const Input &input);
    const Input &input() const { return m_input; }

    bool isExpanded() const { return m_expanded; }
    void expand();
    // The searches of the rows shown, in order.
    QStringList shownTerms() const;
    // The rows shown, in order.
    QList<QWidget *> rows() const;
    // The button that unfolds the rest; none while every row shows.
    RDLink *moreButton() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showInput();
    void showRows();
    void arrangeSummaries();

    Input m_input;
    std::vector<KeywordMove> m_ordered;
    bool m_expanded = false;
    QWidget *m_titleBlock = nullptr;
    TextLabel *m_title = nullptr;
    TextLabel *m_count = nullptr;
    QBoxLayout *m_summaryLayout = nullptr;
    GroupSummaryLine *m_burst = nullptr;
    GroupSummaryLine *m_weekOn = nullptr;
    TextLabel *m_none = nullptr;
    QWidget *m_table = nullptr;
    KeyedColumn<GroupMoveRow> m_rows;
    RDLink *m_more = nullptr;
    QStringList m_shownTerms;
};

} // namespace velmora::posts
