/*
 * Gathers the extra facts of a search from three JSON views of the app. The small structs mirror
 * just the keys that are read, the read functions reduce decoded views to a DeepDiveExtras, and
 * loadDeepDiveExtras fetches the views in a chain before running that reduction on the store's
 * pool. A view that is missing or does not decode empties its own part and leaves the others as
 * they are.
 */
#include "pages/keywords/DeepDiveExtras.h"

#include "platform/Json.h"
#include "service/CountryFlag.h"
#include "store/FutureHelpers.h"
#include "store/MainStore.h"
#include "store/ViewKeys.h"

#include <QRegularExpression>

#include <memory>

namespace velmora::keywords {

namespace {

// The few keys of the three views that the deep dive reads; everything else in them is ignored.
struct ExtrasMetaWord
{
    QString word;
    // The readers here share one shape: when the value is not an object, its keys are not asked
    // for and the struct goes back with its defaults.
    static ExtrasMetaWord fromJson(const JsonReader &in)
    {
        ExtrasMetaWord w;
        if (in.expectObject())
            w.word = in["word"].required<QString>();
        return w;
    }
};

struct ExtrasMetaSource
{
    // Optional, so a source without words adds nothing and the other sources still count.
    std::optional<QList<ExtrasMetaWord>> words;
    static ExtrasMetaSource fromJson(const JsonReader &in)
    {
        ExtrasMetaSource s;
        if (in.expectObject())
            s.words = in["words"].optional<QList<ExtrasMetaWord>>();
        return s;
    }
};

struct ExtrasMeta
{
    QList<ExtrasMetaSource> sources;
    // One string for the whole keywords field; readListingWords splits it into words.
    std::optional<QString> keywords;
    static ExtrasMeta fromJson(const JsonReader &in)
    {
        ExtrasMeta m;
        if (!in.expectObject())
            return m;
        m.sources = in["sources"].required<QList<ExtrasMetaSource>>();
        m.keywords = in["appStoreConnectKeywords"].optional<QString>();
        return m;
    }
};

struct ExtrasSuggLine
{
    QString term;
    qint64 position = 0;
    static ExtrasSuggLine fromJson(const JsonReader &in)
    {
        ExtrasSuggLine l;
        if (!in.expectObject())
            return l;
        l.term = in["term"].required<QString>();
        l.position = in["position"].required<qint64>();
        return l;
    }
};

struct ExtrasSuggReport
{
    QString prefix;
    QString country;
    QList<ExtrasSuggLine> lines;
    static ExtrasSuggReport fromJson(const JsonReader &in)
    {
        ExtrasSuggReport r;
        if (!in.expectObject())
            return r;
        r.prefix = in["prefix"].required<QString>();
        r.country = in["country"].required<QString>();
        r.lines = in["lines"].required<QList<ExtrasSuggLine>>();
        return r;
    }
};

struct ExtrasSugg
{
    QList<ExtrasSuggReport> reports;
    static ExtrasSugg fromJson(const JsonReader &in)
    {
        ExtrasSugg s;
        if (in.expectObject())
            s.reports = in["reports"].required<QList<ExtrasSuggReport>>();
        return s;
    }
};

struct ExtrasPost
{
    // Read straight into the public type, so readPostMarks can append it without converting.
    DeepDiveExtras::PostMark mark;
    static ExtrasPost fromJson(const JsonReader &in)
    {
        ExtrasPost p;
        if (!in.expectObject())
            return p;
        p.mark.platform = in["platform"].required<QString>();
        p.mark.title = in["title"].required<QString>();
        p.mark.views = in["views"].optional<qint64>();
        return p;
    }
};

struct ExtrasEvent
{
    QString date;
    QString kind;
    // Optional because the list covers events of other kinds as well; readPostMarks picks out the
    // "post" ones.
    std::optional<QList<ExtrasPost>> posts;
    static ExtrasEvent fromJson(const JsonReader &in)
    {
        ExtrasEvent e;
        if (!in.expectObject())
            return e;
        e.date = in["date"].required<QString>();
        e.kind = in["kind"].required<QString>();
        e.posts = in["posts"].optional<QList<ExtrasPost>>();
        return e;
    }
};

struct ExtrasCampaigns
{
    QList<ExtrasEvent> events;
    static ExtrasCampaigns fromJson(const JsonReader &in)
    {
        ExtrasCampaigns c;
        if (in.expectObject())
            c.events = in["events"].required<QList<ExtrasEvent>>();
        return c;
    }
};

struct ExtrasMarketing
{
    ExtrasCampaigns campaigns;
    static ExtrasMarketing fromJson(const JsonReader &in)
    {
        ExtrasMarketing m;
        if (in.expectObject())
            m.campaigns = in["campaigns"].required<ExtrasCampaigns>();
        return m;
    }
};

// One view of the extras: a fresh copy as is, else a fetch, else whatever stale copy there is.
void fetchExtrasView(MainStore &store, const QString &appId, const QString &view, QObject *context,
                     std::function<void(std::optional<QByteArray>)> next)
{
    const QString key = viewKey(appId, view);
    // On this path next runs at once, before the function returns, so a caller cannot count on it
    // coming later. A key that is fresh but has no bytes in the cache falls through to the fetch.
    if (store.isFresh(key)) {
        if (std::optional<QByteArray> cached = store.cachedData(key)) {
            next(std::move(cached));
            return;
        }
    }
    // The store may be destroyed while the fetch is under way. The continuation then finds the
    // guard null and hands on nothing instead of reading the cache through a dangling reference.
    QPointer<MainStore> guard(&store);
    continueOn(store.loadView(appId, view), context, [guard, key, next = std::move(next)](const ViewAnswer &answer) {
        if (answer)
            next(answer.data);
        else
            next(guard ? guard->cachedData(key) : std::nullopt);
    });
}

} // namespace

// Listing words, autocomplete terms and the words of the search all pass through here before they
// are compared. Folding one side in another way would make equal words miss each other.
QString foldedListingWord(const QString &word)
{
    return foldedForSearch(word).toLower();
}

std::optional<QSet<QString>> DeepDiveExtras::readListingWords(const QByteArray &metadata)
{
    const auto meta = decodeJson<ExtrasMeta>(metadata);
    if (!meta)
        return std::nullopt;
    QSet<QString> words;
    for (const ExtrasMetaSource &source : meta->sources) {
        // Words of a source go in whole; only the keywords field is split. Repeats between sources
        // and keywords collapse in the set.
        for (const ExtrasMetaWord &word : source.words.value_or(QList<ExtrasMetaWord> {}))
            words.insert(foldedListingWord(word.word));
    }
    // Splits at commas and at spaces: "photo editor,camera" gives photo, editor and camera. Being
    // static, the expression is built once and shared by later calls.
    static const QRegularExpression separators(QStringLiteral("[, ]"));
    for (const QString &piece : meta->keywords.value_or(QString()).split(separators, Qt::SkipEmptyParts))
        words.insert(foldedListingWord(piece));
    // No words at all counts as not known, so deepDiveTiles leaves the listing tile out instead of
    // putting a cross on every word.
    if (words.isEmpty())
        return std::nullopt;
    return words;
}

QList<DeepDiveExtras::Suggestion> DeepDiveExtras::readAutocomplete(const QByteArray &suggestions, const QString &term)
{
    const auto sugg = decodeJson<ExtrasSugg>(suggestions);
    if (!sugg)
        return {};
    // Folded once, ahead of the loops, as it is the same for every line.
    const QString wanted = foldedListingWord(term);
    QList<Suggestion> found;
    for (const ExtrasSuggReport &report : sugg->reports) {
        for (const ExtrasSuggLine &line : report.lines) {
            // The whole term has to match: a search for "photo" does not take a line for "photo
            // editor". Countries are all kept here; bestSuggestion narrows them to the search's
            // own.
            if (foldedListingWord(line.term) == wanted)
                found.append({ report.prefix, report.country, line.position });
        }
    }
    return found;
}

QMap<QString, QList<DeepDiveExtras::PostMark>> DeepDiveExtras::readPostMarks(const QByteArray &marketing)
{
    const auto payload = decodeJson<ExtrasMarketing>(marketing);
    if (!payload)
        return {};
    QMap<QString, QList<PostMark>> posts;
    for (const ExtrasEvent &event : payload->campaigns.events) {
        if (event.kind != QLatin1String("post"))
            continue;
        // A date such as "2024-03-05T10:00:00Z" is cut to "2024-03-05", so events of one day share
        // a list, in the order they come. The lookup creates the day's entry even when the event
        // carries no posts.
        QList<PostMark> &day = posts[event.date.left(10)];
        for (const ExtrasPost &post : event.posts.value_or(QList<ExtrasPost> {}))
            day.append(post.mark);
    }
    return posts;
}

DeepDiveExtras DeepDiveExtras::read(const std::optional<QByteArray> &metadata, const std::optional<QByteArray> &suggestions,
                                    const std::optional<QByteArray> &marketing, const QString &term)
{
    // Starts with every part empty; each view that gave bytes fills its own, so one missing view
    // does not hold back the rest.
    DeepDiveExtras extras;
    if (metadata)
        extras.listingWords = readListingWords(*metadata);
    if (suggestions)
        extras.autocomplete = readAutocomplete(*suggestions, term);
    if (marketing)
        extras.posts = readPostMarks(*marketing);
    return extras;
}

// Each view is asked for only once the one before has been answered, and its bytes are carried
// along by the nested lambdas' copies. The term is copied too, as the caller's string may be gone
// by then.
void loadDeepDiveExtras(MainStore &store, const QString &appId, const QString &term, QObject *context,
                        std::function<void(const DeepDiveExtras &)> done)
{
    QPointer<MainStore> guard(&store);
    fetchExtrasView(store, appId, QStringLiteral("metadata"), context, [=](std::optional<QByteArray> metadata) {
        // When the store is gone, fetchExtrasView can still call on with nothing, so each step
        // checks again. The chain then ends without calling done.
        if (!guard)
            return;
        fetchExtrasView(*guard, appId, QStringLiteral("suggestions"), context, [=](std::optional<QByteArray> suggestions) {
            if (!guard)
                return;
            fetchExtrasView(*guard, appId, QStringLiteral("marketing"), context, [=](std::optional<QByteArray> marketing) {
                if (!guard)
                    return;
                // Decoding can be long for large views, so it runs on the pool. The job works on
                // its own copies of the bytes and the term and touches neither the store nor a
                // widget.
                continueOn(guard->runOnPool<DeepDiveExtras>([=] { return DeepDiveExtras::read(metadata, suggestions, marketing, term); }),
                           context, done);
            });
        });
    });
}

} // namespace velmora::keywords
