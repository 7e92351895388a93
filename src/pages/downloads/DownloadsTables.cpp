/*
 * Turns a downloads payload into the cells of three tables: the channels, who sent the downloads,
 * and the countries. Column lists and row builders are separate functions, so each pair must keep
 * the same number and order of cells. The referrer table takes two steps: whoSentRows works out
 * counted lines, and whoSentTableRows formats them. The functions hold no state; the country rows
 * take the release positions and the app lookup from the caller.
 */
#include "pages/downloads/DownloadsTables.h"

#include "design/AppIdentity.h"
#include "design/TextFormat.h"
#include "pages/downloads/DLSparkline.h"
#include "pages/downloads/DownloadsModel.h"
#include "pages/shared/DownloadsDays.h"
#include "platform/Saturating.h"
#include "service/CountryFlag.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora::downloads {

namespace {

paying::TableCell dlCell(const QString &text, DynamicColor colour = RDColor::ink)
{
    paying::TableCell cell;
    cell.text = text;
    cell.colour = colour;
    return cell;
}

// Sums the sources whose kind is in the list, so several kinds, or repeated entries of one kind,
// end up in a single line. With no match the counts stay as a default SourceCounts has them.
SourceCounts dlKindTotal(const SourceWindow &window, const QStringList &kinds)
{
    SourceCounts total;
    for (const SourceWindow::Source &source : window.sources) {
        if (kinds.contains(source.source))
            total = total.plus({ source.downloads, source.pageViews, source.trials, source.newPaying });
    }
    return total;
}

// What the links total holds beyond the named referrers, floored at zero: 10 links with 12 named
// give 0, not -2. NaN needs its own test because it is not less than 0 and would otherwise be
// returned.
double dlRemainder(double links, double named)
{
    const double left = links - named;
    return std::isnan(left) || left < 0 ? 0 : left;
}

bool dlAllZero(const SourceCounts &counts)
{
    return counts.downloads == 0 && counts.pageViews == 0 && counts.trials == 0 && counts.newPaying == 0;
}

} // namespace

QString sharePercentText(std::optional<double> fraction)
{
    // NaN and infinity read as absent, so no cell shows them as a number.
    if (!fraction || !std::isfinite(*fraction))
        return text::dash;
    // The digit count follows the raw fraction, not the rounded percent: 0.046 becomes 4.6 with
    // one digit allowed, 0.12 becomes 12 with none.
    const std::optional<QString> number = localeDecimalText(*fraction * 100, 0, *fraction < 0.1 ? 1 : 0);
    return number ? *number + QLatin1Char('%') : text::dash;
}

double conversionScale(const std::vector<DLFunnelRow> &rows)
{
    // Starting at 0 with a strict comparison passes over NaN and negative conversions.
    double scale = 0;
    for (const DLFunnelRow &row : rows) {
        if (row.conversion && *row.conversion > scale)
            scale = *row.conversion;
    }
    // funnelTableRows divides by this, so the floor keeps the divisor above zero when no row has a
    // positive conversion.
    return std::max(scale, 0.0001);
}

std::vector<paying::TableColumn> funnelColumns()
{
    return { { QStringLiteral("Where they found it"), false, true, std::nullopt },
             { QStringLiteral("Impressions"), true, false, std::nullopt },
             { QStringLiteral("Page views"), true, false, std::nullopt },
             { QStringLiteral("Downloads"), true, false, std::nullopt },
             { QStringLiteral("Conversion"), true, false, std::nullopt } };
}

std::vector<paying::TableRow> funnelTableRows(const std::vector<DLFunnelRow> &rows)
{
    // The bars are relative to the best row: with conversions of 0.02 and 0.08 the scale is 0.08,
    // and the bars fill 0.25 and 1.0. The text beside them still gives the real percent.
    const double scale = conversionScale(rows);
    std::vector<paying::TableRow> table;
    for (const DLFunnelRow &row : rows) {
        paying::TableCell views = dlCell(countText(row.pageViews));
        if (row.viewRate)
            views.sub = sharePercentText(row.viewRate);
        paying::TableCell conversion = dlCell(row.conversion ? sharePercentText(row.conversion) : text::dash);
        conversion.caption = true;
        const double fraction = row.conversion.value_or(0) / scale;
        // NaN is caught first because std::clamp would pass it through: both of its comparisons
        // are false for NaN.
        conversion.bar = std::isnan(fraction) ? 0 : std::clamp(fraction, 0.0, 1.0);
        conversion.barColour = downloadsColor();
        table.push_back({ dlCell(row.label), dlCell(countText(row.impressions)), views, dlCell(countText(row.downloads)), conversion });
    }
    return table;
}

std::vector<SourceWindow::Referrer> namedReferrers(const SourceWindow &window)
{
    std::vector<SourceWindow::Referrer> named;
    for (const SourceWindow::Referrer &referrer : window.referrers) {
        if (referrer.source == QLatin1String("app_referrer") || referrer.source == QLatin1String("web_referrer"))
            named.push_back(referrer);
    }
    return named;
}

