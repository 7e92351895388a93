#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace velmora {
class MainStore;
}

namespace velmora::keywords {

// What the deep dive knows of a search beyond the "keyword" view, gathered from three other views of
// the app: the words of the live listing, where autocomplete offers the search, and the days posts
// were logged. Each part is best effort: a view that cannot be had or read leaves its part empty.
struct DeepDiveExtras
{
    struct Suggestion
    {
        QString prefix;
        QString country;
        qint64 position = 0;
        friend bool operator==(const Suggestion &, const Suggestion &) = default;
    };
    struct PostMark
    {
        QString platform;
        QString title;
        std::optional<qint64> views;
        friend bool operator==(const PostMark &, const PostMark &) = default;
    };

    std::optional<QSet<QString>> listingWords; // folded; absent when unknown or empty
    QList<Suggestion> autocomplete;
    QMap<QString, QList<PostMark>> posts; // by the first ten characters of the post event's date

    // From the "metadata" view: the words of every source and of the keywords field, folded.
    static std::optional<QSet<QString>> readListingWords(const QByteArray &metadata);
    // From the "suggestions" view: every line, under every prefix and country, that is the search.
    static QList<Suggestion> readAutocomplete(const QByteArray &suggestions, const QString &term);
    // From the "marketing" view: the posts of its "post" events by day.
    static QMap<QString, QList<PostMark>> readPostMarks(const QByteArray &marketing);
    // All three from the views' bytes (none where a view gave nothing).
    static DeepDiveExtras read(const std::optional<QByteArray> &metadata, const std::optional<QByteArray> &suggestions,
                               const std::optional<QByteArray> &marketing, const QString &term);

    friend bool operator==(const DeepDiveExtras &, const DeepDiveExtras &) = default;
};

// A word as the listing comparison sees it: case and accents folded away, lower case.
QString foldedListingWord(const QString &word);

// Fetches "metadata", "suggestions" and "marketing" of the app one after the other (a fresh cached copy
// as is; on a failed fetch the stale copy, else nothing), reduces them on the store's pool and hands the
// extras to `done` on the context's thread. Nothing is handed once the context is gone.
void loadDeepDiveExtras(MainStore &store, const QString &appId, const QString &term, QObject *context,
                        std::function<void(const DeepDiveExtras &)> done);

} // namespace velmora::keywords
