#pragma once

#include "design/AppChipsSlot.h"
#include "design/Card.h"
#include "design/KeyedColumn.h"
#include "design/RankSummaries.h"
#include "store/TrackedApp.h"

#include <QList>

#include <optional>
#include <vector>

class QHBoxLayout;

namespace velmora {
class AdaptiveGridLayout;
class LeadBlockLayout;
class ShowMoreButton;
class TextLabel;
} // namespace velmora

namespace velmora::top10 {

class Top10MovesColumn;

// "Changes": the searches that entered and left the top 10 against the comparison, side by side (one above the other in a narrow card), the
// app filter over them on a page of several apps and "show all" under them when either list is long.
// Each move's row is kept by the move's id and takes its new ranks in place.
class Top10ChangesCard final : public Card
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Top10ChangesCard)

public:
    struct Input
    {
        QList<TrackedApp> apps;
        std::optional<QString> filter;
        QString against; // "a week ago"
        std::vector<Top10Move> entered;
        std::vector<Top10Move> left;
        bool showAll = false;
        friend bool operator==(const Input &, const Input &) = default;
    };

    explicit Top10ChangesCard(QWidget *parent = nullptr);

    const Input &input() const { return m_input; }
    void setInput(const Input &input);
    ShowMoreButton *toggle() const { return m_more; }
    AppFilterChips *chips() const { return m_chips.chips(); }

signals:
    void filterPicked(const std::optional<QString> &filter);
    void showAllPicked(bool showAll);

private:
    Input m_input;
    bool m_fed = false;
    QHBoxLayout *m_header; // the title and the app chips
    QWidget *m_words;
    LeadBlockLayout *m_headLayout; // those words, and the comparison at their end or below them
    AppChipsSlot m_chips;
    TextLabel *m_against;
    AdaptiveGridLayout *m_columns; // Entered and Left
    Top10MovesColumn *m_entered;
    Top10MovesColumn *m_leftColumn;
    ShowMoreButton *m_more;
};

} // namespace velmora::top10
