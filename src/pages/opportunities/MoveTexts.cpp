/*
 * Orders, filters and words the rival moves for display, without touching widgets. A list is meant
 * to go through sortedMoves first and then shownMoves, which keeps the order it is given, while
 * movesNeedToggle and passedSummary count over a list in any order. The per-move functions branch
 * on the text of the move's kind and have a fallback wording for kinds or fields they cannot use.
 * Nothing is stored between calls.
 */
#include "pages/opportunities/MoveTexts.h"

#include "design/DayText.h"
#include "design/TextFormat.h"
#include "pages/opportunities/OpportunitiesTexts.h"

#include <QDate>
#include <QSet>

#include <algorithm>

namespace velmora::opportunities {

namespace {

// The day in the first ten characters of a "yyyy-MM-dd" text, read strictly.
std::optional<QDate> moveDayOf(const std::optional<QString> &text)
{
    // Characters after the tenth are ignored, so a full timestamp gives its day as well.
    if (!text || text->size() < 10)
        return std::nullopt;
    const QString head = text->left(10);
    for (qsizetype i = 0; i < 10; ++i) {
        const QChar c = head.at(i);
        const bool dash = i == 4 || i == 7;
        // The digits are checked one by one because toInt alone would also take a sign or spaces,
        // as in "+202".
        if (dash ? c != QLatin1Char('-') : (c < QLatin1Char('0') || c > QLatin1Char('9')))
            return std::nullopt;
    }
    // A text of the right shape can still name no real day: "2023-02-30" gets this far and is
    // refused by isValid.
    const QDate date(head.left(4).toInt(), head.mid(5, 2).toInt(), head.mid(8, 2).toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace

QList<AppMove> sortedMoves(const QList<AppMove> &moves)
{
    QList<AppMove> sorted = moves;
    // Year, month and day stand in falling weight with fixed digits, so comparing the texts
    // compares the days. The comparison must stay strict for equal dates to count as ties.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const AppMove &x, const AppMove &y) { return x.move.date > y.move.date; });
    return sorted;
}

QList<AppMove> shownMoves(const QList<AppMove> &sorted, bool showAll, qsizetype initial)
{
    if (showAll)
        return sorted;
    QList<AppMove> shown;
    for (const AppMove &entry : sorted) {
        // Tested before appending, so an `initial` of 0 gives an empty list.
        if (shown.size() >= initial)
            break;
        if (entry.move.important)
            shown.append(entry);
    }
    return shown;
}

bool movesNeedToggle(const QList<AppMove> &moves, qsizetype initial)
{
    const qsizetype important =
        std::count_if(moves.cbegin(), moves.cend(), [](const AppMove &entry) { return entry.move.important; });
    // The smaller of the two is the length of the collapsed list. With `initial` 3 and 2 important
    // moves out of 5, 2 < 5 keeps the toggle; with 3 moves, all important, 3 < 3 drops it.
    return std::min(initial, important) < moves.size();
}

QString passedSummary(const QList<AppMove> &moves)
{
    QList<RivalMove> important;
    for (const AppMove &entry : moves) {
        if (entry.move.important)
            important.append(entry.move);
    }
    // The headline counts distinct passers, not moves. Important moves without a passer lead to
    // the second wording, and no important move at all to the last.
    const qsizetype passers = distinctPassers(important);
    if (passers > 0)
        return QStringLiteral("%1 %2 passed you in 14 days")
            .arg(passers)
            .arg(passers == 1 ? QStringLiteral("app") : QStringLiteral("apps"));
    if (!important.isEmpty())
        return QStringLiteral("No one passed you in 14 days");
    return QStringLiteral("Quiet on your top-10 searches");
}

QString moveRivalName(const RivalMove &move)
{
    return move.app.name.value_or(QStringLiteral("App %1").arg(move.app.appStoreId));
}

// The line under a move, by the first case that fits: the list of passers, the former name, or the
// ratings count with a recent launch. An overtake with fewer than two passers and a rename without
// its former name both end in the ratings line.
QString moveDetailLine(const RivalMove &move)
{
    const QString joint = QStringLiteral(" \u00B7 ");
    if (move.kind == QLatin1String("overtook") && move.passedBy.size() >= 2) {
        QStringList passers;
        for (const RivalMove::Passer &passer : move.passedBy)
            passers.append(QStringLiteral("#%1 ").arg(passer.pos) + passer.name.value_or(QStringLiteral("unknown app")));
        return passers.join(joint);
    }
    if (move.kind == QLatin1String("renamed") && move.before)
        return QStringLiteral("was \u201C") + *move.before + QStringLiteral("\u201D");
    QStringList parts{compactRatingCount(move.app.reviews) +
                      (move.app.reviews == 1 ? QStringLiteral(" rating") : QStringLiteral(" ratings"))};
    const std::optional<QDate> released = moveDayOf(move.app.releasedAt);
    const std::optional<QDate> moved = moveDayOf(move.date);
    if (released && moved) {
        const qint64 days = released->daysTo(*moved);
        // Both ends count, and a release dated after the move gives a negative number and is left
        // out. Released on 1 May, an app moving on 31 May is 30 days old and gets the launch note;
        // on 1 June it is 31 and does not.
        if (days >= 0 && days <= 30)
            parts.append(QStringLiteral("launched ") + dayText(move.app.releasedAt));
    }
    return parts.join(joint);
}

MoveAction moveAction(const RivalMove &move)
{
    if (move.kind == QLatin1String("overtook")) {
        // The same limit of two as in moveDetailLine, so a title that counts the apps stands over
        // a line that names them.
        const QString text = move.passedBy.size() >= 2 ? QStringLiteral("%1 apps passed you").arg(move.passedBy.size())
                                                       : QStringLiteral("Passed you");
        return {text, RDColor::bad, QFont::DemiBold};
    }
    if (move.kind == QLatin1String("entered_top5"))
        return {QStringLiteral("Entered top 5 at #") + (move.pos ? QString::number(*move.pos) : QStringLiteral("?")),
                RDColor::ink, QFont::Normal};
    if (move.kind == QLatin1String("renamed"))
        return {QStringLiteral("Renamed"), RDColor::ink, QFont::Normal};
    if (move.kind == QLatin1String("new_version"))
        return {QStringLiteral("Shipped ") + move.after.value_or(QStringLiteral("an update")), RDColor::secondary,
                QFont::Normal};
    // A kind without wording here is shown by its own text.
    return {move.kind, RDColor::secondary, QFont::Normal};
}

QString moveTermsLabel(const QStringList &terms)
{
    QString label = terms.mid(0, 2).join(QStringLiteral(", "));
    // Two terms are written out and the rest counted: five terms give "a, b +3".
    if (terms.size() >= 3)
        label += QStringLiteral(" +%1").arg(terms.size() - 2);
    return label;
}

std::optional<MovePositions> movePositions(const RivalMove &move)
{
    if (move.kind != QLatin1String("overtook"))
        return std::nullopt;
    MovePositions positions;
    positions.before = move.ourPrevPos ? QStringLiteral("#%1").arg(*move.ourPrevPos) : text::dash;
    positions.now = move.ourPos ? QStringLiteral("#%1").arg(*move.ourPos) : QStringLiteral("out");
    // A missing place counts as 999, behind the real ones. Falling from #8 to no place compares
    // 999 > 8 and is worse; two missing places are equal and are not.
    positions.worse = move.ourPos.value_or(999) > move.ourPrevPos.value_or(999);
    return positions;
}

} // namespace velmora::opportunities
