#pragma once

#include "views/ViewKit.h"

// The listing recommendations of a demo app and the drafts written for them.
namespace velmora::dev::views {

// Three angles (a rename around the app's first search, a subtitle around its second, keeping the
// listing), an outdated saved draft, smaller fixes and a score per search; no angles for an app that
// tracks no searches.
QJsonObject recommendationsSample(const ViewContext &context);

// The draft written for one angle key ("lead:<phrase>" or "keep") of an app with the given name,
// subtitle and searches.
QJsonObject draftSample(const QString &key, const QString &name, const QString &subtitle, const QStringList &terms);

} // namespace velmora::dev::views
