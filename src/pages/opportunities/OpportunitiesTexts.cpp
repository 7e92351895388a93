/*
 * Writes the wording and figures of the Opportunities page from grouped items and payloads,
 * without touching a widget. The headline and tiles are counted over the covered apps, while the
 * help text and insights describe the visible ones. The verdict strings "opportunity" and "hold"
 * tie these texts to the service's groups, so a verdict spelled differently would count as zero.
 * Unknown values are written as a question mark or a dash and not as zero.
 */
#include "pages/opportunities/OpportunitiesTexts.h"

#include "design/DayText.h"
#include "design/TermAppCounts.h"

#include <QLocale>
#include <QSet>

#include <charconv>
#include <string>

namespace velmora::opportunities {

namespace {

// The count over the unit with at most one fraction digit (ties to even) in US English, then the suffix.
QString oppScaledCount(qint64 count, double unit, QChar suffix)
{
    char buffer[64];
    // to_chars ignores the locale, so the separator searched for below is sure to be a dot. 12345
    // over 1000 becomes "12.3", and 1250 over 1000, an exact tie, becomes "1.2".
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, double(count) / unit, std::chars_format::fixed, 1);
    if (ec != std::errc())
        return QStringLiteral("?");
    std::string digits(buffer, end);
    std::string fraction;
    if (const auto dot = digits.find('.'); dot != std::string::npos) {
        fraction = digits.substr(dot + 1);
        digits.resize(dot);
    }
    // A lone zero is dropped, so 2000 reads "2k" and not "2.0k".
    if (fraction == "0")
        fraction.clear();
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // The whole part goes through the locale by itself to get its group separators: 1234567890
    // over a million gives "1234.6", then "1,234.6m".
    QString out = english.toString(QString::fromStdString(digits).toLongLong());
    if (!fraction.empty())
        out += QLatin1Char('.') + QString::fromStdString(fraction);
    return out + suffix;
}

// A verdict with no group gives an empty list, so callers can take its size without asking first.
QList<OppItem> oppVerdictItems(const OppGroupedItems &grouped, const char *verdict)
{
    return grouped.value(QLatin1String(verdict));
}

// The member pointer lets one loop serve both check days. Days are compared as text, which matches
// their order in time as long as they share a fixed-width form with the year first. Payloads
// without the day are skipped, and the result is none if no payload has it.
std::optional<QString> oppLatestDay(const QList<OpportunitiesPayload> &payloads,
                                 std::optional<QString> OpportunitiesPayload::*member)
{
    std::optional<QString> latest;
    for (const OpportunitiesPayload &payload : payloads) {
        const std::optional<QString> &day = payload.*member;
        if (day && (!latest || *day > *latest))
            latest = day;
    }
    return latest;
}

QString oppSearchesWord(qsizetype count)
{
    return count == 1 ? QStringLiteral("search") : QStringLiteral("searches");
}

} // namespace

QString compactRatingCount(std::optional<qint64> count)
{
    if (!count)
        return QStringLiteral("?");
    if (*count < 1000)
        return QString::number(*count);
    // The limit lies below a million because of the rounding: 999949 gives "999.9k", but 999950
    // would round up to "1,000k". It goes to the next branch instead, where 0.99995 rounds to
    // "1m".
    if (*count < 999950)
        return oppScaledCount(*count, 1000.0, QLatin1Char('k'));
    return oppScaledCount(*count, 1000000.0, QLatin1Char('m'));
}

// Takes the counts from the covered apps and the caption's day from the visible ones. Three
// searches within reach and two held over two apps give the metric "3" and "searches you can win
// next, 2 held in the top 3 across 2 apps". The held and app parts drop out when there are none
// held or just one app.
OppHeadline oppHeadline(const OppGroupedItems &covered, qsizetype coveredAppCount,
                        const QList<OpportunitiesPayload> &visiblePayloads)
{
    OppHeadline headline;
    const std::optional<QString> checked = oppLatestDay(visiblePayloads, &OpportunitiesPayload::ranksCheckedAt);
    headline.caption = checked ? QStringLiteral("Checked ") + dayText(checked) : QStringLiteral("Five-day median");
    const qsizetype reach = oppVerdictItems(covered, "opportunity").size();
    headline.metric = groupedIntegerText(reach);
    headline.sentence = reach == 1 ? QStringLiteral("search you can win next") : QStringLiteral("searches you can win next");
    const qsizetype held = oppVerdictItems(covered, "hold").size();
    if (held > 0)
        headline.sentence += QStringLiteral(", %1 held in the top 3").arg(held);
    if (coveredAppCount >= 2)
        headline.sentence += QStringLiteral(" across %1 apps").arg(coveredAppCount);
    return headline;
}

