#pragma once

#include "design/Card.h"
#include "design/KeyedColumn.h"
#include "pages/opportunities/MoveTexts.h"

#include <QWidget>

#include <optional>

class QHBoxLayout;

namespace velmora {
class AppStoreIcon;
class LeadBlockLayout;
class RDCardHeader;
class RowAppIcon;
class ShowMoreButton;
class TextLabel;
}

namespace velmora::opportunities {

// One rival move: day, icons, the rival with a detail line, what it did, on which searches, and for a
// pass the user's place before and after; what it did goes under the rival when the row is narrow. Dimmed unless the service marks it important. Every row but
// the first draws the divider above it. Made once for its move's key and fed in place.
class MoveRow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MoveRow)

public:
    struct Input
    {
        RivalMove move;
        std::optional<TrackedApp> app; // the tracked app whose icon leads the row
        bool first = false;
        friend bool operator==(const Input &, const Input &) = default;
    };

    explicit MoveRow(const Input &input, QWidget *parent = nullptr);
    // An equal input does nothing.
    void setInput(const Input &input);
    const RivalMove &move() const { return m_input.move; }
    // The width the day, the icons and the rival's name and detail take whole, and the width from
    // which they stand beside what the rival did (below it, that goes under them).
    int whoWidth() const;
    void setWhoBesideFrom(int width);

private:
    void showInput();
    void showIcon();

    Input m_input;
    QWidget *m_line;
    QWidget *m_content; // dimmed, without the divider
    QHBoxLayout *m_layout; // the day, the icons, the rival's name and detail
    LeadBlockLayout *m_row;
    TextLabel *m_day;
    RowAppIcon *m_icon = nullptr;
    AppStoreIcon *m_rivalIcon;
    TextLabel *m_name;
    TextLabel *m_detail;
    TextLabel *m_action;
    TextLabel *m_terms;
    TextLabel *m_before;
    QWidget *m_arrow;
    TextLabel *m_now;
};

// The rival moves card: newest first, the important ones while collapsed, every move when opened. The
// rows are kept by their moves' keys, so a refresh keeps the rows that stay (and their hover and focus).
class RivalMoves final : public Card
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RivalMoves)

public:
    RivalMoves(const QList<AppMove> &moves, bool showIcons, qsizetype initial, bool showAll = false,
               QWidget *parent = nullptr);

    bool showAll() const { return m_showAll; }
    void setShowAll(bool showAll);
    struct Input
    {
        QList<AppMove> moves;
        bool showIcons = false;
        friend bool operator==(const Input &, const Input &) = default;
    };

    // New moves for the kept card: an equal list does nothing; the opened or collapsed list stays.
    void setInput(const Input &input);
    // The rows shown, in order.
    QList<MoveRow *> rows() const { return m_rowList.widgets(); }
    // Shown while the collapsed list leaves a move out.
    ShowMoreButton *toggle() const { return m_toggle; }

signals:
    void showAllChanged(bool showAll);

private:
    void showMoves();

    Input m_input; // the moves sorted
    qsizetype m_initial;
    bool m_showAll;
    RDCardHeader *m_header;
    QWidget *m_rows;
    KeyedColumn<MoveRow> m_rowList;
    QWidget *m_footer;
    QWidget *m_footerLine;
    ShowMoreButton *m_toggle;
};

} // namespace velmora::opportunities
