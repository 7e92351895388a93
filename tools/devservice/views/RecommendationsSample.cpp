/*
 * Builds made-up listing advice for a demo app out of its name, its subtitle and its tracked
 * searches, taken in the order the account gives them. recommendationsSample scores the searches,
 * turns the first three into alternative listing changes, and calls draftSample for the one saved
 * draft it returns. Both cut titles and subtitles to 30 characters and pack search words into a
 * keywords text of at most 100. The functions share no state; what links the angles to the draft
 * is the "lead:" key and the same wording formulas.
 */
#include "views/RecommendationsSample.h"

#include <QRegularExpression>
#include <QSet>

namespace velmora::dev::views {

namespace {

// Skipping empty parts collapses doubled and outer spaces, and it also guarantees that word.at(0)
// never meets an empty word. Only first letters change, so "habit  tracker" becomes "Habit
// Tracker".
QString titleCased(const QString &phrase)
{
    QStringList words = phrase.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString &word : words)
        word[0] = word.at(0).toUpper();
    return words.join(QLatin1Char(' '));
}

// The app's brand: its name before any ":".
QString brandOf(const QString &name)
{
    // "Notely: Daily Journal" gives "Notely", while a name without a colon comes back whole, only
    // trimmed. Callers append their own colon and phrase, so an old tagline is replaced instead of
    // stacked.
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    return (colon < 0 ? name : name.left(colon)).trimmed();
}

// The single words of the searches, once each, comma-joined up to the field's 100 characters.
QString keywordsFrom(const QStringList &terms, const QStringList &skip)
{
    QStringList words;
    // Starting the set with the skipped words lets one lookup drop both repeats and words already
    // used in the title or subtitle. The comparison is case-sensitive, so the skipped words must
    // be in the same case as the searches to match.
    QSet<QString> seen(skip.cbegin(), skip.cend());
    for (const QString &term : terms) {
        for (const QString &word : term.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (seen.contains(word))
                continue;
            seen.insert(word);
            // The extra 1 is the comma before the word: at 95 characters a four-letter word lands
            // on exactly 100 and fits, a five-letter one does not. The first word that does not
            // fit ends the list, even if a later one is shorter.
            if (words.join(QLatin1Char(',')).size() + word.size() + 1 > 100)
                return words.join(QLatin1Char(','));
            words.append(word);
        }
    }
    return words.join(QLatin1Char(','));
}

// Puts the search in curly quotes and adds the rank only when there is one: rank 7 appends "
// (#7)", no rank appends nothing.
QString quoted(const QString &term, std::optional<qint64> rank)
{
    QString text = QStringLiteral("\u201C") + term + QStringLiteral("\u201D");
    if (rank)
        text += QStringLiteral(" (#") + QString::number(*rank) + QLatin1Char(')');
    return text;
}

QJsonObject fieldSuggestion(const QString &field, int limit, const QString &current, const QString &suggested,
                            const QStringList &why)
{
    QJsonObject object { { QStringLiteral("field"), field }, { QStringLiteral("limit"), limit },
                         { QStringLiteral("suggested"), suggested }, { QStringLiteral("why"), QJsonArray::fromStringList(why) } };
    // An empty present text leaves the key out instead of sending an empty string, so a reader of
    // this object has to accept a missing "current".
    if (!current.isEmpty())
        object.insert(QStringLiteral("current"), current);
    return object;
}

QJsonObject outlookLine(const QString &text, const QString &tone = {})
{
    QJsonObject line { { QStringLiteral("text"), text } };
    if (!tone.isEmpty())
        line.insert(QStringLiteral("tone"), tone);
    return line;
}

} // namespace