QList<OppTile> oppTiles(const OppGroupedItems &covered)
{
    const QList<OppItem> reach = oppVerdictItems(covered, "opportunity");
    const qsizetype n = reach.size();
    qsizetype ranked = 0;
    qsizetype judged = 0;
    qsizetype listed = 0;
    qsizetype missing = 0;
    for (const OppItem &item : reach) {
        // Either rank is enough, so a search that dropped out on the latest day still counts while
        // it has a recent rank.
        if (item.row.rank || item.row.recentRank)
            ++ranked;
        // Rows without coverage are not judged and go into neither count. Coverages of 2, 0 and
        // none give one listed and one missing, while the note still says "of 3 within reach", so
        // the two tiles need not add up to it.
        if (item.row.coverage) {
            ++judged;
            if (*item.row.coverage > 0)
                ++listed;
            else if (*item.row.coverage == 0)
                ++missing;
        }
    }
    const QString ofReach = QStringLiteral("of %1 within reach").arg(n);
    QList<OppTile> tiles;
    tiles.append({QStringLiteral("scope"), QStringLiteral("Within reach"), groupedIntegerText(n),
                  ChangeResult{QStringLiteral("%1 ranked now").arg(ranked), std::nullopt}});
    tiles.append({QStringLiteral("trophy"), QStringLiteral("Top 3"),
                  groupedIntegerText(oppVerdictItems(covered, "hold").size()),
                  ChangeResult{QStringLiteral("Held"), std::nullopt}});
    // With no row judged, a zero would look like a finding, so both tiles show a dash and no note.
    if (judged > 0) {
        tiles.append({QStringLiteral("checkmark"), QStringLiteral("In listing"), groupedIntegerText(listed),
                      ChangeResult{ofReach, std::nullopt}});
        tiles.append({QStringLiteral("plus"), QStringLiteral("Missing words"), groupedIntegerText(missing),
                      missing > 0 ? ChangeResult{ofReach, false} : ChangeResult{QStringLiteral("None"), true}});
    } else {
        tiles.append({QStringLiteral("checkmark"), QStringLiteral("In listing"), text::dash, std::nullopt});
        tiles.append({QStringLiteral("plus"), QStringLiteral("Missing words"), text::dash, std::nullopt});
    }
    return tiles;
}

QString oppHelpText(const QList<OpportunitiesPayload> &visiblePayloads)
{
    QStringList countries;
    for (const OpportunitiesPayload &payload : visiblePayloads) {
        // Upper-casing comes before the duplicate test, so "us" and "US" are listed once.
        const QString code = payload.country.toUpper();
        if (!countries.contains(code))
            countries.append(code);
    }
    // Sorted so that the sentence does not depend on the order of the apps.
    std::sort(countries.begin(), countries.end());
    QStringList sentences{QStringLiteral("Ranks are each search's median over the last five days, in the ") +
                          countries.join(QStringLiteral(", ")) + QStringLiteral(" store.")};
    if (const auto ranks = oppLatestDay(visiblePayloads, &OpportunitiesPayload::ranksCheckedAt))
        sentences.append(QStringLiteral("Last checked ") + dayText(ranks) + QLatin1Char('.'));
    if (const auto demand = oppLatestDay(visiblePayloads, &OpportunitiesPayload::demandCheckedAt))
        sentences.append(QStringLiteral("Autocomplete checked ") + dayText(demand) + QLatin1Char('.'));
    sentences.append(QStringLiteral("Click a search to see it over time."));
    return sentences.join(QLatin1Char(' '));
}

