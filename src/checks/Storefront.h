#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace velmora {

// An App Store country: a two-letter lower-case code and its English name.
struct Storefront
{
    QString code;
    QString name;

    // The built-in table of 42 countries.
    static const QList<Storefront> &all();
    // The row for a code, ignoring case and surrounding blanks.
    static std::optional<Storefront> find(const std::optional<QString> &code);

    friend bool operator==(const Storefront &, const Storefront &) = default;
};

struct StorefrontChoices
{
    QList<Storefront> recent;
    QList<Storefront> others; // sorted by name
};

// The country picker's two lists, filtered by the query (code, or name ignoring case and accents).
StorefrontChoices storefrontChoices(const QStringList &recentCodes, const QString &query);
// The flag for a two-letter code; empty for anything else.
QString flagEmoji(const QString &code);
// The code in front of the recent list, once, cut to `maximum`; unknown codes leave the list as it is.
QStringList pushRecentCountry(const QString &code, const QStringList &recent, int maximum);

// What the user typed into the add-app field: a name to search for, or an App Store id (with the
// country of the product-page link it came from, when there was one).
struct AppStoreInput
{
    enum class Kind { Search, App };
    Kind kind = Kind::Search;
    QString text; // Search
    qint64 id = 0; // App
    std::optional<QString> country; // App, lower-case

    friend bool operator==(const AppStoreInput &, const AppStoreInput &) = default;
};
std::optional<AppStoreInput> parseAppStoreLink(const QString &text);

} // namespace velmora