QJsonObject draftSample(const QString &key, const QString &name, const QString &subtitle, const QStringList &terms)
{
    const QString brand = brandOf(name);
    // The prefix is five characters long, hence mid(5). "keep", any other key without the prefix,
    // and a bare "lead:" all leave the phrase empty, which is the test used below for keeping name
    // and subtitle as they are.
    const QString phrase = key.startsWith(QStringLiteral("lead:")) ? key.mid(5) : QString();
    // The cut counts characters, not words: brand "Notely" with "habit tracker for families"
    // becomes "Notely: Habit Tracker For Fami", exactly 30.
    const QString draftName = phrase.isEmpty() ? name : QString(brand + QStringLiteral(": ") + titleCased(phrase)).left(30);
    // With fewer than two searches this falls back to the phrase itself, which is empty for a kept
    // listing; the reasons below then carry an empty search list.
    const QString second = terms.value(1, phrase);
    const QString draftSubtitle = phrase.isEmpty() ? subtitle : titleCased(second).left(30);
    // Splitting at colons as well as spaces turns "Notely:" into the plain word "notely". The
    // words come from the texts after their cut, so a title ending in "Fami" does not exclude
    // "families", and the full word can still go into the keywords.
    const QStringList nameWords = QString(draftName + QLatin1Char(' ') + draftSubtitle).toLower().split(QRegularExpression(QStringLiteral("[\\s:]+")), Qt::SkipEmptyParts);
    const QString keywords = keywordsFrom(terms, nameWords);
    QJsonObject why {
        { QStringLiteral("name"), QJsonObject { { QStringLiteral("text"), phrase.isEmpty() ? QStringLiteral("Your name already carries the brand.")
                                                                                             : QStringLiteral("The exact phrase in the title ranks best.") },
                                                { QStringLiteral("searches"), phrase.isEmpty() ? QJsonArray() : QJsonArray { phrase } } } },
        { QStringLiteral("subtitle"), QJsonObject { { QStringLiteral("text"), QStringLiteral("Covers the next search without repeating a word.") },
                                                    { QStringLiteral("searches"), second.isEmpty() ? QJsonArray() : QJsonArray { second } } } },
        { QStringLiteral("keywords"), QJsonObject { { QStringLiteral("text"), QString() }, { QStringLiteral("searches"), QJsonArray() } } },
    };
    QJsonArray trimmed;
    // A kept listing reports an empty array here, so the key is present for both kinds of draft.
    if (!phrase.isEmpty())
        trimmed.append(QJsonObject { { QStringLiteral("field"), QStringLiteral("keywords") }, { QStringLiteral("removed"), QStringLiteral("app") },
                                     { QStringLiteral("reason"), QStringLiteral("Apple adds it for free") } });
    return { { QStringLiteral("name"), draftName },
             { QStringLiteral("subtitle"), draftSubtitle },
             { QStringLiteral("keywords"), keywords },
             { QStringLiteral("why"), why },
             { QStringLiteral("trimmed"), trimmed } };
}