// Counts apps, not moves: the set is keyed by store id, so one app that overtook on three searches
// counts once. Moves not marked important are left out.
qsizetype distinctPassers(const QList<RivalMove> &moves)
{
    QSet<qint64> passers;
    for (const RivalMove &move : moves) {
        if (move.important && move.kind == QLatin1String("overtook"))
            passers.insert(move.app.appStoreId);
    }
    return passers.size();
}

// Returns two or three cards in a fixed order: the easiest win, the missing word if there is one,
// then who passed the user. The first and last appear even with nothing to report and then say so.
QList<OppInsight> oppInsights(const OppGroupedItems &visible, const QList<RivalMove> &visibleMoves, bool severalApps)
{
    QList<OppInsight> cards;
    const QList<OppItem> reach = oppVerdictItems(visible, "opportunity");

    OppInsight easiest;
    easiest.label = QStringLiteral("Easiest win");
    if (reach.isEmpty()) {
        easiest.kind = InsightKind::neutral;
        easiest.headline = QStringLiteral("Nothing within reach");
    } else {
        // Takes the first item as the best, so this relies on the order groupOppItems leaves
        // inside a group.
        const OppItem &best = reach.first();
        easiest.kind = InsightKind::good;
        const std::optional<qint64> rank = best.row.shownRank();
        easiest.headline = best.row.term + QStringLiteral(": ") + (rank ? QStringLiteral("#%1").arg(*rank) : text::dash);
        const QList<OpportunityRow::Rival> top = best.row.rivalsToBeat();
        if (!top.isEmpty()) {
            QStringList counts;
            // A rival without a rating count keeps its place as a question mark: 1200, none and
            // 950 give "1.2k, ?, 950".
            for (const OpportunityRow::Rival &rival : top)
                counts.append(compactRatingCount(rival.reviews));
            easiest.detail = QStringLiteral("Top 3 have ") + counts.join(QStringLiteral(", ")) + QStringLiteral(" ratings");
        }
        if (severalApps)
            easiest.app = best.app;
    }
    cards.append(easiest);

    QList<QStringList> lacking;
    for (const OppItem &item : reach) {
        // An empty optional does not equal 0, so rows that were not judged stay out. A row with
        // zero coverage but no word list adds an empty list, which contributes no word.
        if (item.row.coverage == 0)
            lacking.append(item.row.missing.value_or(QStringList()));
    }
    const QList<std::pair<QString, qsizetype>> words = termAppCounts(lacking);
    if (!words.isEmpty()) {
        OppInsight word;
        word.kind = InsightKind::neutral;
        word.label = QStringLiteral("Missing word");
        // The first pair supplies both the word and its count, so the order termAppCounts returns
        // decides which word is suggested.
        word.headline = QStringLiteral("Add ") + words.first().first;
        const qsizetype count = words.first().second;
        word.detail = QStringLiteral("Completes ") + groupedIntegerText(count) + QLatin1Char(' ') + oppSearchesWord(count) +
                      QStringLiteral(" within reach");
        if (words.size() >= 2) {
            QStringList more;
            // Starts at 1 because the first word is already in the headline, and stops after four
            // more. Of seven words, the last two are not shown.
            for (qsizetype i = 1; i < words.size() && i <= 4; ++i)
                more.append(words.at(i).first);
            word.moreWords = more.join(QStringLiteral(", "));
        }
        cards.append(word);
    }

    OppInsight passed;
    passed.label = QStringLiteral("Passed you");
    const qsizetype p = distinctPassers(visibleMoves);
    // No passer makes this a good card, and one or more a bad one. The detail line below is the
    // same in both cases.
    if (p == 0) {
        passed.kind = InsightKind::good;
        passed.headline = QStringLiteral("No one passed you");
    } else {
        passed.kind = InsightKind::bad;
        passed.headline = QStringLiteral("%1 %2 passed you").arg(p).arg(p == 1 ? QStringLiteral("app") : QStringLiteral("apps"));
    }
    passed.detail = QStringLiteral("Last 14 days, your top 10");
    cards.append(passed);
    return cards;
}

} // namespace velmora::opportunities
