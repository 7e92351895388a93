/*
 * Builds the headings and cells of the plan, source, country, giveaway, customer and people tables
 * as plain values, with no widget and no state kept between calls. A columns function and its rows
 * function are joined by position alone: the n-th cell pushed for a row stands under the n-th
 * heading, so the two must change together. Rows come out in the order of the records given, one
 * per record, with nothing sorted or dropped. The helpers at the top fill in text, colour, flag
 * and app icon; each rows function then adds second lines, tooltips and bars before copying the
 * cells into the row.
 */
#include "pages/shared/paying/RevenueTableRows.h"

#include "design/DayText.h"
#include "design/TextFormat.h"
#include "pages/shared/paying/PeriodCardsModel.h"
#include "pages/shared/paying/RevenueColors.h"
#include "pages/shared/paying/RevenueTexts.h"
#include "service/CountryFlag.h"

#include <QUrl>

namespace velmora::paying {

namespace {

constexpr DynamicColor kTablePrimary = RDColor::ink;
constexpr DynamicColor kTableSecondary = RDColor::secondary;

TableCell cell(QString text, DynamicColor colour = kTableSecondary)
{
    TableCell c;
    c.text = std::move(text);
    c.colour = colour;
    return c;
}

// The result points into the caller's list, so it holds only while that list lives unchanged. Null
// covers both a record without an app id and an id that is not in the list.
const TrackedApp *appWithId(const QList<TrackedApp> &apps, const std::optional<QString> &appId)
{
    if (!appId)
        return nullptr;
    for (const TrackedApp &app : apps) {
        if (app.id == *appId)
            return &app;
    }
    return nullptr;
}

// Leaves the cell as it was when the app is not found, so such a row has no icon at all. A known
// app without a usable address still sets the icon flag, which gives it the placeholder.
void markApp(TableCell &c, const QList<TrackedApp> &apps, const std::optional<QString> &appId)
{
    if (const TrackedApp *app = appWithId(apps, appId)) {
        c.icon = true;
        if (app->iconUrl) {
            const QUrl url(*app->iconUrl);
            // QUrl takes relative text such as "icon.png" as valid, with an empty scheme, so
            // validity alone would let it through as an address.
            if (url.isValid() && !url.scheme().isEmpty())
                c.iconUrl = url;
        }
        c.iconTooltip = app->name;
    }
}

TableCell countryCell(const QString &code)
{
    TableCell c = cell(regionName(code), kTablePrimary);
    c.flag = countryFlag(code);
    return c;
}

} // namespace

std::vector<TableColumn> planColumns()
{
    // Each entry reads: heading, right-aligned, takes the spare width, tooltip.
    return { { QStringLiteral("Item"), false, true, {} },
             { QStringLiteral("Payments"), true, false, {} },
             { QStringLiteral("Free"), true, false, QStringLiteral("Free unlocks, or free trial starts for a subscription") },
             { QStringLiteral("To you"), true, false, {} } };
}

std::vector<TableRow> planRows(const std::vector<RevPlan> &plans, const QHash<QString, DynamicColor> &colors,
                               const QList<TrackedApp> &apps)
{
    // The total must be known before the first bar, hence a pass of its own. Losses are left out
    // of it: plans of 30, 10 and -5 give 40 and bars of 0.75, 0.25 and 0. With the -5 counted the
    // total would be 35 and the shares would add up to more than 1.
    double total = 0;
    for (const RevPlan &plan : plans)
        total += plan.proceeds > 0 ? plan.proceeds : 0;
    std::vector<TableRow> rows;
    rows.reserve(plans.size());
    for (const RevPlan &plan : plans) {
        TableCell item = cell(plan.name, kTablePrimary);
        item.sub = plan.subscription ? QStringLiteral("Subscription") : QStringLiteral("One-time");
        item.tooltip = plan.name;
        markApp(item, apps, plan.appId);
        // The dash stays when nothing was given away; the second line is set only beside a real
        // count.
        TableCell free = cell(text::dash);
        if (plan.free > 0) {
            free.text = wholeNumberText(plan.free);
            free.sub = plan.subscription ? QStringLiteral("trials") : QStringLiteral("unlocks");
        }
        TableCell money = cell(moneyText(plan.proceeds), kTablePrimary);
        // The bar is set even at 0, so a plan that earned nothing or lost money has an empty bar,
        // not a missing one.
        money.bar = plan.proceeds > 0 && total > 0 ? plan.proceeds / total : 0.0;
        // A plan without an entry in the colours falls back to gold.
        money.barColour = colors.value(plan.id, revenueGold);
        rows.push_back({ item, cell(wholeNumberText(plan.paid), kTablePrimary), free, money });
    }
    return rows;
}

std::vector<TableColumn> sourceColumns()
{
    return { { QStringLiteral("Found through"), false, true, {} },
             { QStringLiteral("Paying"), true, false, {} },
             { QStringLiteral("To you"), true, false, {} },
             { QStringLiteral("Per 1,000 downloads"), true, false,
               QStringLiteral("Money so far from people who downloaded on days Apple splits by source, per 1,000 of those downloads") } };
}

std::vector<TableRow> sourceRows(const std::vector<RevSource> &sources)
{
    // Points into the sources, which stay untouched here. It stays null when no source has a rate,
    // and then no row is highlighted.
    const RevSource *best = nullptr;
    for (const RevSource &source : sources) {
        // The strict comparison keeps the first of equal rates: with 12, 30 and 30 the second
        // source wins.
        if (source.per1000 && (!best || *source.per1000 > *best->per1000))
            best = &source;
    }
    std::vector<TableRow> rows;
    for (const RevSource &source : sources) {
        TableCell label = cell(source.label, kTablePrimary);
        label.tooltip = source.label;
        if (source.free > 0)
            label.sub = wholeNumberText(source.free) + QStringLiteral(" free unlocks or trials");
        // Compared by group, not by address, so a further row of the winning group would be
        // highlighted too.
        const bool isBest = best && source.group == best->group;
        TableCell per1000 = cell(source.per1000 ? moneyText(*source.per1000) : text::dash, isBest ? kTablePrimary : kTableSecondary);
        per1000.semibold = isBest;
        // Only the absence of a rate is tested here; the limit named in the tooltip is applied
        // before the records arrive. The download count below is still shown, so 12 downloads
        // without a rate read as a dash over "12 downloads".
        if (!source.per1000)
            per1000.tooltip = QStringLiteral("Fewer than 50 downloads with a source split");
        if (source.downloads > 0)
            per1000.sub = wholeNumberText(source.downloads) + QStringLiteral(" downloads");
        rows.push_back({ label, cell(wholeNumberText(source.customers), kTablePrimary), cell(moneyText(source.proceeds), kTablePrimary), per1000 });
    }
    return rows;
}

std::vector<TableColumn> countryColumns()
{
    return { { QStringLiteral("Country"), false, true, {} },
             { QStringLiteral("Paying"), true, false, {} },
             { QStringLiteral("To you"), true, false, {} },
             { QStringLiteral("Free unlocks"), true, false, {} } };
}

std::vector<TableRow> countryRows(const std::vector<RevCountry> &countries, const QString &home)
{
    std::vector<TableRow> rows;
    for (const RevCountry &country : countries) {
        TableCell name = countryCell(country.country);
        // Both codes are raised to upper case, so "us" and "US" count as the same country.
        if (country.country.toUpper() == home.toUpper())
            name.sub = QStringLiteral("home");
        // Zeros step back into the tertiary colour. Proceeds are tested against exactly 0, so a
        // negative amount keeps the primary colour.
        rows.push_back({ name, cell(wholeNumberText(country.customers), country.customers > 0 ? kTablePrimary : tertiaryText),
                         cell(moneyText(country.proceeds), country.proceeds == 0 ? tertiaryText : kTablePrimary),
                         cell(country.free > 0 ? wholeNumberText(country.free) : text::dash) });
    }
    return rows;
}

std::vector<TableColumn> giveawayColumns()
{
    return { { QStringLiteral("Giveaway"), false, true, {} },
             { QStringLiteral("Free unlocks"), true, false, {} },
             { QStringLiteral("Where"), false, false, {} },
             { QStringLiteral("Paid since"), true, false, QStringLiteral("Downloaded during the giveaway or the 14 days after, and paid since") },
             { QStringLiteral("To you"), true, false, {} } };
}

std::vector<TableRow> giveawayRows(const std::vector<RevGiveaway> &giveaways, const QList<TrackedApp> &apps)
{
    std::vector<TableRow> rows;
    for (const RevGiveaway &giveaway : giveaways) {
        QString dates = localDayText(giveaway.start, DayYear::shown);
        // A giveaway of one day shows a single date; a longer one adds its last day without the
        // year.
        if (giveaway.end != giveaway.start)
            dates += QStringLiteral(" to ") + localDayText(giveaway.end, DayYear::hidden);
        TableCell when = cell(dates, kTablePrimary);
        // Without a title the second line says so, while the tooltip stays unset because it copies
        // the empty optional.
        when.sub = giveaway.title.value_or(QStringLiteral("No post logged"));
        // A long title is cut at 260 even where the stretching column is wider; the tooltip holds
        // it whole.
        when.subMaxWidth = 260;
        when.tooltip = giveaway.title;
        markApp(when, apps, giveaway.appId);

        TableCell where = cell(text::dash);
        where.caption = true;
        // The share abroad is shown only along with the countries: with none listed the cell stays
        // a bare dash, even when a share is set. The share is a fraction, so 0.434 reads as 43%.
        if (!giveaway.topCountries.empty()) {
            QStringList top;
            for (const RevGiveaway::TopCountry &country : giveaway.topCountries)
                top << regionName(country.country) + QLatin1Char(' ') + wholeNumberText(country.unlocks);
            where.text = top.join(QStringLiteral(", "));
            where.tooltip = where.text;
            if (giveaway.abroad)
                where.sub = wholePercentText(*giveaway.abroad) + QStringLiteral(" outside your home store");
        }
        TableCell paid = cell(wholeNumberText(giveaway.payingCustomers), giveaway.payingCustomers > 0 ? kTablePrimary : tertiaryText);
        paid.semibold = giveaway.payingCustomers > 0;
        rows.push_back({ when, cell(wholeNumberText(giveaway.unlocks), kTablePrimary), where, paid,
                         cell(moneyText(giveaway.proceeds), giveaway.proceeds != 0 ? kTablePrimary : tertiaryText) });
    }
    return rows;
}

std::vector<TableColumn> customerColumns()
{
    return { { QStringLiteral("Country"), false, false, {} },
             { QStringLiteral("Bought"), false, true, {} },
             { QStringLiteral("Found through"), false, false, {} },
             { QStringLiteral("Downloaded"), true, false, {} },
             { QStringLiteral("First paid"), true, false, {} },
             { QStringLiteral("Payments"), true, false, {} },
             { QStringLiteral("To you"), true, false, {} },
             { QStringLiteral("Status"), false, false, {} } };
}

std::vector<TableRow> customerRows(const std::vector<RevCustomer> &customers, const QList<TrackedApp> &apps)
{
    std::vector<TableRow> rows;
    rows.reserve(customers.size());
    for (const RevCustomer &customer : customers) {
        TableCell country = countryCell(customer.country);
        // The app is marked here however many apps are tracked, unlike in peopleRows.
        markApp(country, apps, customer.appId);
        TableCell what = cell(customer.what);
        what.tooltip = customer.what;
        // Any status other than these two, a trial or an unknown one included, takes the secondary
        // colour.
        const DynamicColor statusColour = customer.status == QLatin1String("paying") ? kTablePrimary
            : customer.status == QLatin1String("ended")                             ? tertiaryText
                                                                                    : kTableSecondary;
        TableCell status = cell(customerStatusLabel(customer.status), statusColour);
        status.caption = true;
        rows.push_back({ country, what, cell(foundThroughText(customer)), cell(localDayText(customer.downloadedOn, DayYear::shown)),
                         cell(localDayText(customer.firstPaidOn, DayYear::shown)), cell(wholeNumberText(customer.payments)),
                         cell(moneyText(customer.proceeds), kTablePrimary), status });
    }
    return rows;
}

std::vector<TableColumn> peopleColumns(PeopleKind kind)
{
    // The kind changes the first, fifth and last headings only. peopleRows switches the same three
    // cells, so both must be given the same kind.
    const bool started = kind == PeopleKind::started;
    return { { started ? QStringLiteral("First paid") : QStringLiteral("Stopped"), false, false, {} },
             { QStringLiteral("Country"), false, false, {} },
             { QStringLiteral("Plan"), false, true, {} },
             { QStringLiteral("Found through"), false, false, {} },
             { started ? QStringLiteral("Payments") : QStringLiteral("Paid for"), true, false, {} },
             { QStringLiteral("To you"), true, false, {} },
             { started ? QStringLiteral("Now") : QStringLiteral("Lost a month"), false, false, {} } };
}

std::vector<TableRow> peopleRows(const std::vector<RevCustomer> &customers, PeopleKind kind, const QList<TrackedApp> &apps)
{
    const bool started = kind == PeopleKind::started;
    std::vector<TableRow> rows;
    rows.reserve(customers.size());
    for (const RevCustomer &customer : customers) {
        TableCell country = countryCell(customer.country);
        // With a single tracked app the icon would be the same on each row, so it appears from two
        // apps up.
        if (apps.size() >= 2)
            markApp(country, apps, customer.appId);
        TableCell what = cell(customer.what);
        what.tooltip = customer.what;
        TableCell last;
        if (started) {
            last = cell(customerStatusLabel(customer.status), customer.status == QLatin1String("paying") ? RDColor::ink : RDColor::muted);
            last.caption = true;
        } else {
            // The lost monthly amount is optional; its dash takes the same warning colour as an
            // amount.
            last = cell(customer.monthly ? moneyText(*customer.monthly) + QStringLiteral("/mo") : text::dash, RDColor::bad);
        }
        // The date follows the kind: the first payment for those who started, the end for those
        // who stopped.
        rows.push_back({ cell(localDayText(started ? customer.firstPaidOn : customer.endedOn, DayYear::shown)), country, what,
                         cell(foundThroughText(customer)),
                         cell(started ? wholeNumberText(customer.payments) : paidForText(customer)),
                         cell(moneyText(customer.proceeds), kTablePrimary), last });
    }
    return rows;
}

} // namespace velmora::paying