std::vector<WhoSentRow> whoSentRows(const SourceWindow &window, bool showAll, qint64 limit)
{
    // The sum covers all the named referrers, before the limit is applied, so those cut off below
    // do not slip into the remainder line. With 100 link downloads, referrers of 40, 30 and 10 and
    // a limit of 2, the lines read 40, 30 and a remainder of 20; the 10 is simply not shown.
    const std::vector<SourceWindow::Referrer> named = namedReferrers(window);
    SourceCounts namedSum;
    for (const SourceWindow::Referrer &referrer : named)
        namedSum = namedSum.plus(referrer.counts());
    const SourceCounts links = dlKindTotal(window, { QStringLiteral("app_referrer"), QStringLiteral("web_referrer") });

    std::vector<WhoSentRow> rows {
        { QStringLiteral("search"), QStringLiteral("App Store search"), std::nullopt, false, dlKindTotal(window, { QStringLiteral("search") }) },
        { QStringLiteral("browse"), QStringLiteral("App Store browse"), std::nullopt, false, dlKindTotal(window, { QStringLiteral("browse") }) },
    };
    // A negative limit is raised to 0 before the cast, since as an unsigned size it would wrap to
    // a huge number and show every referrer.
    const std::size_t kept = showAll ? named.size() : std::min<std::size_t>(named.size(), std::size_t(std::max<qint64>(limit, 0)));
    for (std::size_t i = 0; i < kept; ++i) {
        const SourceWindow::Referrer &referrer = named[i];
        std::optional<QString> sub;
        // The id goes under the name only when it adds something. Where both are the same, the
        // line names the kind instead; namedReferrers lets just two kinds through, so whatever is
        // not a web referrer is an app.
        if (referrer.name != referrer.id)
            sub = referrer.id;
        else
            sub = referrer.source == QLatin1String("web_referrer") ? QStringLiteral("Website") : QStringLiteral("App");
        // The source is part of the row id, so an app and a website with the same referrer id stay
        // two distinct rows.
        rows.push_back({ referrer.source + QLatin1Char('|') + referrer.id, referrer.name, sub, true, referrer.counts() });
    }
    // The label depends on whether any referrer is named, not on how many are shown, so a limit of
    // 0 still reads "Other links, not named".
    rows.push_back({ QStringLiteral("rest"), named.empty() ? QStringLiteral("Links, not named") : QStringLiteral("Other links, not named"),
                     std::nullopt, true,
                     SourceCounts { dlRemainder(links.downloads, namedSum.downloads), dlRemainder(links.pageViews, namedSum.pageViews),
                                    dlRemainder(links.trials, namedSum.trials), dlRemainder(links.newPaying, namedSum.newPaying) } });
    // Only the two listed kinds are gathered here; a source of a kind that none of these lines
    // asks for is not counted in the table.
    rows.push_back({ QStringLiteral("other"), QStringLiteral("Unknown"), std::nullopt, false,
                     dlKindTotal(window, { QStringLiteral("unavailable"), QStringLiteral("other") }) });
    // The filter runs over the finished list, so the fixed lines drop out by the same test as the
    // referrers, and the table can end up empty.
    rows.erase(std::remove_if(rows.begin(), rows.end(), [](const WhoSentRow &row) { return dlAllZero(row.counts); }), rows.end());
    return rows;
}

std::vector<paying::TableColumn> whoSentColumns()
{
    return { { QStringLiteral("Source"), false, true, std::nullopt },
             { QStringLiteral("Downloads"), true, false, std::nullopt },
             { QStringLiteral("Page views"), true, false, std::nullopt },
             { QStringLiteral("Trials"), true, false, std::nullopt },
             { QStringLiteral("Paying"), true, false, std::nullopt } };
}

std::vector<paying::TableRow> whoSentTableRows(const std::vector<WhoSentRow> &rows)
{
    std::vector<paying::TableRow> table;
    for (const WhoSentRow &row : rows) {
        // Indented lines are the links; the table has no indent of its own, so they lead with blanks.
        paying::TableCell source = dlCell(row.indent ? QStringLiteral("    ") + row.label : row.label);
        source.sub = row.sub.value_or(QString());
        // The tooltip takes the label without the leading blanks.
        source.tooltip = row.label;
        table.push_back({ source, dlCell(countText(row.counts.downloads)), dlCell(countText(row.counts.pageViews)),
                          dlCell(countText(row.counts.trials)), dlCell(countText(row.counts.newPaying)) });
    }
    return table;
}

std::optional<CountryChange> countryChangeText(std::optional<double> fraction)
{
    if (!fraction)
        return std::nullopt;
    // The direction is judged after rounding, so a change of 0.004, which is 0.4 percent, reads
    // "Same" and gets no arrow.
    const std::optional<std::int64_t> p = roundedWhole(*fraction * 100);
    if (!p)
        return CountryChange { text::dash, RDColor::muted, false };
    if (*p == 0)
        return CountryChange { QStringLiteral("Same"), RDColor::muted, false };
    if (*p > 0)
        return CountryChange { text::up + QLatin1Char(' ') + plainIntegerText(*p) + QLatin1Char('%'), RDColor::good, true };
    // The arrow carries the sign, so the number is shown positive. The negation saturates because
    // the lowest 64-bit integer has no positive counterpart.
    return CountryChange { text::down + QLatin1Char(' ') + plainIntegerText(saturatedNegation(*p)) + QLatin1Char('%'), RDColor::bad, true };
}

