#pragma once

#include <QString>

#include <optional>

namespace velmora {

// Reading the subtitle off an app's product web page. Each reading is tried in turn: the page's JSON
// "itemDescription" member, a subtitle element, then a "subtitle" member near the app's name.
std::optional<QString> scrapeSubtitle(const QString &html, const std::optional<QString> &name);

// Plain text of an HTML fragment: tags dropped, numeric and the common named references decoded,
// white space collapsed and trimmed.
QString cleanHTMLText(const QString &text);
// The text of a JSON string literal given without its quotation marks; nothing when it is not valid.
std::optional<QString> unescapeJSONString(const QString &text);
// The inside of the JSON string literal for the text, slashes escaped as a standard encoder does.
std::optional<QString> escapeJSONString(const QString &text);
// Curly quotation marks straightened; nothing when empty or longer than 30 user-perceived characters.
std::optional<QString> normalizeSubtitle(const std::optional<QString> &text);

} // namespace velmora
