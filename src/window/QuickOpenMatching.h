#pragma once

#include "window/QuickOpenItem.h"

namespace velmora {

// What the palette builds its rows from; the callbacks are the window's.
struct QuickOpenSource
{
    QList<TrackedApp> ownApps; // the store's order
    std::optional<QString> pickedAppId;
    QList<QuickOpenAction> actions;
    QHash<QString, QList<QuickOpenRankingsRow>> searches; // by app id
    std::function<void(std::optional<QString> appId, AppSection page)> goTo;
    std::function<void(const QString &appId, const QString &keywordId)> openSearch;
};

struct QuickOpenQuery
{
    QString text; // lower-cased, horizontal blanks trimmed
    QStringList tokens; // split at U+0020, empty pieces dropped
};

QuickOpenQuery normaliseQuickOpenQuery(const QString &query);

// 0: every token starts a word and the title starts with the query; 1: every token starts a word;
// 2: some token only occurs inside a word or across a separator; nothing: a token occurs nowhere.
std::optional<int> quickOpenMatchScore(const QuickOpenItem &item, const QuickOpenQuery &query);

QList<TrackedApp> quickOpenOrderedApps(const QuickOpenSource &source);
QList<QuickOpenItem> quickOpenAppItems(const QuickOpenSource &source);
QList<QuickOpenItem> quickOpenPageItems(const QuickOpenSource &source);
QList<QuickOpenItem> quickOpenSearchItems(const QuickOpenSource &source);
QList<QuickOpenItem> quickOpenActionItems(const QuickOpenSource &source);

// The rows for a query, grouped in kind order; rebuilt from scratch on every call.
QList<QuickOpenItem> quickOpenResults(const QuickOpenSource &source, const QString &query);

} // namespace velmora
