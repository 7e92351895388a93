/*
 * Grades each word of an app's title, subtitle and keywords field by how the app ranked yesterday
 * on the tracked searches that contain it, and returns the result as JSON. metadataView splits the
 * three texts and walks them in that order. Two maps shared across the walk remember which field
 * used a word first and which fields hold it, so the field order decides which use counts as the
 * repeat.
 */
#include "views/ViewKit.h"

#include <QRegularExpression>
#include <QSet>

namespace velmora::dev::views {

namespace {

// The keywords field each demo app starts with, saved before its live version went out.
QString startingAscKeywords(qint64 appStoreId)
{
    switch (appStoreId) {
    case 6444000001:
        return QStringLiteral("trail,hiking,journal,diary,bird,camping,the,outdoors,plant,map");
    case 6444000005:
        return QStringLiteral("recipe,meal,planner,shopping,list,family,menu,pantry,and,cook");
    case 6444000008:
        return QStringLiteral("tide,chart,surf,forecast,moon,fishing,swell,boating,sunrise,the");
    default:
        return QString();
    }
}

const QSet<QString> &ignoredWords()
{
    static const QSet<QString> words { QStringLiteral("the"), QStringLiteral("and"), QStringLiteral("for"),
                                       QStringLiteral("&"), QStringLiteral("of") };
    return words;
}

struct FieldWords
{
    QString name;
    QString text;
    int limit = 30;
    QStringList words;
};

// With commas set, a run of commas and spaces parts two words, so "plan, cook" gives "plan" and
// "cook"; otherwise only white space does. Case is kept, because the caller sends the word as
// written.
QStringList splitWords(const QString &text, bool commas)
{
    static const QRegularExpression blanks(QStringLiteral("[\\s,]+"));
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    QStringList words;
    for (const QString &piece : text.split(commas ? blanks : spaces, Qt::SkipEmptyParts)) {
        QString word = piece;
        // "Trail:" becomes "Trail" so that it can match a search; a piece made only of these marks
        // ends up empty and is dropped.
        word.remove(QRegularExpression(QStringLiteral("[:.!?]+$")));
        if (!word.isEmpty())
            words.append(word);
    }
    return words;
}

} // namespace

// The audit of the app's live title, subtitle and keywords field against its tracked searches: every
// verdict shows up across the demo apps, the keywords field is stale until it is saved again, and
// words that stand in two fields are listed as duplicates.
QJsonObject metadataView(const ViewContext &context)
{
    const DemoApp &app = context.app->app;
    const QDate yesterday = context.today.addDays(-1);
    // Tests for the key and not for text, so a keywords field saved as empty still counts as saved
    // and the starting value does not come back.
    const bool saved = context.account.ascKeywords.contains(context.app->id);
    const QString keywordsText = saved ? context.account.ascKeywords.value(context.app->id)
                                       : (context.app->competitor ? QString() : startingAscKeywords(app.id));
    const QList<FieldWords> fields {
        { QStringLiteral("title"), app.name, 30, splitWords(app.name, false) },
        { QStringLiteral("subtitle"), app.subtitle, 30, splitWords(app.subtitle, false) },
        { QStringLiteral("asc_keywords"), keywordsText, 100, splitWords(keywordsText, true) },
    };
    const QList<DemoKeyword> keywords = context.account.keywordsOf(context.app->id);

    QMap<QString, QStringList> sourcesOfWord; // lower-cased word -> fields, in order
    QMap<QString, QPair<QString, QString>> firstSeen; // lower-cased word -> (field, word as written)
    QJsonArray sources;
    for (const FieldWords &field : fields) {
        QJsonArray words;
        for (const QString &word : field.words) {
            const QString lower = word.toLower();
            QJsonArray matches;
            std::optional<qint64> best;
            for (const DemoKeyword &keyword : keywords) {
                const QStringList parts = keyword.term.split(QLatin1Char(' '));
                // A whole word has to match, or its form with an added s: "recipe" finds
                // "recipes", but "recipes" does not find "recipe". The parts of the term are
                // compared as stored, so they need to be lower case to match.
                if (!parts.contains(lower) && !parts.contains(lower + QLatin1Char('s')))
                    continue;
                const auto rank = figures::rank(app, keyword.term, yesterday, context.today);
                QJsonObject match { { QStringLiteral("term"), keyword.term } };
                if (rank) {
                    match.insert(QStringLiteral("rank"), *rank);
                    best = best ? std::min(*best, *rank) : *rank;
                }
                matches.append(match);
            }
            QJsonObject entry { { QStringLiteral("word"), word }, { QStringLiteral("matchedKeywords"), matches },
                                { QStringLiteral("duplicateOf"), QJsonArray() } };
            // A best rank beyond 200 is left out of the entry, yet best keeps its value for the
            // tests below.
            if (best && *best <= 200)
                entry.insert(QStringLiteral("bestRank"), *best);
            QString verdict;
            // The order of these tests matters: a repeat wins over an ignored word, so "the" in a
            // second field is a "repeat". Using a word twice within the field that had it first is
            // not one, hence the comparison of field names.
            if (firstSeen.contains(lower) && firstSeen.value(lower).first != field.name) {
                verdict = QStringLiteral("repeat");
                entry.insert(QStringLiteral("repeatOf"), QJsonObject { { QStringLiteral("source"), firstSeen.value(lower).first },
                                                                       { QStringLiteral("word"), firstSeen.value(lower).second } });
            } else if (ignoredWords().contains(lower)) {
                verdict = QStringLiteral("ignored");
            } else if (matches.isEmpty()) {
                verdict = QStringLiteral("needs-data");
            } else if (best && *best <= 10) {
                // For example, ranks 24 and 7 on two searches give a best of 7 and "keep"; 24
                // alone gives "optimize".
                verdict = QStringLiteral("keep");
            } else if (best && *best <= 30) {
                verdict = QStringLiteral("optimize");
            } else {
                // Takes matched words whose best rank is above 30 and those with no rank at all.
                verdict = QStringLiteral("review");
            }
            entry.insert(QStringLiteral("verdict"), verdict);
            words.append(entry);
            if (!firstSeen.contains(lower))
                firstSeen.insert(lower, { field.name, word });
            if (!sourcesOfWord.value(lower).contains(field.name))
                sourcesOfWord[lower].append(field.name);
        }
        sources.append(QJsonObject { { QStringLiteral("source"), field.name }, { QStringLiteral("text"), field.text },
                                     { QStringLiteral("charCount"), field.text.size() },
                                     { QStringLiteral("charLimit"), field.limit }, { QStringLiteral("words"), words } });
    }
    QJsonArray duplicates;
    // QMap iterates by key, so the duplicates come out sorted by word. Ignored words are listed
    // here too.
    for (auto it = sourcesOfWord.cbegin(); it != sourcesOfWord.cend(); ++it) {
        if (it.value().size() >= 2)
            duplicates.append(QJsonObject { { QStringLiteral("word"), it.key() },
                                            { QStringLiteral("sources"), QJsonArray::fromStringList(it.value()) } });
    }

    QJsonObject payload { { QStringLiteral("sources"), sources }, { QStringLiteral("duplicates"), duplicates },
                          { QStringLiteral("liveVersion"), app.version } };
    // A rival app with no saved keywords gets neither set of keys.
    if (saved) {
        payload.insert(QStringLiteral("appStoreConnectKeywords"), keywordsText);
        payload.insert(QStringLiteral("keywordsForLive"), true);
    } else if (!context.app->competitor) {
        const QList<figures::Release> releases = figures::releases(app, context.today);
        // Without releases the version counts as live for 12 days, which puts savedOn 42 days
        // back.
        const QDate liveOn = releases.isEmpty() ? context.today.addDays(-12) : releases.first().on;
        payload.insert(QStringLiteral("keywordsStale"),
                       QJsonObject { { QStringLiteral("version"), app.version }, { QStringLiteral("liveOn"), day(liveOn) },
                                     { QStringLiteral("savedOn"), day(liveOn.addDays(-30)) } });
    }
    if (app.id == 6444000005)
        payload.insert(QStringLiteral("subtitleLastConfirmed"), day(context.today.addDays(-3)));
    return payload;
}

} // namespace velmora::dev::views
