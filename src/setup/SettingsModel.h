#pragma once

#include "service/AccountRecords.h"
#include "store/StoreRequests.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace velmora {

// What the pane list shows of each settings pane.
namespace SettingsPanes {

QList<SettingsPane> all();
QString title(SettingsPane pane);
// The kit's name of the pane's symbol.
QString symbol(SettingsPane pane);
QString keywords(SettingsPane pane);
QList<QList<SettingsPane>> groups();
// `query` already trimmed and lower-cased.
bool matches(SettingsPane pane, const QString &query);
// The non-empty groups listed for a search text; the developer pane only when shown.
QList<QList<SettingsPane>> visible(const QString &query, bool showDeveloper);
// The pane to open after the list changed: the first listed one when the open pane is no longer listed.
std::optional<SettingsPane> keepVisible(const QList<QList<SettingsPane>> &groups, SettingsPane open);

} // namespace SettingsPanes

// The rows of the checklist of what the stored key brings in.
struct ChecklistItem
{
    enum class State { On, Off, Pending };
    QString label;
    State state = State::Off;
    std::optional<QString> note;

    friend bool operator==(const ChecklistItem &, const ChecklistItem &) = default;
};

namespace Checklist {
QList<ChecklistItem> items(const std::optional<KeyAccess> &access, const std::optional<QString> &vendorNumber);
QString footer(const QStringList &appNames);
} // namespace Checklist

// The service addresses the settings and the assistant page name.
namespace ServiceAddresses {
// The service's web host, from the built-in address (never the developer override).
QString webHost();
QUrl mcpAddress();
QString claudeCodeCommand();
QUrl claudeConnectorPage();
QUrl localServer();
// The developer pane's Save: the text trimmed of blanks, accepted only as http or https (as written) with
// a host.
std::optional<QUrl> acceptServerText(const QString &text);
// `base` with a relative path appended.
QUrl appending(const QUrl &base, const QString &path);
} // namespace ServiceAddresses

// The sample glance behind the guide before an account's overview is loaded.
struct GlanceApp
{
    struct Day
    {
        QString date;
        std::optional<qint64> downloads;
        friend bool operator==(const Day &, const Day &) = default;
    };
    struct Keyword
    {
        QString term;
        std::optional<qint64> rank;
        std::optional<qint64> change;
        friend bool operator==(const Keyword &, const Keyword &) = default;
    };
    qint64 appStoreId = 0;
    QString name;
    std::optional<QString> iconUrl;
    QList<Day> downloads;
    std::optional<qint64> last7;
    std::optional<qint64> prev7;
    QList<Keyword> keywords;
    friend bool operator==(const GlanceApp &, const GlanceApp &) = default;
};

struct Glance
{
    QList<GlanceApp> apps;
    friend bool operator==(const Glance &, const Glance &) = default;

    static const Glance &sampleTwoApps();
    static std::optional<QString> changeText(std::optional<qint64> last7, std::optional<qint64> prev7);
    static QString rankText(std::optional<qint64> rank);
    // "▲2" or "▼1"; nothing for no change.
    static std::optional<QString> changeMark(std::optional<qint64> change);
    // Bar heights for a chart `frameHeight` high; absent values get the minimum.
    static QList<double> barHeights(const QList<std::optional<qint64>> &values, double frameHeight = 120);
    static QString downloadsText(std::optional<qint64> last7);
};

} // namespace velmora