QJsonObject recommendationsSample(const ViewContext &context)
{
    const DemoApp &app = context.app->app;
    // Ranks are looked up for this day, and the same day is reported as ranksCheckedAt; the two
    // must stay together.
    const QDate yesterday = context.today.addDays(-1);
    QStringList terms;
    QJsonObject scores;
    for (const DemoKeyword &keyword : context.account.keywordsOf(context.app->id)) {
        terms.append(keyword.term);
        // Derives stable-looking scores from the search and the app id. The modulo runs on the
        // unsigned value before the cast, so spread is 0 to 99 and cannot give a negative list
        // index. A spread of 42 means demand 3 and "Easy" (42 % 3 is 0); 43 means demand 4 and no
        // difficulty, because 43 % 4 is 3.
        const int spread = int((qHash(keyword.term) ^ size_t(app.id)) % 100);
        QJsonObject score { { QStringLiteral("demand"), 1 + spread % 5 } };
        if (spread % 4 != 3)
            score.insert(QStringLiteral("difficulty"), QStringList { QStringLiteral("Easy"), QStringLiteral("Medium"), QStringLiteral("Hard") }.at(spread % 3));
        // Keys are lower-cased, so a lookup has to lower-case its search too. Searches that differ
        // only in case share one entry, and the later one replaces the earlier.
        scores.insert(keyword.term.toLower(), score);
    }
    const auto rankOf = [&](const QString &term) { return figures::rank(app, term, yesterday, context.today); };
    QJsonArray fixes {
        QJsonObject { { QStringLiteral("text"), QStringLiteral("Drop \u201Capp\u201D from the keywords field: Apple adds it for free") },
                      { QStringLiteral("tag"), QStringLiteral("space") } },
        QJsonObject { { QStringLiteral("text"), QStringLiteral("A rival's name in the subtitle can get the update rejected") },
                      { QStringLiteral("tag"), QStringLiteral("risk") } },
        QJsonObject { { QStringLiteral("text"), QStringLiteral("Spell the subtitle the way people search: singular words") },
                      { QStringLiteral("tag"), QStringLiteral("wording") } },
        QJsonObject { { QStringLiteral("text"), QStringLiteral("Change the listing with your next release, not between them") },
                      { QStringLiteral("tag"), QStringLiteral("timing") } },
    };
    QJsonObject view { { QStringLiteral("brand"), brandOf(app.name) },
                       { QStringLiteral("fixes"), fixes },
                       { QStringLiteral("keywordCount"), terms.size() },
                       { QStringLiteral("ranksCheckedAt"), day(yesterday) },
                       { QStringLiteral("scores"), scores } };
    // The code below reads terms.at(2), which needs three searches. With fewer, the view ends here
    // with empty angles and drafts and no "considered" key, while brand, fixes and scores are
    // still filled in.
    if (terms.size() < 3) {
        view.insert(QStringLiteral("angles"), QJsonArray());
        view.insert(QStringLiteral("drafts"), QJsonObject());
        return view;
    }
    const QString brand = brandOf(app.name);
    // Serves as the present keywords text: words from the third search on, with nothing skipped.
    // The rename angle sets it against a text that leaves out words its own title and subtitle
    // already use.
    const QString keywordsNow = keywordsFrom(terms.mid(2), {});
    const QString first = terms.at(0);
    const QString second = terms.at(1);
    const QString third = terms.at(2);
    // Title and subtitle follow the same formulas as draftSample uses for a "lead:" key, so the
    // angle and its saved draft show the same wording. Change them in both places.
    const QString renamed = QString(brand + QStringLiteral(": ") + titleCased(first)).left(30);
    const QString newSubtitle = titleCased(second).left(30);

    // Only the quoted searches and their ranks vary; the claims around them are fixed text. With
    // exactly three searches there is no fourth one, so the last line falls back to the third.
    QJsonArray firstOutlook {
        outlookLine(quoted(first, rankOf(first)) + QStringLiteral(", ") + quoted(second, rankOf(second))
                    + QStringLiteral(", and 2 more: the exact phrase moves into the App Name")),
        outlookLine(quoted(third, std::nullopt) + QStringLiteral(" could enter the top 50 once its words stand in the subtitle")),
        outlookLine(quoted(terms.value(3, third), rankOf(terms.value(3, third))) + QStringLiteral(": loses the title word it ranks on"),
                    QStringLiteral("down")),
    };
    // The only angle marked as recommended, and the only one that suggests a keywords text. Its
    // phrase is also the tail of the draft's key, so a reader can find the draft as "lead:" plus
    // phrase.
    const QJsonObject rename {
        { QStringLiteral("phrase"), first },
        { QStringLiteral("name"), QString(QStringLiteral("Lead with \u201C") + first + QStringLiteral("\u201D")) },
        { QStringLiteral("short"), titleCased(first) },
        { QStringLiteral("headline"), QStringLiteral("Put your best search in the App Name") },
        { QStringLiteral("lede"), QStringLiteral("The title carries the most weight; the exact phrase there ranks best.") },
        { QStringLiteral("fields"), QJsonArray { fieldSuggestion(QStringLiteral("title"), 30, app.name, renamed, { QStringLiteral("Exact phrase") }),
                                                 fieldSuggestion(QStringLiteral("subtitle"), 30, app.subtitle, newSubtitle, { QStringLiteral("Next search") }),
                                                 fieldSuggestion(QStringLiteral("keywords"), 100, keywordsNow,
                                                                 keywordsFrom(terms, QString(renamed + QLatin1Char(' ') + newSubtitle).toLower().split(QLatin1Char(' '))),
                                                                 { QStringLiteral("No repeated words") }) } },
        { QStringLiteral("expect"), QJsonArray { QStringLiteral("Could rise on the searches in the title") } },
        { QStringLiteral("outlook"), firstOutlook },
        { QStringLiteral("risk"), QStringLiteral("A new name takes a few days to settle in search.") },
        { QStringLiteral("recommended"), true },
    };
    // The title entry suggests the current name again with no reasons, which is how an unchanged
    // field is expressed. This angle has no "outlook" key, unlike the other two.
    const QJsonObject subtitleOnly {
        { QStringLiteral("phrase"), second },
        { QStringLiteral("name"), QString(QStringLiteral("Subtitle for \u201C") + second + QStringLiteral("\u201D")) },
        { QStringLiteral("short"), titleCased(second) },
        { QStringLiteral("headline"), QStringLiteral("Keep the name, sharpen the subtitle") },
        { QStringLiteral("lede"), QStringLiteral("A smaller change that keeps the name people know.") },
        { QStringLiteral("fields"), QJsonArray { fieldSuggestion(QStringLiteral("title"), 30, app.name, app.name, {}),
                                                 fieldSuggestion(QStringLiteral("subtitle"), 30, app.subtitle, newSubtitle, { QStringLiteral("Next search") }) } },
        { QStringLiteral("expect"), QJsonArray { QString(quoted(second, rankOf(second)) + QStringLiteral(": the subtitle names it outright")) } },
        { QStringLiteral("recommended"), false },
    };
    // Carries no "phrase", since it targets no search; code that builds a draft key from the
    // phrase must allow for that.
    const QJsonObject keep {
        { QStringLiteral("name"), QStringLiteral("Keep your listing") },
        { QStringLiteral("short"), QStringLiteral("Keep") },
        { QStringLiteral("headline"), QStringLiteral("Your listing already covers your searches") },
        { QStringLiteral("lede"), QStringLiteral("Wait for more rank checks before changing anything.") },
        { QStringLiteral("fields"), QJsonArray { fieldSuggestion(QStringLiteral("title"), 30, app.name, app.name, {}) } },
        { QStringLiteral("expect"), QJsonArray() },
        { QStringLiteral("outlook"), QJsonArray { outlookLine(QStringLiteral("nothing moves while the listing stays")) } },
        { QStringLiteral("recommended"), false },
    };
    view.insert(QStringLiteral("angles"), QJsonArray { rename, subtitleOnly, keep });
    view.insert(QStringLiteral("considered"),
                QJsonArray { QJsonObject { { QStringLiteral("name"), QString(QStringLiteral("Lead with \u201C") + third + QStringLiteral("\u201D")) },
                                           { QStringLiteral("why"), QStringLiteral("Apple's autocomplete rarely suggests it.") } } });
    // The recommended angle was drafted before the last rank check: the service offers a redraft.
    view.insert(QStringLiteral("drafts"),
                QJsonObject { { QString(QStringLiteral("lead:") + first),
                                QJsonObject { { QStringLiteral("draft"), draftSample(QString(QStringLiteral("lead:") + first), app.name, app.subtitle, terms) },
                                              { QStringLiteral("current"), false } } } });
    return view;
}

} // namespace velmora::dev::views
