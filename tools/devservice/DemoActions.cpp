/*
 * Builds the demo account and answers the posted actions that read or change it. An action arrives
 * through the table in demoActions() with the account and its arguments; apart from addApp and
 * searchCompetitors, the action functions here first resolve the named app through namedApp, then
 * check the arguments, then touch the account. The checks come first, so a refused call leaves the
 * stored apps, searches and prefixes as they were. Apps, searches and prefixes draw their ids from
 * one counter in the account, and everything kept per app is keyed by the app's service id, not
 * its App Store id. Nothing here takes a lock, so the caller must hold the one that guards the
 * account.
 */
#include "DemoActions.h"

#include "ABTestSamples.h"
#include "views/RecommendationsSample.h"
#include "views/Views.h"

#include <QJsonArray>
#include <QRegularExpression>


namespace velmora::dev {

namespace {

// Takes the next number from the counter that searches and prefixes also use, so a number is
// handed out once per account whatever the kind, and an app that is removed and added again gets a
// new id.
QString serviceIdFor(DemoAccount &account)
{
    return QStringLiteral("demo-app-") + QString::number(account.nextId++);
}

// Keyed by App Store id, because both startingAccount and addApp use it: a demo app that was
// removed and is added again gets these searches back. Terms are written in lower case with single
// spaces, the form addKeyword stores, so its exact comparison finds them as duplicates.
QStringList startingTerms(qint64 appStoreId)
{
    switch (appStoreId) {
    case 6444000001:
        return { QStringLiteral("trail journal"), QStringLiteral("hiking notes"), QStringLiteral("offline notes"),
                 QStringLiteral("nature diary"), QStringLiteral("bird log"), QStringLiteral("camping checklist"),
                 QStringLiteral("hiking journal"), QStringLiteral("field notes"), QStringLiteral("plant journal") };
    case 6444000005:
        return { QStringLiteral("recipe box"), QStringLiteral("meal planner"), QStringLiteral("recipe keeper"),
                 QStringLiteral("shopping list"), QStringLiteral("family recipes"), QStringLiteral("weekly menu"),
                 QStringLiteral("pantry tracker") };
    case 6444000008:
        return { QStringLiteral("tide times"), QStringLiteral("tide chart"), QStringLiteral("surf forecast"),
                 QStringLiteral("moon phases"), QStringLiteral("fishing tides"), QStringLiteral("swell report"),
                 QStringLiteral("boating tides"), QStringLiteral("sunrise times") };
    default:
        return {};
    }
}

// The values are positional: id, app, competitor flag, the own app it competes with, role, reason,
// picked automatically. ownId must be the service id of an own app, since removeApp and the
// grouping in addCompetitor match on it.
TrackedDemoApp competitorEntry(DemoAccount &account, const DemoApp &app, const QString &ownId, const QString &role,
                               const QString &reason, bool autoPicked)
{
    return { serviceIdFor(account), app, true, ownId, role, reason, autoPicked };
}

// Appends without looking for duplicates; addKeyword checks before it calls this. The first search
// of an app creates its list.
void addKeywordTo(DemoAccount &account, const QString &appId, const QString &term)
{
    account.keywords[appId].append({ QStringLiteral("kw-") + QString::number(account.nextId++), term, false });
}

// The app an action names, when the account tracks it; else null, with the refusal to send.
const TrackedDemoApp *namedApp(const DemoAccount &account, const ActionCall &call, bool wantOwn, ActionReply *refusal)
{
    // A missing id and an empty one get the same refusal. refusal is written only on the paths
    // that return null, so callers may send it only then.
    if (!call.appId || call.appId->isEmpty()) {
        *refusal = ActionReply::refused(QStringLiteral("Say which app (\"appId\")."));
        return nullptr;
    }
    const TrackedDemoApp *app = account.find(*call.appId);
    if (!app) {
        *refusal = ActionReply::refused(QStringLiteral("No tracked app has the id \"%1\".").arg(*call.appId), 404);
        return nullptr;
    }
    // Only actions that need an own app pass wantOwn. The others, such as addKeyword and
    // removeApp, work on competitors as well.
    if (wantOwn && app->competitor) {
        *refusal = ActionReply::refused(QStringLiteral("\"%1\" is a competitor, not one of your apps.").arg(app->app.name));
        return nullptr;
    }
    return app;
}

// A catalogue app from an App Store id given as a number or as text.
const DemoApp *catalogueApp(const QJsonValue &value)
{
    // Text that is not a number and values of another JSON type both come out as 0, which the next
    // line turns into "no such app". So a missing argument needs no check of its own.
    const qint64 id = value.isString() ? value.toString().trimmed().toLongLong() : value.toInteger();
    return id > 0 ? findDemoApp(id) : nullptr;
}

// The figures derive from the App Store id, so an app shows the same ones on every call. For
// 6444000012 the remainder by 17 is 4, which gives an avgRank of 16.5; the range is 12.5 to 28.5.
// The caller supplies the shared count, since suggestions and search work it out differently.
QJsonObject foundApp(const DemoApp &app, const QString &serviceBase, qint64 shared)
{
    return { { QStringLiteral("appStoreId"), app.id },
             { QStringLiteral("name"), app.name },
             { QStringLiteral("developer"), app.seller },
             { QStringLiteral("iconUrl"), demoIconUrl(serviceBase, app.id) },
             { QStringLiteral("sharedKeywords"), shared },
             { QStringLiteral("avgRank"), double(12 + app.id % 17) + 0.5 } };
}

// Looks only at the rivals of this one own app, so an app followed for another own app still
// counts as free here.
bool followsAlready(const DemoAccount &account, const QString &ownId, qint64 appStoreId)
{
    for (const TrackedDemoApp &rival : account.competitorsOf(ownId)) {
        if (rival.app.id == appStoreId)
            return true;
    }
    return false;
}

// "https://apps.apple.com/us/app/name/id6444000012", "id6444000012", "6444000012" or an app's name.
const DemoApp *appFromInput(const QString &input)
{
    // The digits must start the input or follow "id", and must run to the end or to "/", "?" or
    // "#", so a link with a query such as "id6444000012?mt=8" still works. At least six are
    // needed; a shorter number is tried as a name below.
    const auto match = QRegularExpression(QStringLiteral("(?:^|id)(\\d{6,})(?:$|[/?#])")).match(input.trimmed());
    if (match.hasMatch())
        return findDemoApp(match.captured(1).toLongLong());
    // Reached only when no id was recognised. An id that the catalogue lacks has already returned
    // null and is not retried as a name. The name must match in full, apart from case and outer
    // spaces.
    for (const DemoApp &app : demoApps()) {
        if (app.name.compare(input.trimmed(), Qt::CaseInsensitive) == 0)
            return &app;
    }
    return nullptr;
}

// Adding an own app twice is answered as a success and changes nothing, not even the country. An
// app tracked only as a competitor does not count as present and gets a second entry as an own
// app.
ActionReply addApp(DemoAccount &account, const ActionCall &call)
{
    const QString input = call.args.value(QStringLiteral("input")).toString();
    if (input.trimmed().isEmpty())
        return ActionReply::refused(QStringLiteral("Paste an App Store link or an app's id (\"input\")."));
    const DemoApp *found = appFromInput(input);
    if (!found)
        return ActionReply::refused(QStringLiteral("The App Store has no app for \"%1\".").arg(input.trimmed()), 404);
    for (const TrackedDemoApp &app : account.ownApps()) {
        if (app.app.id == found->id)
            return ActionReply::ok();
    }
    // Works on a copy, so the chosen storefront applies to this account's entry and the catalogue
    // keeps its own. A country that is not two characters long is ignored rather than refused, and
    // the catalogue's country stands.
    DemoApp app = *found;
    const QString country = call.args.value(QStringLiteral("country")).toString().trimmed().toLower();
    if (country.size() == 2)
        app.country = country;
    const QString id = serviceIdFor(account);
    account.apps.append({ id, app, false, {}, {}, {}, false });
    for (const QString &term : startingTerms(app.id))
        addKeywordTo(account, id, term);
    return ActionReply::ok();
}

// Removes the app and, for an own app, the competitors followed for it.
ActionReply removeApp(DemoAccount &account, const ActionCall &call)
{
    ActionReply refusal;
    const TrackedDemoApp *named = namedApp(account, call, false, &refusal);
    if (!named)
        return refusal;
    // Copied before anything is removed: the predicate compares against it while the list shifts,
    // and the calls after it need it when named may no longer point at a live entry.
    const QString id = named->id;
    // For a competitor only the first half of the condition matches, because competesWith holds
    // ids of own apps. For an own app the second half takes its rivals along, so none is left
    // pointing at an app that is gone.
    account.apps.removeIf([&id](const TrackedDemoApp &app) { return app.id == id || app.competesWith == id; });
    account.keywords.remove(id);
    account.ascKeywords.remove(id);
    return ActionReply::ok();
}

// Also answers "dismissRival".
ActionReply removeCompetitor(DemoAccount &account, const ActionCall &call)
{
    ActionReply refusal;
    const TrackedDemoApp *named = namedApp(account, call, false, &refusal);
    if (!named)
        return refusal;
    // This check must come before the hand-over: removeApp accepts own apps too, and would delete
    // one together with all its rivals.
    if (!named->competitor)
        return ActionReply::refused(QStringLiteral("\"%1\" is one of your apps, not a competitor.").arg(named->app.name));
    return removeApp(account, call);
}

ActionReply addCompetitor(DemoAccount &account, const ActionCall &call)
{
    ActionReply refusal;
    const TrackedDemoApp *named = namedApp(account, call, true, &refusal);
    if (!named)
        return refusal;
    // Copied because the insert below can move the list's entries, after which named must not be
    // used.
    const QString ownId = named->id;
    const DemoApp *found = catalogueApp(call.args.value(QStringLiteral("appStoreId")));
    if (!found)
        return ActionReply::refused(QStringLiteral("The App Store has no app with that id (\"appStoreId\")."), 404);
    // A rival that is already followed is answered as a success, so repeating the call adds no
    // second entry.
    if (!followsAlready(account, ownId, found->id)) {
        // After the app's last competitor, so the list stays grouped by app.
        qsizetype at = account.apps.size();
        // Keeps the last index that belongs to the group, plus one. With the own app at 0 and its
        // rivals at 1 and 2, the new one goes in at 3, ahead of the next own app; with no rivals
        // yet it goes right after the own app.
        for (qsizetype i = 0; i < account.apps.size(); ++i) {
            if (account.apps[i].id == ownId || account.apps[i].competesWith == ownId)
                at = i + 1;
        }
        // One the user adds holds no role: it shows among the other tracked rivals.
        account.apps.insert(at, competitorEntry(account, *found, ownId, QString(), QStringLiteral("You added it yourself."), false));
    }
    return ActionReply::ok();
}

// Store apps that are not already followed for the app, those of its storefront first.
ActionReply suggestedCompetitors(DemoAccount &account, const ActionCall &call)
{
    ActionReply refusal;
    const TrackedDemoApp *named = namedApp(account, call, true, &refusal);
    if (!named)
        return refusal;
    const TrackedDemoApp *own = named;
    // Two lists keep the catalogue's order within each group; the far one is added behind the near
    // one at the end.
    QJsonArray near;
    QJsonArray far;
    for (const DemoApp &app : demoApps()) {
        // The catalogue's own apps are never suggested, whether or not the account still tracks
        // them.
        if (app.own || followsAlready(account, own->id, app.id))
            continue;
        (app.country == own->app.country ? near : far).append(foundApp(app, call.serviceBase, 3 + app.id % 7));
    }
    for (const QJsonValue &app : far)
        near.append(app);
    return ActionReply::ok(near);
}

// Does not look at the account, so rivals already followed appear in the results too; choosing one
// again is harmless, as addCompetitor then changes nothing. Name and subtitle are searched in
// every storefront, and no match gives an empty list, not a refusal.
ActionReply searchCompetitors(DemoAccount &, const ActionCall &call)
{
    const QString query = call.args.value(QStringLiteral("query")).toString().trimmed();
    if (query.isEmpty())
        return ActionReply::refused(QStringLiteral("Say what to search for (\"query\")."));
    QJsonArray found;
    for (const DemoApp &app : demoApps()) {
        if (!app.own && (app.name.contains(query, Qt::CaseInsensitive) || app.subtitle.contains(query, Qt::CaseInsensitive)))
            found.append(foundApp(app, call.serviceBase, 2 + app.id % 5));
    }
    return ActionReply::ok(found);
}

// Works for own apps and competitors alike.
ActionReply addKeyword(DemoAccount &account, const ActionCall &call)
{
    ActionReply refusal;
    const TrackedDemoApp *named = namedApp(account, call, false, &refusal);
    if (!named)
        return refusal;
    const QString appId = named->id;
    // Brings the term to its stored form before comparing: "  Trail   Journal " becomes "trail
    // journal". Without this the exact comparison below would let the same search in twice.
    const QString term = call.args.value(QStringLiteral("term")).toString().simplified().toLower();
    if (term.isEmpty())
        return ActionReply::refused(QStringLiteral("Say which search to add (\"term\")."));
    for (const DemoKeyword &keyword : account.keywordsOf(appId)) {
        if (keyword.term == term)
            return ActionReply::ok();
    }
    addKeywordTo(account, appId, term);
    return ActionReply::ok();
}

// The tracked search an action names by "keywordId"; else null, with the refusal to send.
DemoKeyword *namedKeyword(DemoAccount &account, const ActionCall &call, ActionReply *refusal, QString *appId)
{
    const TrackedDemoApp *named = namedApp(account, call, false, refusal);
    if (!named)
        return nullptr;
    *appId = named->id;
    const QString keywordId = call.args.value(QStringLiteral("keywordId")).toString();
    // Goes through the account's own list, not a copy, so that starKeyword can write through the
    // returned pointer. The pointer holds only until that list changes. An app without searches
    // gets an empty list here and ends in the 404.
    for (DemoKeyword &keyword : account.keywords[*appId]) {
        if (keyword.id == keywordId)
            return &keyword;
    }
    *refusal = ActionReply::refused(QStringLiteral("The app tracks no search with the id \"%1\" (\"keywordId\").").arg(keywordId), 404);
    return nullptr;
}

ActionReply removeKeyword(DemoAccount &account, const ActionCall &call)
{
    ActionReply refusal;
    QString appId;
    const DemoKeyword *keyword = namedKeyword(account, call, &refusal, &appId);
    if (!keyword)
        return refusal;
    // Copied first, since keyword points into the very list that is about to be changed.
    const QString id = keyword->id;
    account.keywords[appId].removeIf([&id](const DemoKeyword &each) { return each.id == id; });
    return ActionReply::ok();
}

ActionReply starKeyword(DemoAccount &account, const ActionCall &call)
{
    ActionReply refusal;
    QString appId;
    DemoKeyword *keyword = namedKeyword(account, call, &refusal, &appId);
    if (!keyword)
        return refusal;
    // A missing "on", or one that is not a boolean, reads as false and takes the star away.
    keyword->starred = call.args.value(QStringLiteral("on")).toBool();
    return ActionReply::ok();
}

ActionReply updateAscKeywords(DemoAccount &account, const ActionCall &call)
{
    ActionReply refusal;
    const TrackedDemoApp *named = namedApp(account, call, true, &refusal);
    if (!named)
        return refusal;
    // Tests the type rather than the content: an empty text is accepted and empties the field,
    // while a missing argument is refused instead of wiping what is stored.
    if (!call.args.value(QStringLiteral("text")).isString())
        return ActionReply::refused(QStringLiteral("Send the keywords field as text (\"text\")."));
    account.ascKeywords.insert(named->id, call.args.value(QStringLiteral("text")).toString());
    return ActionReply::ok();
}

// Storefront codes as the service accepts them: two letters.
bool demoCountryCode(const QString &code)
{
    // Checks the shape only. Callers trim and lower-case the code first, so it can be compared
    // directly with the stored ones.
    return code.size() == 2 && code.at(0).isLetter() && code.at(1).isLetter();
}

ActionReply addCountry(DemoAccount &account, const ActionCall &call)
{
    ActionReply refusal;
    const TrackedDemoApp *named = namedApp(account, call, true, &refusal);
    if (!named)
        return refusal;
    const QString country = call.args.value(QStringLiteral("country")).toString().trimmed().toLower();
    if (!demoCountryCode(country))
        return ActionReply::refused(QStringLiteral("Say which storefront to add (\"country\")."));
    // This list holds only the extra storefronts. The app's own one lives in app.country, so both
    // must be checked to catch a country that is already covered.
    QStringList &tracked = account.countries[named->id];
    if (country == named->app.country || tracked.contains(country))
        return ActionReply::refused(QStringLiteral("%1 is already checked daily.").arg(country.toUpper()));
    tracked.append(country);
    return ActionReply::ok();
}

ActionReply removeCountry(DemoAccount &account, const ActionCall &call)
{
    ActionReply refusal;
    const TrackedDemoApp *named = namedApp(account, call, true, &refusal);
    if (!named)
        return refusal;
    const QString country = call.args.value(QStringLiteral("country")).toString().trimmed().toLower();
    // removeOne reports whether it found the country, so lookup and removal are one step. Only the
    // extra storefronts are searched; the app's own country is not changed here.
    if (!account.countries[named->id].removeOne(country))
        return ActionReply::refused(QStringLiteral("The app does not track \"%1\" (\"country\").").arg(country), 404);
    return ActionReply::ok();
}

ActionReply scanCountries(DemoAccount &account, const ActionCall &call)
{
    ActionReply refusal;
    const TrackedDemoApp *named = namedApp(account, call, true, &refusal);
    if (!named)
        return refusal;
    // The list records that an app was scanned, not when, so the wait in the message is fixed text
    // and does not count down. The first starting app is entered from the outset and is refused
    // straight away; the other two can scan once.
    if (account.countryScans.contains(named->id))
        return ActionReply::refused(QStringLiteral("A country scan can run once a week. The next one is available in 6 days."), 429);
    account.countryScans.append(named->id);
    return ActionReply::ok();
}

ActionReply watchPrefix(DemoAccount &account, const ActionCall &call)
{
    ActionReply refusal;
    const TrackedDemoApp *named = namedApp(account, call, true, &refusal);
    if (!named)
        return refusal;
    // Only the outer spaces go. Case is kept for display, and the duplicate check below ignores
    // it.
    const QString prefix = call.args.value(QStringLiteral("prefix")).toString().trimmed();
    const QString country = call.args.value(QStringLiteral("country")).toString().trimmed().toLower();
    if (prefix.isEmpty())
        return ActionReply::refused(QStringLiteral("Say which letters to watch (\"prefix\")."));
    if (!demoCountryCode(country))
        return ActionReply::refused(QStringLiteral("Say which storefront to watch in (\"country\")."));
    QList<DemoPrefix> &watched = account.prefixes[named->id];
    // The limit counts an app's prefixes over all countries together. It is tested before
    // duplicates, so with a full list even a repeated prefix gets this message.
    if (watched.size() >= views::suggestionsLimit())
        return ActionReply::refused(QStringLiteral("An app can watch %1 prefixes. Stop watching one first.").arg(views::suggestionsLimit()), 409);
    // A duplicate is the same prefix in the same country: "Hik" is refused where "hik" is watched,
    // but "hik" may be watched in a second storefront.
    for (const DemoPrefix &each : watched) {
        if (each.prefix.compare(prefix, Qt::CaseInsensitive) == 0 && each.country == country)
            return ActionReply::refused(QStringLiteral("\"%1\" is already watched in %2.").arg(prefix, country.toUpper()), 409);
    }
    // Read once, so the stored start date and the day the answer is built for agree even if
    // midnight passes in between.
    const QDate today = QDate::currentDate();
    watched.append({ QStringLiteral("prefix-") + QString::number(account.nextId++), prefix, country, today });
    // Built after the append, so the client gets the list with the new prefix already in it.
    return ActionReply::ok(views::suggestionsPayload(account, *named, today));
}

ActionReply unwatchPrefix(DemoAccount &account, const ActionCall &call)
{
    ActionReply refusal;
    const TrackedDemoApp *named = namedApp(account, call, true, &refusal);
    if (!named)
        return refusal;
    const QString id = call.args.value(QStringLiteral("id")).toString();
    // removeIf returns how many entries went; zero means the id was unknown to this app, and
    // nothing has changed.
    if (!account.prefixes[named->id].removeIf([&id](const DemoPrefix &each) { return each.id == id; }))
        return ActionReply::refused(QStringLiteral("The app does not watch a prefix with the id \"%1\".").arg(id), 404);
    return ActionReply::ok(views::suggestionsPayload(account, *named, QDate::currentDate()));
}

// A listing draft for one angle of an own app: the service writes it from the app's searches.
ActionReply draftMetadata(DemoAccount &account, const ActionCall &call)
{
    ActionReply refusal;
    const TrackedDemoApp *named = namedApp(account, call, true, &refusal);
    if (!named)
        return refusal;
    const QJsonValue key = call.args.value(QStringLiteral("key"));
    if (!key.isString() || key.toString().isEmpty())
        return ActionReply::refused(QStringLiteral("Say which angle to draft (\"key\")."));
    // Terms go in the order they are stored, and the list may be empty. The draft is returned to
    // the client and not kept in the account.
    QStringList terms;
    for (const DemoKeyword &keyword : account.keywordsOf(named->id))
        terms.append(keyword.term);
    return ActionReply::ok(QJsonObject { { QStringLiteral("ok"), true },
                                         { QStringLiteral("draft"), views::draftSample(key.toString(), named->app.name,
                                                                                       named->app.subtitle, terms) } });
}

} // namespace

// The order of the steps decides the ids: own apps first, then their rivals, then searches, then
// prefixes, all from the one counter. Adding a step or moving one shifts the numbers of whatever
// comes after it.
DemoAccount startingAccount()
{
    // Each own app followed by its starting rivals; the own apps are demo-app-1, -2 and -3.
    DemoAccount account;
    const QList<DemoApp> own = ownDemoApps();
    QStringList ownIds;
    // All own ids are drawn before any rival is added. Drawn inside the next loop, the first app's
    // rivals would take the numbers meant for the second own app, and the first rival would no
    // longer be demo-app-4.
    for (qsizetype i = 0; i < own.size(); ++i)
        ownIds.append(serviceIdFor(account));
    for (qsizetype i = 0; i < own.size(); ++i) {
        // The eighth value is set only here; entries made by addApp and competitorEntry leave it
        // out.
        account.apps.append({ ownIds[i], own[i], false, {}, {}, {}, false, true });
        for (const DemoApp &rival : demoApps()) {
            // A rival counts as picked automatically when it has a role other than "target"; an
            // empty role and "target" both give false.
            if (rival.rivalOf == own[i].id)
                account.apps.append(competitorEntry(account, rival, ownIds[i], rival.rivalRole, rival.rivalReason,
                                                    !rival.rivalRole.isEmpty() && rival.rivalRole != QLatin1String("target")));
        }
    }
    for (qsizetype i = 0; i < own.size(); ++i) {
        for (const QString &term : startingTerms(own[i].id))
            addKeywordTo(account, ownIds[i], term);
    }
    // The first app checks three more storefronts and was scanned; the others check one more.
    account.countries.insert(ownIds[0], { QStringLiteral("gb"), QStringLiteral("ca"), QStringLiteral("de") });
    // Reads the first id without a check, so the catalogue must hold at least one own app.
    account.countryScans.append(ownIds[0]);
    for (qsizetype i = 1; i < own.size(); ++i)
        account.countries.insert(ownIds[i], { QStringLiteral("gb") });
    // Watched search prefixes: a few checked for weeks, and on the first app one watched today.
    const QDate today = QDate::currentDate();
    // Matched to the own apps by position, not by id, so reordering the catalogue's own apps would
    // hand these to the wrong ones.
    const QList<QStringList> prefixes { { QStringLiteral("hik"), QStringLiteral("trail"), QStringLiteral("nature d") },
                                        { QStringLiteral("recipe"), QStringLiteral("meal p") },
                                        { QStringLiteral("tide"), QStringLiteral("surf") } };
    // Stops at the shorter of the two lists: an own app beyond the third would simply start
    // without watched prefixes.
    for (qsizetype i = 0; i < own.size() && i < prefixes.size(); ++i) {
        for (const QString &prefix : prefixes[i])
            account.prefixes[ownIds[i]].append({ QStringLiteral("prefix-") + QString::number(account.nextId++), prefix, own[i].country, today.addDays(-40) });
    }
    // "hik" is also watched in the app's own country above; the storefront makes this a separate
    // entry.
    account.prefixes[ownIds[0]].append({ QStringLiteral("prefix-") + QString::number(account.nextId++), QStringLiteral("hik"), QStringLiteral("gb"), today.addDays(-12) });
    account.prefixes[ownIds[0]].append({ QStringLiteral("prefix-") + QString::number(account.nextId++), QStringLiteral("bird"), own[0].country, today });
    return account;
}

// The table is built on the first call and shared from then on, so the returned reference stays
// valid. Names are case-sensitive, and two names may share a function, as "removeCompetitor" and
// "dismissRival" do.
const QHash<QString, DemoAction> &demoActions()
{
    // To support another action: write its function above (it changes the account it is given and
    // answers with ActionReply::ok(data) or a refusal with a message) and add one line here. What it
    // changes shows wherever a view reads the account.
    static const QHash<QString, DemoAction> actions {
        { QStringLiteral("addApp"), addApp },
        { QStringLiteral("removeApp"), removeApp },
        { QStringLiteral("addCompetitor"), addCompetitor },
        { QStringLiteral("removeCompetitor"), removeCompetitor },
        { QStringLiteral("dismissRival"), removeCompetitor },
        { QStringLiteral("suggestedCompetitors"), suggestedCompetitors },
        { QStringLiteral("searchCompetitors"), searchCompetitors },
        { QStringLiteral("addKeyword"), addKeyword },
        { QStringLiteral("removeKeyword"), removeKeyword },
        { QStringLiteral("starKeyword"), starKeyword },
        { QStringLiteral("updateAscKeywords"), updateAscKeywords },
        { QStringLiteral("abInsight"), abInsightAction },
        { QStringLiteral("addCountry"), addCountry },
        { QStringLiteral("removeCountry"), removeCountry },
        { QStringLiteral("scanCountries"), scanCountries },
        { QStringLiteral("watchPrefix"), watchPrefix },
        { QStringLiteral("unwatchPrefix"), unwatchPrefix },
        { QStringLiteral("draftMetadata"), draftMetadata },
    };
    return actions;
}

} // namespace velmora::dev
