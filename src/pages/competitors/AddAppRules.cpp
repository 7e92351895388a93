/*
 * Decides, for the add-app sheet, which apps count as added, which hit an add takes, what request
 * it sends and how a hit reads as text. Apart from the reading and writing of recent countries in
 * the settings, the functions depend on their arguments and keep no state. currentPreview() serves
 * chosenHit(), whose result is meant for addRequest(); a parent in the kind marks a competitor
 * add.
 */
#include "pages/competitors/AddAppRules.h"

#include "platform/Settings.h"

namespace velmora::competitors {

namespace {

constexpr int kRecentCountryLimit = 3;

} // namespace

QSet<qint64> addedIds(const AddAppKind &kind, const QList<TrackedApp> &tracked)
{
    QSet<qint64> ids;
    const QList<TrackedApp> apps = kind.parent ? competitorsOf(tracked, kind.parent->id) : ownAppsOf(tracked);
    for (const TrackedApp &app : apps)
        ids.insert(app.appStoreId);
    // The parent counts as added too, so an app can't be chosen as its own competitor.
    if (kind.parent)
        ids.insert(kind.parent->appStoreId);
    return ids;
}

std::optional<AppStoreHit> currentPreview(const QString &query, const std::optional<LinkPreview> &preview)
{
    const std::optional<AppStoreInput> input = parseAppStoreLink(query);
    // A preview looked up for id 111 is withheld once the field links to 222.
    if (!input || input->kind != AppStoreInput::Kind::App || !preview || preview->lookedUpId != input->id)
        return std::nullopt;
    return preview->hit;
}

std::optional<AppStoreHit> chosenHit(const AddChoice &choice, const QSet<qint64> &added)
{
    const std::optional<AppStoreInput> input = parseAppStoreLink(choice.query);
    // A link decides alone: while its preview is missing or already added, there is no falling
    // back to the picked row.
    if (input && input->kind == AppStoreInput::Kind::App) {
        const std::optional<AppStoreHit> preview = currentPreview(choice.query, choice.preview);
        if (!preview || added.contains(preview->id))
            return std::nullopt;
        return preview;
    }
    if (!choice.picked)
        return std::nullopt;
    // The pick is only an id and counts while one of the lists holds it. The hits come first, so
    // they win for an id in both.
    for (const QList<AppStoreHit> *list : { &choice.hits, &choice.suggested }) {
        for (const AppStoreHit &hit : *list) {
            if (hit.id == *choice.picked && !added.contains(hit.id))
                return hit;
        }
    }
    return std::nullopt;
}

ActionRequest addRequest(const AddAppKind &kind, const QString &query, const AppStoreHit &hit, const QString &country)
{
    ActionRequest request;
    if (kind.parent) {
        request.action = QStringLiteral("addCompetitor");
        request.appId = kind.parent->id;
        request.args.insert(QStringLiteral("appStoreId"), JSONValue(hit.id));
        return request;
    }
    const std::optional<AppStoreInput> input = parseAppStoreLink(query);
    const bool link = input && input->kind == AppStoreInput::Kind::App;
    request.action = QStringLiteral("addApp");
    // A link is sent as typed, without outer blanks; after a name search the chosen hit's id goes
    // out as digits, 123 as "123".
    request.args.insert(QStringLiteral("input"), JSONValue(link ? query.trimmed() : QString::number(hit.id)));
    request.args.insert(QStringLiteral("country"), JSONValue(country.toLower()));
    return request;
}

QStringList recentCountries(const Settings *settings)
{
    return settings ? settings->stringList(SettingKey::addAppRecentCountries) : QStringList {};
}

void rememberCountry(Settings *settings, const QString &code)
{
    if (!settings)
        return;
    settings->setValue(SettingKey::addAppRecentCountries, pushRecentCountry(code, recentCountries(settings), kRecentCountryLimit));
}

QString initialCountry(const QStringList &recent)
{
    // Only the latest country is tried; if it is no known storefront, the older ones are not
    // consulted.
    if (!recent.isEmpty() && Storefront::find(recent.first()))
        return Storefront::find(recent.first())->code;
    return QStringLiteral("us");
}

QString blankTrimmed(const QString &query)
{
    // Cuts only spaces and tabs, while QString::trimmed() would also cut line breaks. Blanks
    // inside stay, and a query of blanks alone ends with start equal to end and gives an empty
    // string.
    qsizetype start = 0;
    qsizetype end = query.size();
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (start < end && blank(query.at(start)))
        ++start;
    while (end > start && blank(query.at(end - 1)))
        --end;
    return query.mid(start, end - start);
}

QStringList previewChips(const AppStoreHit &hit)
{
    QStringList chips;
    if (hit.category)
        chips.append(*hit.category);
    if (!hit.devices.isEmpty())
        chips.append(hit.devices.join(QStringLiteral(" · ")));
    if (hit.price)
        chips.append(*hit.price);
    return chips;
}

QString rowDetail(const AppStoreHit &hit, const std::optional<QString> &note)
{
    // A note replaces developer and rating altogether.
    if (note)
        return *note;
    QStringList parts;
    if (hit.developer)
        parts.append(*hit.developer);
    if (const std::optional<QString> rating = hit.ratingText())
        parts.append(*rating);
    return parts.join(QStringLiteral(" · "));
}

} // namespace velmora::competitors
