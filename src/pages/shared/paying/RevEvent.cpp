/*
 * Reads one paying-customer event from JSON, field by field under its own name.
 */
#include "pages/shared/paying/RevEvent.h"

namespace velmora {

RevEvent RevEvent::fromJson(const JsonReader &in)
{
    RevEvent event;
    // Anything but a JSON object ends the read here with a default event. Fields read as optional
    // may stay empty, so users must check them.
    if (!in.expectObject())
        return event;
    event.type = in["type"].required<QString>();
    event.date = in["date"].required<QString>();
    event.kind = in["kind"].required<QString>();
    event.from = in["from"].optional<QString>();
    event.plan = in["plan"].required<QString>();
    event.country = in["country"].required<QString>();
    event.source = in["source"].optional<QString>();
    event.referrer = in["referrer"].optional<QString>();
    event.usd = in["usd"].optional<double>();
    event.count = in["count"].optional<qint64>();
    event.payments = in["payments"].optional<qint64>();
    event.appId = in["appId"].optional<QString>();
    return event;
}

} // namespace velmora
