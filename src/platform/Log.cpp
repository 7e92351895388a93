#include "platform/Log.h"

Q_LOGGING_CATEGORY(lcApp, "com.quenwick.velmora.app")
Q_LOGGING_CATEGORY(lcSync, "com.quenwick.velmora.sync")
Q_LOGGING_CATEGORY(lcRanks, "com.quenwick.velmora.ranks")
Q_LOGGING_CATEGORY(lcSuggestions, "com.quenwick.velmora.suggestions")
Q_LOGGING_CATEGORY(lcLookups, "com.quenwick.velmora.lookups")
Q_LOGGING_CATEGORY(lcKeychain, "com.quenwick.velmora.keychain")
Q_LOGGING_CATEGORY(lcService, "com.quenwick.velmora.service")
Q_LOGGING_CATEGORY(lcViews, "com.quenwick.velmora.views")
Q_LOGGING_CATEGORY(lcDesign, "com.quenwick.velmora.design")
