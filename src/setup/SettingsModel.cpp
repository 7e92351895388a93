/*
 * Supplies the titles, symbols and search words of the settings panes, the checklist of what a
 * stored key brings in, the service addresses, and sample figures with the texts that present
 * them. The functions work from their arguments and hold no state beyond two constants built on
 * first use. A search goes through visible, which cleans the query and filters the groups with
 * matches, and then keepVisible picks a pane from that result. Absent optionals turn into fallback
 * texts, notes or an empty result.
 */
#include "setup/SettingsModel.h"

#include "service/VelmoraAPI.h"

#include <QLocale>

#include <cmath>

namespace velmora {

namespace SettingsPanes {

QList<SettingsPane> all()
{
    return { SettingsPane::Account, SettingsPane::Apps, SettingsPane::AppStoreConnect, SettingsPane::Sync,
             SettingsPane::Appearance, SettingsPane::Assistants, SettingsPane::Developer };
}

// The title is also searched by matches, so changing it changes what a query finds. The empty text
// after the switch is reached only by a value outside the listed enumerators.
QString title(SettingsPane pane)
{
    switch (pane) {
    case SettingsPane::Account:
        return QStringLiteral("Account");
    case SettingsPane::Apps:
        return QStringLiteral("Apps");
    case SettingsPane::AppStoreConnect:
        return QStringLiteral("App Store Connect");
    case SettingsPane::Sync:
        return QStringLiteral("Sync");
    case SettingsPane::Appearance:
        return QStringLiteral("Appearance");
    case SettingsPane::Assistants:
        return QStringLiteral("AI assistants");
    case SettingsPane::Developer:
        return QStringLiteral("Developer");
    }
    return {};
}

QString symbol(SettingsPane pane)
{
    switch (pane) {
    case SettingsPane::Account:
        return QStringLiteral("person.crop.circle");
    case SettingsPane::Apps:
        return QStringLiteral("square.grid.2x2");
    case SettingsPane::AppStoreConnect:
        return QStringLiteral("key");
    case SettingsPane::Sync:
        return QStringLiteral("arrow.triangle.2.circlepath");
    case SettingsPane::Appearance:
        return QStringLiteral("paintbrush");
    case SettingsPane::Assistants:
        return QStringLiteral("sparkles");
    case SettingsPane::Developer:
        return QStringLiteral("hammer");
    }
    return {};
}

// These words have to stay in lower case: matches lower-cases the title but compares this text as
// it stands, so a capital letter here could not match a lower-cased query.
QString keywords(SettingsPane pane)
{
    switch (pane) {
    case SettingsPane::Account:
        return QStringLiteral("sign in sign out email name");
    case SettingsPane::Apps:
        return QStringLiteral("app competitors rivals track remove add countries storefront");
    case SettingsPane::AppStoreConnect:
        return QStringLiteral("key api issuer p8 analytics reports sales admin access");
    case SettingsPane::Sync:
        // The update framework here is the application's own update gate.
        return QStringLiteral("sync schedule background updates version check refresh updater launch login");
    case SettingsPane::Appearance:
        return QStringLiteral("theme dark light system mode colors");
    case SettingsPane::Assistants:
        return QStringLiteral("ai claude mcp chatgpt connect token assistant");
    case SettingsPane::Developer:
        return QStringLiteral("debug logs developer");
    }
    return {};
}

// The panel creates its rows and the rules between groups from one call and later addresses the
// rules by index from another, so each call has to give the same groups in the same order.
QList<QList<SettingsPane>> groups()
{
    return {
        { SettingsPane::Account },
        { SettingsPane::Apps, SettingsPane::AppStoreConnect, SettingsPane::Sync },
        { SettingsPane::Appearance, SettingsPane::Assistants },
        { SettingsPane::Developer },
    };
}

// The query is looked up as one unbroken piece of text, not word by word: "key api" finds App
// Store Connect through its keywords, while "api key" finds no pane.
bool matches(SettingsPane pane, const QString &query)
{
    return title(pane).toLower().contains(query) || keywords(pane).contains(query);
}

QList<QList<SettingsPane>> visible(const QString &query, bool showDeveloper)
{
    // Two indices move inwards over spaces and tabs, and the rest is lower-cased, which is the
    // form matches expects: " Theme " becomes "theme". A query of blanks alone leaves an empty
    // needle, and that filters nothing.
    const QString needle = [&] {
        qsizetype begin = 0;
        qsizetype end = query.size();
        const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
        while (begin < end && blank(query[begin]))
            ++begin;
        while (end > begin && blank(query[end - 1]))
            --end;
        return query.mid(begin, end - begin).toLower();
    }();
    QList<QList<SettingsPane>> listed;
    for (const auto &group : groups()) {
        QList<SettingsPane> kept;
        for (SettingsPane pane : group) {
            if (pane == SettingsPane::Developer && !showDeveloper)
                continue;
            if (!needle.isEmpty() && !matches(pane, needle))
                continue;
            kept.append(pane);
        }
        if (!kept.isEmpty())
            listed.append(kept);
    }
    return listed;
}

// No value means either that nothing is listed or that the open pane still is; in both cases the
// caller has nothing to switch to. Taking the first pane of the first group relies on visible
// having dropped groups that ended up empty.
std::optional<SettingsPane> keepVisible(const QList<QList<SettingsPane>> &groups, SettingsPane open)
{
    if (groups.isEmpty())
        return std::nullopt;
    for (const auto &group : groups) {
        if (group.contains(open))
            return std::nullopt;
    }
    return groups.first().first();
}

} // namespace SettingsPanes

namespace Checklist {

// Gives the same three rows in the same order whatever is known. An absent access, or a right in
// it that is unknown, counts as not granted, so the row stays Off with a note on what it needs.
QList<ChecklistItem> items(const std::optional<KeyAccess> &access, const std::optional<QString> &vendorNumber)
{
    using State = ChecklistItem::State;
    QList<ChecklistItem> rows;

    ChecklistItem sales { QStringLiteral("Downloads, proceeds and subscribers"), State::Off, std::nullopt };
    // The vendor number only chooses the note and can't switch the row on: without the right, a
    // missing number is asked for first, and the role is named once a number is there.
    if (access && access->sales.value_or(false))
        sales.state = State::On;
    else
        sales.note = vendorNumber ? QStringLiteral("Needs the Sales role") : QStringLiteral("Add your vendor number");
    rows.append(sales);

    ChecklistItem analytics { QStringLiteral("Sources, campaign links, usage and who pays"), State::Off, std::nullopt };
    const auto analyticsAccess = access ? access->analytics : std::nullopt;
    if (analyticsAccess == AnalyticsAccess::On) {
        analytics.state = State::On;
        analytics.note = QStringLiteral("Apple's reports start a day or two after they're switched on");
    } else if (analyticsAccess == AnalyticsAccess::NeedsAdmin) {
        analytics.state = State::Pending;
        analytics.note = QStringLiteral("Needs an Admin key once");
    } else {
        analytics.note = QStringLiteral("Needs the Sales role");
    }
    rows.append(analytics);

    ChecklistItem reviews { QStringLiteral("Reviews from every country, with your replies"), State::Off, std::nullopt };
    if (access && access->reviews.value_or(false))
        reviews.state = State::On;
    else
        reviews.note = QStringLiteral("Needs the Customer Support role");
    rows.append(reviews);
    return rows;
}

QString footer(const QStringList &appNames)
{
    if (!appNames.isEmpty()) {
        return QStringLiteral("Syncing ") + appNames.join(QStringLiteral(", "))
            + QStringLiteral(". The first sync brings in up to a year of history.");
    }
    return QStringLiteral("None of the apps you track in Velmora are in this App Store Connect account. Add your own "
                          "app on ")
        + ServiceAddresses::webHost() + QStringLiteral(", then check again.");
}

} // namespace Checklist

namespace ServiceAddresses {

// Only the host is kept, so a port or path of the base address doesn't reach the texts built from
// it. mcpAddress likewise sets its own scheme and path.
QString webHost()
{
    return VelmoraAPI::defaultBaseUrl().host();
}

QUrl mcpAddress()
{
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(webHost());
    url.setPath(QStringLiteral("/mcp"));
    return url;
}

QString claudeCodeCommand()
{
    return QStringLiteral("claude mcp add --transport http velmora ") + mcpAddress().toString();
}

QUrl claudeConnectorPage()
{
    static const QUrl page(QStringLiteral("https://claude.ai/customize/connectors?modal=add-custom-connector"));
    return page;
}

QUrl localServer()
{
    return QUrl(QStringLiteral("http://localhost:3000"));
}

std::optional<QUrl> acceptServerText(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    const QString trimmed = text.mid(begin, end - begin);
    if (trimmed.isEmpty())
        return std::nullopt;
    // Strict mode makes QUrl report malformed input as invalid instead of repairing it. Text such
    // as "http:/path" still passes as valid although it names no host, so the host is tested
    // separately below.
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    // QUrl lower-cases the scheme, so the comparison goes by the text as written.
    const bool http = trimmed.startsWith(QLatin1String("http:")) || trimmed.startsWith(QLatin1String("https:"));
    if (!http || url.host().isEmpty())
        return std::nullopt;
    return url;
}

// Adds a slash only where the base path lacks one at its end: with "a/b", an empty base path gives
// "/a/b" and "/v1" gives "/v1/a/b". The appended path must not begin with a slash, or the slash
// would be doubled.
QUrl appending(const QUrl &base, const QString &path)
{
    QUrl url = base;
    QString joined = url.path();
    if (!joined.endsWith(QLatin1Char('/')))
        joined += QLatin1Char('/');
    url.setPath(joined + path);
    return url;
}

} // namespace ServiceAddresses

const Glance &Glance::sampleTwoApps()
{
    static const Glance sample = [] {
        // Both weekly sums come from the same days that go into downloads, so the figures and the
        // bars agree. The first seven entries add up to prev7 and the others to last7: 167 and 270
        // for the first app, which changeText shows as "+61%".
        const auto app = [](qint64 id, const QString &name, const QList<qint64> &days,
                            const QList<GlanceApp::Keyword> &keywords) {
            GlanceApp glance;
            glance.appStoreId = id;
            glance.name = name;
            qint64 first = 0;
            qint64 last = 0;
            for (int i = 0; i < days.size(); ++i) {
                glance.downloads.append({ QStringLiteral("d%1").arg(i), days[i] });
                (i < 7 ? first : last) += days[i];
            }
            glance.last7 = last;
            glance.prev7 = first;
            glance.keywords = keywords;
            return glance;
        };
        Glance glance;
        glance.apps.append(app(1, QStringLiteral("Your app"), { 18, 22, 19, 25, 31, 28, 24, 27, 35, 33, 41, 38, 44, 52 },
                               { { QStringLiteral("habit tracker"), 3, 2 },
                                 { QStringLiteral("daily goals"), 7, 5 },
                                 { QStringLiteral("streak app"), 12, -1 },
                                 { QStringLiteral("routine planner"), 18, 4 },
                                 { QStringLiteral("goal journal"), 26, 0 } }));
        glance.apps.append(app(2, QStringLiteral("Your other app"), { 9, 7, 11, 10, 8, 12, 14, 13, 11, 15, 17, 16, 19, 21 },
                               { { QStringLiteral("photo compare"), 2, 1 },
                                 { QStringLiteral("before and after"), 5, 3 },
                                 { QStringLiteral("progress pictures"), 9, -2 },
                                 { QStringLiteral("time lapse photos"), 21, 6 },
                                 { QStringLiteral("side by side"), 34, 1 } }));
        return glance;
    }();
    return sample;
}

std::optional<QString> Glance::changeText(std::optional<qint64> last7, std::optional<qint64> prev7)
{
    // A percentage needs a base above zero, so an earlier week that is absent, zero or negative
    // gives no text.
    if (!prev7 || *prev7 <= 0 || !last7)
        return std::nullopt;
    const double percent = (double(*last7) / double(*prev7) + -1.0) * 100.0;
    // Cuts towards zero instead of rounding: 112 after 71 is a rise of 57.7 percent and reads
    // "+57%". A slight fall, 199 after 200, is cut to 0 and reads "+0%". Other falls bring their
    // own minus sign.
    const qint64 whole = qint64(std::trunc(percent));
    return (whole >= 0 ? QStringLiteral("+") : QString()) + QString::number(whole) + QStringLiteral("%");
}

QString Glance::rankText(std::optional<qint64> rank)
{
    return rank ? QStringLiteral("#") + QString::number(*rank) : QStringLiteral("200+");
}

std::optional<QString> Glance::changeMark(std::optional<qint64> change)
{
    if (!change || *change == 0)
        return std::nullopt;
    if (*change > 0)
        return QStringLiteral("▲") + QString::number(*change);
    return QStringLiteral("▼") + QString::number(-*change);
}

QList<double> Glance::barHeights(const QList<std::optional<qint64>> &values, double frameHeight)
{
    qint64 largest = 0;
    bool any = false;
    for (const auto &value : values) {
        if (value) {
            largest = any ? std::max(largest, *value) : *value;
            any = true;
        }
    }
    // Without a value of at least 2 the scale is 1, which also avoids dividing by zero. At a
    // height of 120 the values 200, 50, 1 and an absent one give bars of 120, 30, 3 and 3: the 1
    // would be only 0.6 high, so the minimum applies.
    const double scale = (!any || largest < 2) ? 1.0 : double(largest);
    QList<double> heights;
    for (const auto &value : values)
        heights.append(value ? std::max(3.0, double(*value) * frameHeight / scale) : 3.0);
    return heights;
}

QString Glance::downloadsText(std::optional<qint64> last7)
{
    return last7 ? QLocale().toString(*last7) : QStringLiteral("–");
}

} // namespace velmora
