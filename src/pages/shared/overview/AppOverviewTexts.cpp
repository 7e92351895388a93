/*
 * Turns overview figures into the short strings the overview cards show, and splits a service
 * sentence at the search terms it names. Number formatting goes through roundedWhole and
 * localeDecimalText, and a value they can't express ends up as dashText. movesByTerm and termParts
 * work as a pair: the first builds a hash under lower-cased terms, the second looks up each term
 * it finds by its lower-cased text, so both must keep folding case the same way. The post helpers
 * build on compactViewsText and platformName.
 */
#include "pages/shared/overview/AppOverviewTexts.h"

#include "design/TextFormat.h"
#include "pages/shared/overview/OverviewFunnelModel.h"

#include <QLocale>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <vector>

namespace velmora::overview {

namespace {

const QString dashText = QStringLiteral("–");

// roundedWhole can come back empty, and the dash then takes the number's place.
QString groupedOrDash(double value)
{
    const auto whole = roundedWhole(value);
    return whole ? groupedIntegerText(*whole) : dashText;
}

} // namespace

QString compactViewsText(double value)
{
    if (!std::isfinite(value))
        return dashText;
    // The absolute size only picks the range; the signed value is what gets formatted, so -12345
    // reads as -12.3k.
    const double size = std::abs(value);
    if (size < 1000)
        return groupedOrDash(value);
    // One fraction digit at most: 12345 becomes 12.3 and then "12.3k". From 100000 up the fraction
    // is dropped, so 250000 gives "250k".
    if (size < 100000)
        return localeDecimalText(value / 1000, 0, 1).value_or(dashText) + QLatin1Char('k');
    if (size < 1000000) {
        const auto whole = roundedWhole(value / 1000);
        return whole ? plainIntegerText(*whole) + QLatin1Char('k') : dashText;
    }
    return localeDecimalText(value / 1000000, 0, 1).value_or(dashText) + QLatin1Char('M');
}

QString pointsDeltaText(double points)
{
    if (!std::isfinite(points))
        return dashText;
    // Anything under 0.05 would round to 0.0 at one digit, so it is shown as a plain "0" without
    // sign or unit.
    const double size = std::abs(points);
    if (size < 0.05)
        return QStringLiteral("0");
    // The magnitude is formatted without its sign, which is put in front afterwards: -13.2 gives
    // 13, then "−13 pts".
    const QString magnitude = size >= 10 ? groupedOrDash(size) : localeDecimalText(size, 1, 1).value_or(dashText);
    return (points > 0 ? QStringLiteral("+") : QStringLiteral("\u2212")) + magnitude + QStringLiteral(" pts");
}

QHash<QString, AppOverviewData::Move> movesByTerm(const AppOverviewData::Moves &moves)
{
    QHash<QString, AppOverviewData::Move> byTerm;
    // These point into the caller's moves, so no list is copied. A complete list that is present
    // but empty still replaces the shown one.
    const QList<AppOverviewData::Move> *lists[] = { moves.allClimbing ? &*moves.allClimbing : &moves.climbing,
                                                    moves.allSlipping ? &*moves.allSlipping : &moves.slipping };
    for (const QList<AppOverviewData::Move> *list : lists) {
        for (const AppOverviewData::Move &move : *list) {
            const QString key = move.term.toLower();
            // Climbing terms come first, so a term found in both lists keeps its climbing move; a
            // plain insert would overwrite it with the later one.
            if (!byTerm.contains(key))
                byTerm.insert(key, move);
        }
    }
    return byTerm;
}

// Walks the text from left to right, taking the nearest term each time and adding the plain text
// before it as its own part. Joined in order, the parts give back the whole text. With the
// searches "habit" and "habit tracker", "Use habit tracker app" becomes "Use ", "habit tracker"
// and " app".
QList<TermText::Part> termParts(const QString &text, const QStringList &searches,
                                const QHash<QString, AppOverviewData::Move> &moves)
{
    QList<TermText::Part> parts;
    if (text.isEmpty())
        return parts;
    QStringList terms;
    QSet<QString> listed;
    for (const QString &search : searches) {
        qsizetype from = 0;
        qsizetype to = search.size();
        while (from < to && (search.at(from) == u' ' || search.at(from) == u'\t'))
            ++from;
        while (to > from && (search.at(to - 1) == u' ' || search.at(to - 1) == u'\t'))
            --to;
        const QString trimmed = search.mid(from, to - from);
        // Empty searches must be dropped: an empty term matches everywhere with length 0, and the
        // walk would never advance. Duplicates are compared with case, so "Habit" and "habit" both
        // stay; the extra one costs a search but doesn't change the parts.
        if (!trimmed.isEmpty() && !listed.contains(trimmed)) {
            listed.insert(trimmed);
            terms << trimmed;
        }
    }
    // Longest first decides ties in the walk below; terms of equal length keep the order of the
    // searches.
    std::stable_sort(terms.begin(), terms.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });

