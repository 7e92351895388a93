#pragma once

#include "design/Palette.h"
#include "pages/opportunities/OpportunitiesPayload.h"
#include "store/TrackedApp.h"

#include <QFont>
#include <QList>
#include <QString>

#include <optional>

// The order, selection and wording of the rival moves card, free of widgets.
namespace velmora::opportunities {

struct AppMove
{
    TrackedApp app;
    RivalMove move;
    friend bool operator==(const AppMove &, const AppMove &) = default;
};

// Newest first by the day text; moves of one day keep the order they came in.
QList<AppMove> sortedMoves(const QList<AppMove> &moves);
// Collapsed: the first `initial` important moves; open: every move.
QList<AppMove> shownMoves(const QList<AppMove> &sorted, bool showAll, qsizetype initial);
// The toggle stays (in either form) while the collapsed list leaves any move out.
bool movesNeedToggle(const QList<AppMove> &moves, qsizetype initial);
// The card's count line, over the important moves only.
QString passedSummary(const QList<AppMove> &moves);

QString moveRivalName(const RivalMove &move);
QString moveDetailLine(const RivalMove &move);

struct MoveAction
{
    QString text;
    DynamicColor colour;
    QFont::Weight weight = QFont::Normal;
    friend bool operator==(const MoveAction &, const MoveAction &) = default;
};
MoveAction moveAction(const RivalMove &move);

QString moveTermsLabel(const QStringList &terms);

// The user's place before and after a pass; none for other kinds.
struct MovePositions
{
    QString before;
    QString now;
    bool worse = false;
    friend bool operator==(const MovePositions &, const MovePositions &) = default;
};
std::optional<MovePositions> movePositions(const RivalMove &move);

} // namespace velmora::opportunities