std::optional<CountryChange> countryChange(const DLCountryRow &row)
{
    if (!row.prevDownloads)
        return std::nullopt;
    // Growth from zero has no percentage, so it gets a word instead and the division below never
    // sees a zero divisor.
    if (*row.prevDownloads == 0 && row.downloads > 0)
        return CountryChange { QStringLiteral("new"), RDColor::ink, true };
    // 112 downloads after 100 give 12 / 100 = 0.12, shown as a rise of 12%.
    if (*row.prevDownloads > 0)
        return countryChangeText((row.downloads - *row.prevDownloads) / *row.prevDownloads);
    // Reached when both periods are at zero, for example: there is nothing to compare, and the
    // cell stays blank.
    return std::nullopt;
}

std::vector<paying::TableColumn> countryColumns(DLPeriod period)
{
    std::vector<paying::TableColumn> columns { { QStringLiteral("Country"), false, true, std::nullopt },
                                                { QStringLiteral("Downloads"), true, false, std::nullopt } };
    // countryTableRows makes the same test for its cells; change one without the other and the
    // later cells move under the wrong headings.
    if (period != DLPeriod::year)
        columns.push_back({ QStringLiteral("Change"), true, false, std::nullopt });
    columns.push_back({ QStringLiteral("Share"), false, false, std::nullopt });
    columns.push_back({ QStringLiteral("Each day"), false, false, std::nullopt });
    return columns;
}

std::vector<paying::TableRow> countryTableRows(const DLCountryTable &table, DLPeriod period, const QSet<QString> &tracked,
                                                const AppsInCountry &apps, const std::vector<int> &markers)
{
    std::vector<paying::TableRow> rows;
    for (const DLCountryRow &row : table.rows) {
        const QString code = row.country.toUpper();
        paying::TableCell country = dlCell(regionName(code));
        country.flag = countryFlag(row.country);
        // The lookup is made in lower case, so the entries of the tracked set must be lower case
        // to match.
        if (tracked.contains(row.country.toLower()))
            country.sub = QStringLiteral("ranks tracked");
        // An empty function means that no app icons are wanted; calling it would throw.
        if (apps) {
            for (const TrackedApp &app : apps(row.country))
                country.iconStack.emplace_back(appIconUrl(app.iconUrl), app.name);
        }
        paying::TableCell downloads = dlCell(countText(row.downloads));
        if (row.redownloads > 0)
            downloads.sub = QStringLiteral("+") + countText(row.redownloads) + QStringLiteral(" returning");
        paying::TableRow cells { country, downloads };
        if (period != DLPeriod::year) {
            // The cell is added even when there is no change to tell, so that the share and the
            // daily line stay in their own columns.
            paying::TableCell change = dlCell(QString());
            change.caption = true;
            if (const std::optional<CountryChange> text = countryChange(row)) {
                change.text = text->text;
                change.colour = text->colour;
                change.semibold = text->semibold;
            }
            cells.push_back(change);
        }
        paying::TableCell share = dlCell(sharePercentText(row.share), RDColor::secondary);
        share.caption = true;
        // The bar never falls below 0.02, so a country with a share of 0.001 still shows a sliver
        // while its text gives the real figure. A NaN share gets the same minimum.
        share.bar = std::isnan(row.share) ? 0.02 : std::clamp(std::max(row.share, 0.02), 0.0, 1.0);
        share.barColour = downloadsColor();
        cells.push_back(share);
        paying::TableCell daily;
        // The values and markers are captured by copy because the cell may be painted after this
        // function has returned and its arguments are gone.
        daily.art = [values = row.daily, markers](QPainter &painter, const QRectF &frame) { paintDLSparkline(painter, frame, values, markers); };
        daily.artSize = QSizeF(150, 22);
        cells.push_back(daily);
        rows.push_back(cells);
    }
    return rows;
}

std::optional<QString> otherCountriesText(const DLCountryTable::Others &others)
{
    // Each noun below follows its own count, which allows "1 more country with 5 downloads".
    if (others.countries < 1)
        return std::nullopt;
    return plainIntegerText(others.countries) + QStringLiteral(" more ")
        + (others.countries == 1 ? QStringLiteral("country") : QStringLiteral("countries")) + QStringLiteral(" with ")
        + countText(others.downloads) + QLatin1Char(' ') + (others.downloads == 1 ? QStringLiteral("download") : QStringLiteral("downloads"));
}

std::vector<int> releaseMarkers(const DLPeriodView &view)
{
    // Days are matched as text, so releases and points must write them alike. Two releases on one
    // day give one marker, and a release on a day without a point gives none.
    QSet<QString> days;
    for (const DLRelease &release : view.releases)
        days.insert(release.date);
    std::vector<int> markers;
    for (std::size_t i = 0; i < view.points.size(); ++i) {
        if (days.contains(view.points[i].date))
            markers.push_back(int(i));
    }
    return markers;
}

} // namespace velmora::downloads
