#pragma once

#include "design/Card.h"
#include "pages/opportunities/MoveTexts.h"

#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace velmora {
class ShowMoreButton;
}

namespace velmora::opportunities {

// One rival move: day, icons, the rival with a detail line, what it did, on which searches, and for a
// pass the user's place before and after. Dimmed unless the service marks it important.
class MoveRow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MoveRow)

public:
    MoveRow(const RivalMove &move, const std::optional<TrackedApp> &app, QWidget *parent = nullptr);
    const RivalMove &move() const { return m_move; }

private:
    RivalMove m_move;
};

// The rival moves card: newest first, the important ones while collapsed, every move when opened.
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
    QList<MoveRow *> rows() const;
    ShowMoreButton *toggle() const { return m_toggle; }

signals:
    void showAllChanged(bool showAll);

private:
    void fillRows();
    void setHeader();

    Input m_input; // the moves sorted
    qsizetype m_initial;
    bool m_showAll;
    QWidget *m_header = nullptr;
    QWidget *m_rows;
    QVBoxLayout *m_rowsLayout;
    ShowMoreButton *m_toggle = nullptr;
};

} // namespace velmora::opportunities
