/*
 * Holds the country table and the rules for picking from it, and tells an App Store id from a
 * search term in typed text. Lookups by code go through Storefront::find, so the picker's lists
 * and the recent codes accept the same countries. The picker's lists are built in full and sorted
 * first, then narrowed by the query. Apart from the constant table and the compiled patterns,
 * nothing is kept between calls.
 */
#include "checks/Storefront.h"

#include "service/CountryFlag.h"
#include "service/TextTrim.h"

#include <QCollator>
#include <QRegularExpression>

#include <algorithm>

namespace velmora {

const QList<Storefront> &Storefront::all()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid; C++ makes this initialisation happen once even with several threads.
    static const QList<Storefront> table = [] {
        const char *rows[][2] = {
            { "us", "United States" }, { "gb", "United Kingdom" }, { "ca", "Canada" },       { "au", "Australia" },     { "de", "Germany" },
            { "fr", "France" },        { "jp", "Japan" },          { "cn", "China" },        { "kr", "South Korea" },   { "br", "Brazil" },
            { "mx", "Mexico" },        { "in", "India" },          { "it", "Italy" },        { "es", "Spain" },         { "nl", "Netherlands" },
            { "se", "Sweden" },        { "no", "Norway" },         { "dk", "Denmark" },      { "fi", "Finland" },       { "ch", "Switzerland" },
            { "at", "Austria" },       { "be", "Belgium" },        { "ie", "Ireland" },      { "nz", "New Zealand" },   { "sg", "Singapore" },
            { "hk", "Hong Kong" },     { "tw", "Taiwan" },         { "ph", "Philippines" },  { "my", "Malaysia" },      { "id", "Indonesia" },
            { "th", "Thailand" },      { "vn", "Vietnam" },        { "za", "South Africa" }, { "ae", "United Arab Emirates" },
            { "sa", "Saudi Arabia" },  { "il", "Israel" },         { "tr", "Türkiye" },      { "pl", "Poland" },        { "pt", "Portugal" },
            { "ar", "Argentina" },     { "cl", "Chile" },          { "co", "Colombia" },
        };
        QList<Storefront> list;
        // Names are read as UTF-8 because "Türkiye" is not plain ASCII; the codes are.
        for (const auto &row : rows)
            list.append({ QString::fromLatin1(row[0]), QString::fromUtf8(row[1]) });
        return list;
    }();
    return table;
}

std::optional<Storefront> Storefront::find(const std::optional<QString> &code)
{
    if (!code)
        return std::nullopt;
    // The table's codes are lower case and compared exactly, so " US " has to become "us" first.
    const QString wanted = trimBlanks(*code).toLower();
    for (const Storefront &row : all()) {
        if (row.code == wanted)
            return row;
    }
    return std::nullopt;
}

StorefrontChoices storefrontChoices(const QStringList &recentCodes, const QString &query)
{
    StorefrontChoices choices;
    // Recent countries keep the order given. Unknown codes are dropped, and "US" after "us" adds
    // nothing because both find the same row.
    for (const QString &code : recentCodes) {
        const auto row = Storefront::find(code);
        if (row && !choices.recent.contains(*row))
            choices.recent.append(*row);
    }
    for (const Storefront &row : Storefront::all()) {
        if (!choices.recent.contains(row))
            choices.others.append(row);
    }
    // The collator orders names by language rules rather than by character value, and the stable
    // sort leaves names it holds equal in table order.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(choices.others.begin(), choices.others.end(),
                     [&](const Storefront &a, const Storefront &b) { return collator.compare(a.name, b.name) < 0; });

    const QString trimmed = trimBlanks(query);
    if (trimmed.isEmpty())
        return choices;
    const QString needle = foldedForSearch(trimmed);
    // A code has to match whole, a name only in part: "us" keeps United States by its code, and
    // Australia and Austria by their names.
    const auto matches = [&](const Storefront &row) {
        return row.code.compare(trimmed, Qt::CaseInsensitive) == 0 || foldedForSearch(row.name).contains(needle);
    };
    const auto keep = [&](QList<Storefront> &list) { list.removeIf([&](const Storefront &row) { return !matches(row); }); };
    keep(choices.recent);
    keep(choices.others);
    return choices;
}

QString flagEmoji(const QString &code)
{
    // The country picker shows nothing in place of a flag a code does not have.
    return hasCountryFlag(code) ? countryFlag(code) : QString();
}

QStringList pushRecentCountry(const QString &code, const QStringList &recent, int maximum)
{
    const QString wanted = trimBlanks(code).toLower();
    // An unknown code returns the list untouched, so it is not cut to the maximum either.
    if (!Storefront::find(wanted))
        return recent;
    QStringList list { wanted };
    for (const QString &element : recent) {
        if (element != wanted)
            list.append(element);
    }
    // A negative length would make mid() return the whole list, so a negative maximum is raised to
    // 0 and gives an empty one.
    return list.mid(0, std::max(0, maximum));
}

std::optional<AppStoreInput> parseAppStoreLink(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;

    // Finds the id anywhere in the text, as in "id123456789" inside a link. Bare digits must fill
    // the whole text. Both need at least six digits, so "12345" is a search.
    static const QRegularExpression idInText(QStringLiteral(R"(id(\d{6,}))"));
    static const QRegularExpression onlyDigits(QStringLiteral(R"(^\d{6,}$)"));
    std::optional<qint64> id;
    bool hasId = false;
    const auto match = idInText.match(trimmed);
    QString digits;
    if (match.hasMatch())
        digits = match.captured(1);
    else if (onlyDigits.match(trimmed).hasMatch())
        digits = trimmed;
    if (!digits.isEmpty()) {
        bool ok = false;
        // Digits too long for 64 bits fail here, and the text is then treated as a search.
        const qint64 number = digits.toLongLong(&ok);
        if (ok) {
            id = number;
            hasId = true;
        }
    }
    if (!hasId)
        return AppStoreInput { AppStoreInput::Kind::Search, trimmed, 0, std::nullopt };

    AppStoreInput input { AppStoreInput::Kind::App, {}, *id, std::nullopt };
    // Only two letters between slashes right after the host count as a country; a link without
    // them still gives the app, with no country. The code is not looked up in the table.
    static const QRegularExpression countryInLink(QStringLiteral(R"(apps\.apple\.com/([A-Za-z]{2})/)"));
    const auto country = countryInLink.match(trimmed);
    if (country.hasMatch())
        input.country = country.captured(1).toLower();
    return input;
}

} // namespace velmora
