#pragma once

#include "service/JSONValue.h"

#include <QList>
#include <QString>

#include <optional>

namespace velmora {

// One server view of one app, as MainStore::invalidate names it (the view name is a prefix).
struct ViewOfApp
{
    QString appId;
    QString view;

    friend bool operator==(const ViewOfApp &, const ViewOfApp &) = default;
};

// What the store does once a named action succeeded; nothing happens after a failure.
struct AfterAction
{
    enum class Kind {
        // Every cached view stale, a new generation (every loader reloads) and the tracked apps reloaded:
        // what the service expects after any action that changed its data.
        RefreshAll,
        // Only the listed views stale; no reload is started and the generation stays.
        MarkViewsStale,
    };
    Kind kind = Kind::RefreshAll;
    QList<ViewOfApp> views; // for MarkViewsStale

    static AfterAction refreshAll() { return {}; }
    static AfterAction markStale(QList<ViewOfApp> views) { return { Kind::MarkViewsStale, std::move(views) }; }

    friend bool operator==(const AfterAction &, const AfterAction &) = default;
};

// A named action of the service ("removeApp", "starKeyword", ...), with the app it concerns when there
// is one, its arguments and what the store does after a success.
struct ActionRequest
{
    QString action;
    std::optional<QString> appId;
    JSONValue::Object args;
    AfterAction after;
};

} // namespace velmora
