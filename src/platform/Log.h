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
