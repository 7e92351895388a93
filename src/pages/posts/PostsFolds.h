#pragma once

#include "design/DataSourcesFooter.h"
#include "pages/posts/PostsPageModel.h"

// The Posts page's lower sections and folds: the big and quiet post days, the events and downloads in
// the window, and the data sources footer.
namespace velmora::posts {

// "2k+ views · 4 days" and "Under 2k · 6 days".
std::pair<QString, QString> bigQuietLabels(const BigQuiet &bigQuiet);
bool ranksVerdict(const std::optional<BigQuiet> &bigQuiet);
std::int64_t searchesCount(const PostsModel &model, const MovedSearches &moved);
std::int64_t postDayCount(const PostsModel &model);
// The payload the folds describe: the filtered app's own, else the page's.
const Payload &foldPayload(const PostsPageData &page, const std::optional<QString> &appFilter);
std::vector<Event> windowEvents(const Payload &payload, const QString &first, const QString &last);
// The events fold's line: the window's events of the payload counted by kind.
QString eventsFoldAnswer(const Payload &payload, const QString &first, const QString &last);
std::vector<Day> windowDays(const Payload &payload, const QString &first, const QString &last);
QString downloadsFoldAnswer(const std::vector<Day> &days);
extern const QString downloadsFoldHelp;
std::vector<DataSourceItem> dataSourceItems(const Payload &data, const QDateTime &now);

} // namespace velmora::posts