    // Each term's next occurrence is looked for again only once the walk has passed it, and a term that
    // does not occur is never looked for again: a long brief costs one pass per term, not one per part.
    std::vector<qsizetype> next;
    next.reserve(std::size_t(terms.size()));
    for (const QString &term : std::as_const(terms))
        next.push_back(text.indexOf(term, 0, Qt::CaseInsensitive));
    qsizetype position = 0;
    while (position < text.size()) {
        qsizetype found = -1;
        qsizetype length = 0;
        for (qsizetype i = 0; i < terms.size(); ++i) {
            // A reference, so the new position is stored for later rounds. An entry of -1 means
            // the term doesn't occur in the rest of the text.
            qsizetype &at = next[std::size_t(i)];
            if (at >= 0 && at < position)
                at = text.indexOf(terms.at(i), position, Qt::CaseInsensitive);
            // The strict comparison lets the earlier, longer term win at the same place: "habit
            // tracker" and "habit" both start at 4 in the example, and "habit" does not replace
            // it.
            if (at >= 0 && (found < 0 || at < found)) {
                found = at;
                length = terms.at(i).size();
            }
        }
        if (found < 0) {
            parts.append({ text.mid(position), false, std::nullopt, std::nullopt });
            break;
        }
        if (found > position)
            parts.append({ text.mid(position, found - position), false, std::nullopt, std::nullopt });
        // Cut from the text rather than from the term, so the sentence keeps its own capitals; the
        // lookup lowers it to match the keys of movesByTerm.
        const QString occurrence = text.mid(found, length);
        const auto move = moves.constFind(occurrence.toLower());
        TermText::Part term { occurrence, true, std::nullopt, std::nullopt };
        if (move != moves.cend()) {
            term.before = move->before;
            term.after = move->after;
        }
        parts.append(std::move(term));
        // Continuing after the whole match keeps terms from overlapping: in the example the walk
        // goes on at 17, and the "habit" at 4 is passed over.
        position = found + length;
    }
    return parts;
}

// The checks run from the broadest reason to the narrowest: no ranks at all, then searches
// compared but none moved enough, and only then a wait that depends on the period.
QString whatMovedEmptyText(const AppOverviewData &data, OverviewPeriod period)
{
    if (!data.ranksTo)
        return QStringLiteral("No ranks yet.");
    if (data.moves.compared != 0)
        return QStringLiteral("No search moved by 3 or more places.");
    switch (period) {
    case OverviewPeriod::year:
    case OverviewPeriod::all:
        return QStringLiteral("Fills in after about a month of daily checks.");
    case OverviewPeriod::month:
        return QStringLiteral("Fills in after about a week of daily checks.");
    case OverviewPeriod::week:
    case OverviewPeriod::quarter:
        break;
    }
    return QStringLiteral("Fills in after a week of daily checks.");
}

QString platformName(const QString &key)
{
    static const QHash<QString, QString> names {
        { QStringLiteral("tiktok"), QStringLiteral("TikTok") },       { QStringLiteral("reddit"), QStringLiteral("Reddit") },
        { QStringLiteral("instagram"), QStringLiteral("Instagram") }, { QStringLiteral("lemon8"), QStringLiteral("Lemon8") },
        { QStringLiteral("youtube"), QStringLiteral("YouTube") },     { QStringLiteral("x"), QStringLiteral("X") },
    };
    // The lookup is exact and case-sensitive, and an unknown key is its own fallback.
    return names.value(key, key);
}

std::optional<qint64> postsChangePercent(const AppOverviewData::Posts &posts)
{
    // Written as a negated comparison so that a NaN is turned away together with zero and negative
    // figures. With 150 views now and 120 before the result is 25.
    if (!posts.views || !posts.before || !(*posts.before > 0))
        return std::nullopt;
    return roundedWhole((*posts.views - *posts.before) / *posts.before * 100);
}

QString noStepFellHeadline()
{
    return QStringLiteral("No step fell");
}

QString everyStepHeldText(OverviewPeriod period)
{
    // A period without a phrase of its own reads "vs before."
    return QStringLiteral("Every step held or rose vs ") + overviewPeriodBeforePhrase(period).value_or(QStringLiteral("before")) + QLatin1Char('.');
}

QString stepToWatchLabel()
{
    return QStringLiteral("Step to watch");
}

QString stepToWatchDetail(const QString &key, const std::optional<QString> &rate, const std::optional<QString> &best)
{
    // A missing rate or best is written as "none", so the sentence stays complete.
    return overview::funnelStepLabel(key) + QStringLiteral(": ") + rate.value_or(QStringLiteral("none")) + QStringLiteral(" now, best ")
        + best.value_or(QStringLiteral("none")) + QLatin1Char('.');
}

QString postsCountText(qint64 count)
{
    return QString::number(count) + (count == 1 ? QStringLiteral(" post") : QStringLiteral(" posts"));
}

QString postsViewsText(const AppOverviewData::Posts &posts)
{
    // Zero views and no figure are different answers: 0 gives "0 views", an absent one "No views
    // logged".
    return posts.views ? compactViewsText(*posts.views) + QStringLiteral(" views") : QStringLiteral("No views logged");
}

std::optional<QString> bestPostText(const AppOverviewData::Posts &posts)
{
    if (!posts.best)
        return std::nullopt;
    return QStringLiteral("Best: ") + posts.best->title + QStringLiteral(", ") + compactViewsText(posts.best->views)
        + QStringLiteral(" on ") + platformName(posts.best->platform);
}

} // namespace velmora::overview
