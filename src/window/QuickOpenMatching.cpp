/*
 * Builds the quick-open results from a QuickOpenSource and a typed query. One builder per kind
 * turns apps, pages, searches and actions into items whose run callbacks hold copies, so items do
 * not point back into the source. quickOpenResults normalises the query, then lists a default set
 * if it is blank, or else scores, sorts and caps the kinds separately. The app order from
 * quickOpenOrderedApps carries through to the app, page and search items.
 */
#include "window/QuickOpenMatching.h"

#include "design/AppIdentity.h"

#include <algorithm>
#include <limits>
#include <tuple>

namespace velmora {

namespace {

// The four caps by kind apply only to a non-blank query, so its answer holds at most 4 + 6 + 6 + 4
// = 20 rows.
constexpr qsizetype appCap = 4;
constexpr qsizetype pageCap = 6;
constexpr qsizetype searchCap = 6;
constexpr qsizetype actionCap = 4;
constexpr qsizetype blankQueryPages = 4;

// Accepts tabs and Unicode space separators such as the no-break space, but not newlines, which
// stay in the text.
bool isHorizontalBlank(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

// Composes characters, so an e followed by a combining acute equals the single accented letter.
// Both sides of a comparison must pass through here.
QString canonical(const QString &text)
{
    return text.normalized(QString::NormalizationForm_C);
}

// Cuts at whatever is not a letter or number: "a-b test" gives a, b and test.
QStringList wordsOf(const QString &hay)
{
    QStringList words;
    QString word;
    for (const QChar c : hay) {
        if (c.isLetterOrNumber()) {
            word.append(c);
        } else if (!word.isEmpty()) {
            words.append(word);
            word.clear();
        }
    }
    if (!word.isEmpty())
        words.append(word);
    return words;
}

QuickOpenItem::Icon symbolIcon(const QString &symbol, DynamicColor color)
{
    QuickOpenItem::Icon icon;
    icon.type = QuickOpenItem::Icon::Type::symbol;
    icon.symbol = symbol;
    icon.color = color;
    return icon;
}

} // namespace

// A query of blanks alone gives no tokens, which is how quickOpenResults recognises it. "  Rank
// app " gives the text "rank  app", inner double blank kept, and the tokens rank and app.
QuickOpenQuery normaliseQuickOpenQuery(const QString &query)
{
    QString text = query.toLower();
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isHorizontalBlank(text.at(start)))
        ++start;
    while (end > start && isHorizontalBlank(text.at(end - 1)))
        --end;
    text = text.mid(start, end - start);
    return { text, text.split(u' ', Qt::SkipEmptyParts) };
}

// The title prefix sets 0 or 1, then a token that begins no word forces 2, even over a title
// match. For the title "C++ Notes", "c" scores 0 and "no" scores 1, but "c++" scores 2: the words
// are c and notes, and neither begins with c++.
std::optional<int> quickOpenMatchScore(const QuickOpenItem &item, const QuickOpenQuery &query)
{
    const QString hay = canonical((item.title + u' ' + item.appName).toLower());
    const QStringList words = wordsOf(hay);
    int score = canonical(item.title.toLower()).startsWith(canonical(query.text)) ? 0 : 1;
    for (const QString &raw : query.tokens) {
        const QString token = canonical(raw);
        if (!hay.contains(token))
            return std::nullopt;
        const bool startsAWord
            = std::any_of(words.cbegin(), words.cend(), [&](const QString &word) { return word.startsWith(token); });
        if (!startsAWord)
            score = 2;
    }
    return score;
}

// Without a picked id, or with one that is not in the list, the store's order comes back
// unchanged.
QList<TrackedApp> quickOpenOrderedApps(const QuickOpenSource &source)
{
    QList<TrackedApp> picked;
    QList<TrackedApp> others;
    for (const auto &app : source.ownApps) {
        if (source.pickedAppId && app.id == *source.pickedAppId)
            picked.append(app);
        else
            others.append(app);
    }
    return picked + others;
}

QList<QuickOpenItem> quickOpenAppItems(const QuickOpenSource &source)
{
    QList<QuickOpenItem> items;
    auto goTo = source.goTo;
    // Requiring two apps also keeps the at(0) and at(1) reads below in range.
    if (source.ownApps.size() >= 2) {
        QuickOpenItem all;
        all.id = QStringLiteral("app|all");
        all.kind = QuickOpenItem::Kind::apps;
        all.title = QStringLiteral("All apps");
        all.appName = QStringLiteral("Overview Dashboard");
        all.icon.type = QuickOpenItem::Icon::Type::allApps;
        for (qsizetype i = 0; i < 2; ++i)
            all.icon.urls.append(appIconUrl(source.ownApps.at(i).iconUrl));
        all.run = [goTo] {
            if (goTo)
                goTo(std::nullopt, AppSection::overview);
        };
        items.append(all);
    }
    for (const auto &app : quickOpenOrderedApps(source)) {
        QuickOpenItem item;
        item.id = QStringLiteral("app|") + app.id;
        item.kind = QuickOpenItem::Kind::apps;
        item.title = shortAppName(app.name);
        item.appName = app.name;
        item.icon.type = QuickOpenItem::Icon::Type::app;
        item.icon.url = appIconUrl(app.iconUrl);
        item.run = [goTo, id = app.id] {
            if (goTo)
                goTo(id, AppSection::overview);
        };
        items.append(item);
    }
    return items;
}

QList<QuickOpenItem> quickOpenPageItems(const QuickOpenSource &source)
{
    QList<QuickOpenItem> items;
    auto goTo = source.goTo;
    for (const auto &app : quickOpenOrderedApps(source)) {
        const QString shortName = shortAppName(app.name);
        for (const AppSection page : sidebarOrder()) {
            const auto group = sidebarGroup(page);
            QuickOpenItem item;
            // quickOpenResults finds the picked app's pages by the "goto|app id|" start of this
            // id, so the two formats must change together.
            item.id = QStringLiteral("goto|") + app.id + u'|' + rawValue(page);
            item.kind = QuickOpenItem::Kind::pages;
            item.title = sectionTitle(page);
            QStringList words { app.name };
            words += searchWords(page);
            if (group)
                words.append(funnelStepTitle(*group));
            item.appName = words.join(u' ');
            QStringList caption;
            if (stageStep(page))
                caption.append(QStringLiteral("Stage overview"));
            else if (group)
                caption.append(funnelStepTitle(*group));
            caption.append(shortName);
            item.caption = caption.join(QStringLiteral(" \u00b7 "));
            item.icon = symbolIcon(sectionSymbol(page), group ? funnelStepColor(*group) : RDColor::accent);
            item.run = [goTo, id = app.id, page] {
                if (goTo)
                    goTo(id, page);
            };
            items.append(item);
        }
    }
    return items;
}

QList<QuickOpenItem> quickOpenSearchItems(const QuickOpenSource &source)
{
    QList<QuickOpenItem> items;
    auto openSearch = source.openSearch;
    for (const auto &app : quickOpenOrderedApps(source)) {
        // An app whose searches have not arrived has no entry; value() then gives an empty list
        // and the app adds nothing.
        const auto rows = source.searches.value(app.id);
        for (const auto &row : rows) {
            QuickOpenItem item;
            item.id = QStringLiteral("search|") + app.id + u'|' + row.keywordId;
            item.kind = QuickOpenItem::Kind::searches;
            item.title = row.term;
            item.appName = app.name;
            item.caption = shortAppName(app.name);
            item.icon = symbolIcon(QStringLiteral("magnifyingglass"), RDColor::accent);
            item.rank = row.currentRank;
            item.run = [openSearch, id = app.id, keyword = row.keywordId] {
                if (openSearch)
                    openSearch(id, keyword);
            };
            items.append(item);
        }
    }
    return items;
}

QList<QuickOpenItem> quickOpenActionItems(const QuickOpenSource &source)
{
    QList<QuickOpenItem> items;
    for (const auto &action : source.actions) {
        QuickOpenItem item;
        item.id = QStringLiteral("action|") + action.title;
        item.kind = QuickOpenItem::Kind::actions;
        item.title = action.title;
        item.icon = symbolIcon(action.symbol, RDColor::secondary);
        item.shortcut = action.shortcut;
        item.run = action.run;
        items.append(item);
    }
    return items;
}

QList<QuickOpenItem> quickOpenResults(const QuickOpenSource &source, const QString &rawQuery)
{
    const QuickOpenQuery query = normaliseQuickOpenQuery(rawQuery);
    if (query.tokens.isEmpty()) {
        QList<QuickOpenItem> results = quickOpenAppItems(source);
        // The closing bar stops app 12 from also claiming the pages of app 123. With no picked app
        // the prefix is "goto||", which fits no page of an app with a non-empty id.
        const QString prefix = QStringLiteral("goto|") + source.pickedAppId.value_or(QString()) + u'|';
        qsizetype pages = 0;
        for (const auto &item : quickOpenPageItems(source)) {
            if (pages < blankQueryPages && item.id.startsWith(prefix)) {
                results.append(item);
                ++pages;
            }
        }
        return results + quickOpenActionItems(source);
    }

    // Ranking one kind at a time means a better match in one kind cannot push out rows of another.
    const auto ranked = [&](const QList<QuickOpenItem> &candidates, qsizetype cap) {
        using Key = std::tuple<int, qint64, qsizetype>;
        QList<std::pair<Key, qsizetype>> kept;
        for (qsizetype i = 0; i < candidates.size(); ++i) {
            if (const auto score = quickOpenMatchScore(candidates.at(i), query)) {
                const qint64 rank = candidates.at(i).rank.value_or(std::numeric_limits<qint64>::max());
                // Score decides first, then rank, then the candidate's position: score 0 with rank
                // 40 comes before score 1 with rank 3. The position makes the keys distinct, so
                // std::sort, which is not stable, still keeps ties in candidate order.
                kept.append({ Key { *score, rank, i }, i });
            }
        }
        std::sort(kept.begin(), kept.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        QList<QuickOpenItem> chosen;
        for (qsizetype i = 0; i < kept.size() && i < cap; ++i)
            chosen.append(candidates.at(kept.at(i).second));
        return chosen;
    };
    return ranked(quickOpenAppItems(source), appCap) + ranked(quickOpenPageItems(source), pageCap)
        + ranked(quickOpenSearchItems(source), searchCap) + ranked(quickOpenActionItems(source), actionCap);
}

} // namespace velmora
