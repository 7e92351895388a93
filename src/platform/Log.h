#pragma once

#include <QLoggingCategory>

// One category per worker, all under the application's identifier. Arguments are never secrets:
// tokens, keys, JWTs, Authorization headers and signed addresses stay out of every line.
Q_DECLARE_LOGGING_CATEGORY(lcApp)
Q_DECLARE_LOGGING_CATEGORY(lcSync)
Q_DECLARE_LOGGING_CATEGORY(lcRanks)
Q_DECLARE_LOGGING_CATEGORY(lcSuggestions)
Q_DECLARE_LOGGING_CATEGORY(lcLookups)
Q_DECLARE_LOGGING_CATEGORY(lcKeychain)
Q_DECLARE_LOGGING_CATEGORY(lcService)
Q_DECLARE_LOGGING_CATEGORY(lcViews)
Q_DECLARE_LOGGING_CATEGORY(lcDesign)

namespace velmora {

// Text from outside (a peer's error detail, an answer's message) made fit for a log line or a status
// sentence: a peer may quote back what it was sent. Queries ("?name=value…") and the values after
// "Bearer" or "Basic" become "…", and so does every run of 24 or more token characters that holds a
// digit (JWTs, keys, tokens, signatures, lines of a PEM block).
QString redactedForLog(const QString &outside);

} // namespace velmora
