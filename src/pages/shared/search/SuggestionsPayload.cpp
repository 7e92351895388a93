/*
 * Decodes one app's watched prefixes from JSON and derives the order, counts, texts and badges
 * that describe them, plus the arguments for watching another prefix. The payload, its reports and
 * their lines each have a reader that fills one object. The helpers keep no state and leave the
 * payload they are given unchanged, so they can run in any order once it is decoded.
 */
#include "pages/shared/search/SuggestionsPayload.h"

#include "design/DayText.h"
#include "service/CountryFlag.h"
#include "store/TextFormats.h"

#include <algorithm>

namespace velmora::search {

SuggestionsPayload::Line SuggestionsPayload::Line::fromJson(const JsonReader &in)
{
    Line line;
    // A value that is not an object ends the read here with the default line: empty texts, zeros,
    // not tracked.
    if (!in.expectObject())
        return line;
    line.term = in["term"].required<QString>();
    line.position = in["position"].required<qint64>();
    line.change = in["change"].required<QString>();
    line.moved = in["moved"].required<qint64>();
    line.tracked = in["tracked"].required<bool>();
    return line;
}

SuggestionsPayload::Report SuggestionsPayload::Report::fromJson(const JsonReader &in)
{
    Report report;
    if (!in.expectObject())
        return report;
    report.id = in["id"].required<QString>();
    report.prefix = in["prefix"].required<QString>();
    report.country = in["country"].required<QString>();
    // The one field read as optional; latestCheck() skips a report that has none.
    report.checkedAt = in["checkedAt"].optional<QString>();
    report.lines = in["lines"].required<QList<Line>>();
    report.dropped = in["dropped"].required<QStringList>();
    report.changed = in["changed"].required<bool>();
    return report;
}

SuggestionsPayload SuggestionsPayload::fromJson(const JsonReader &in)
{
    SuggestionsPayload payload;
    if (!in.expectObject())
        return payload;
    payload.reports = in["reports"].required<QList<Report>>();
    payload.countries = in["countries"].required<QStringList>();
    payload.home = in["home"].required<QString>();
    payload.limit = in["limit"].required<qint64>();
    return payload;
}

namespace suggestions {

QList<SuggestionsPayload::Report> sortedReports(const SuggestionsPayload &payload)
{
    QList<SuggestionsPayload::Report> reports = payload.reports;
    // Sorts a copy. Two reports with the same flag compare as equal, so stability keeps their
    // order: A, B changed, C, D changed becomes B, D, A, C.
    std::stable_sort(reports.begin(), reports.end(),
                     [](const SuggestionsPayload::Report &a, const SuggestionsPayload::Report &b) { return a.changed && !b.changed; });
    return reports;
}

qsizetype changedCount(const SuggestionsPayload &payload)
{
    return std::count_if(payload.reports.cbegin(), payload.reports.cend(),
                         [](const SuggestionsPayload::Report &report) { return report.changed; });
}

std::optional<QString> latestCheck(const SuggestionsPayload &payload)
{
    std::optional<QString> latest;
    for (const SuggestionsPayload::Report &report : payload.reports) {
        // Compares the times as text, so the greatest string wins; that is the latest time only
        // while all reports use one format that sorts chronologically.
        if (report.checkedAt && (!latest || *report.checkedAt > *latest))
            latest = report.checkedAt;
    }
    return latest;
}

bool atLimit(const SuggestionsPayload &payload)
{
    // A default payload has no reports and limit 0, so it counts as full (0 >= 0).
    return payload.reports.size() >= payload.limit;
}

std::optional<QString> subtitle(const SuggestionsPayload &payload)
{
    if (payload.reports.isEmpty())
        return std::nullopt;
    const qsizetype changed = changedCount(payload);
    QString text = changed > 0 ? QStringLiteral("%1 changed").arg(changed) : QStringLiteral("No changes");
    // Without a single checked report the text ends before the separator, as in "No changes".
    if (const auto latest = latestCheck(payload))
        text += QStringLiteral(" \u00B7 ") + dayText(latest);
    return text;
}

QString countText(const SuggestionsPayload &payload)
{
    // At or past the limit both numbers are the limit: 12 reports with a limit of 10 read "10 of
    // 10, the most for one app".
    if (atLimit(payload))
        return QStringLiteral("%1 of %1, the most for one app").arg(payload.limit);
    return QStringLiteral("%1 of %2").arg(payload.reports.size()).arg(payload.limit);
}

std::optional<ChangeBadge> changeBadge(const SuggestionsPayload::Line &line)
{
    if (line.change == QLatin1String("new"))
        return ChangeBadge{QStringLiteral("NEW"), RDColor::accent};
    if (line.change == QLatin1String("up"))
        return ChangeBadge{QStringLiteral("\u2191%1").arg(line.moved), RDColor::good};
    if (line.change == QLatin1String("down"))
        return ChangeBadge{QStringLiteral("\u2193%1").arg(line.moved), RDColor::bad};
    return std::nullopt;
}

QString countryLabel(const QString &code)
{
    return countryFlag(code) + QLatin1Char(' ') + regionName(code);
}

QString trimmedPrefix(const QString &prefix)
{
    // Tab is named apart because Unicode classes it as a control character, as it does the line
    // feed; the category test adds spaces such as the no-break space.
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c.category() == QChar::Separator_Space; };
    qsizetype from = 0;
    qsizetype to = prefix.size();
    while (from < to && blank(prefix.at(from)))
        ++from;
    // The lower bound is where the first loop stopped, so an all-blank prefix gives an empty
    // string. For "  vpn " the bounds are 2 and 5, and mid(2, 3) returns "vpn".
    while (to > from && blank(prefix.at(to - 1)))
        --to;
    return prefix.mid(from, to - from);
}

std::optional<JSONValue::Object> watchArguments(const QString &prefix, const QString &country, const QString &home)
{
    const QString trimmed = trimmedPrefix(prefix);
    if (trimmed.isEmpty())
        return std::nullopt;
    JSONValue::Object args;
    args.insert(QStringLiteral("prefix"), JSONValue(trimmed));
    args.insert(QStringLiteral("country"), JSONValue(country.isEmpty() ? home : country));
    return args;
}

} // namespace suggestions

} // namespace velmora::search
