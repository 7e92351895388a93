#pragma once

#include "design/Palette.h"
#include "platform/Json.h"
#include "store/TrackedApp.h"
#include "pages/shared/AppSection.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace velmora {

// A window action offered in the palette (built by the window).
struct QuickOpenAction
{
    QString title;
    QString symbol;
    std::optional<QString> shortcut;
    std::function<void()> run;
};

struct QuickOpenItem
{
    enum class Kind { apps, pages, searches, actions };

    struct Icon
    {
        enum class Type { symbol, app, allApps };
        Type type = Type::symbol;
        QString symbol;
        DynamicColor color = RDColor::accent;
        std::optional<QUrl> url; // app
        QList<std::optional<QUrl>> urls; // all apps
    };

    QString id;
    Kind kind = Kind::apps;
    QString title;
    QString appName; // further words that match but are never shown
    QString caption;
    Icon icon;
    std::optional<qint64> rank; // search items only
    std::optional<QString> shortcut; // action items only
    std::function<void()> run;
};

QString quickOpenHeader(QuickOpenItem::Kind kind);

// One tracked search of an app's "rankings" view, as the palette reads it.
struct QuickOpenRankingsRow
{
    QString keywordId;
    QString term;
    std::optional<qint64> currentRank;
    static QuickOpenRankingsRow fromJson(const JsonReader &in);
};

// The rows of a "rankings" payload; nothing when it lacks "rows" or a row is malformed.
std::optional<QList<QuickOpenRankingsRow>> decodeQuickOpenRankings(const QByteArray &json);

} // namespace velmora
