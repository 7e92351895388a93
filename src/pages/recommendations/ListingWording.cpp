/*
 * Turns the recommendations payload into the words, lists and colours the listing widgets show.
 * Outlook sentences are parsed into searches, ranks and a reason, then grouped by angleReasons,
 * from which the term lists and option counts follow. Other functions choose the angle to show,
 * phrase its changes, split fields into words to compare, and describe the data sources. The
 * functions keep no state between calls apart from one compiled pattern, so the same arguments
 * give the same text as long as the date and format settings hold.
 */
#include "pages/recommendations/ListingWording.h"

#include "design/DayText.h"
#include "design/TextFormat.h"
#include "pages/shared/search/SearchScore.h"
#include "platform/Saturating.h"
#include "service/TextTrim.h"
#include "store/TextFormats.h"

#include <QRegularExpression>
#include <QSet>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace velmora::recommendations {

namespace {

constexpr QChar kOpenQuote(0x201C);
constexpr QChar kCloseQuote(0x201D);

// White space in the narrow sense: the space separators and the tab, never a line break.
bool isNarrowSpace(char32_t c)
{
    return c == U'\t' || QChar::category(c) == QChar::Separator_Space;
}

// Covers the punctuation left between the searches and the reason once the searches are cut away,
// as in ": shorter title".
bool isReasonEdge(char32_t c)
{
    return isNarrowSpace(c) || c == U':' || c == U',' || c == U';';
}

// Trims whole code points matching edge from both ends.
QString trimmedBy(const QString &text, bool (*edge)(char32_t))
{
    // Working on UCS-4 keeps characters outside the basic plane whole, where a QString would hold
    // them as two units. first and last bound a half-open range, so a text made up of edge
    // characters ends as an empty string.
    const QList<uint> points = text.toUcs4();
    qsizetype first = 0;
    qsizetype last = points.size();
    while (first < last && edge(char32_t(points.at(first))))
        ++first;
    while (last > first && edge(char32_t(points.at(last - 1))))
        --last;
    if (first == 0 && last == points.size())
        return text;
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(points.constData() + first), last - first);
}

// "and 3 more" right after the searches, the count in any script's digits.
const QRegularExpression &moreCountPattern()
{
    // Anchored at the start, so a count later in the reason is left alone. The Unicode option lets
    // \d match digits of other scripts, which moreCount then turns into 0.
    static const QRegularExpression pattern(QStringLiteral("^\\s*(?:,\\s*)?and (\\d+) more"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

// The digits as a 64-bit count; 0 for digits of another script or a number too large.
qint64 moreCount(const QString &digits)
{
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    }
    bool ok = false;
    // toLongLong reports overflow through ok, so a count beyond 64 bits gives 0 instead of a wrong
    // number.
    const qint64 value = digits.toLongLong(&ok);
    return ok ? value : 0;
}

QString reasonCapitalised(const QString &text)
{
    if (text.isEmpty())
        return text;
    // Cuts after the first grapheme, so a letter and its combining marks are raised together. The
    // result can be longer than the text, since toUpper may turn one character into two.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const qsizetype end = finder.toNextBoundary();
    const qsizetype cut = end > 0 ? end : 1;
    return text.left(cut).toUpper() + text.mid(cut);
}

QString fieldLabelOrName(const RecommendationsPayload::FieldSuggestion &field)
{
    return listingFieldLabel(field.field);
}

} // namespace

size_t qHash(const ListingReason::Search &search, size_t seed) noexcept
{
    // Hashing has_value as well tells a missing rank from an empty one, which value_or alone would
    // merge.
    return qHashMulti(seed, search.term, search.rank.has_value(), search.rank.value_or(QString()));
}

size_t qHash(const ListingReason &reason, size_t seed) noexcept
{
    size_t h = qHashMulti(seed, reason.up, reason.more, reason.reason);
    // Each search is hashed with the previous result as its seed, so the order of the searches
    // counts.
    for (const ListingReason::Search &search : reason.searches)
        h = qHash(search, h);
    return h;
}

// Reads quoted searches from the left, then an optional count, then the reason. “budget app”
// (#12), “money tracker” and 3 more: has both words gives budget app with rank #12, money tracker
// without a rank, more 3 and the reason “Has both words”. Text between two searches is dropped.
ListingReason parseListingReason(const QString &sentence, const std::optional<QString> &tone)
{
    ListingReason parsed;
    // A missing or unknown tone counts as rising; just the exact text "down" makes a reason fall.
    parsed.up = tone != QStringLiteral("down");
    qsizetype rest = 0;
    while (rest < sentence.size()) {
        const qsizetype open = sentence.indexOf(kOpenQuote, rest);
        if (open < 0)
            break;
        const qsizetype close = sentence.indexOf(kCloseQuote, open + 1);
        // An opening quote without a closing one ends the search list and stays in the remainder,
        // so its text is still shown as part of the reason.
        if (close < 0)
            break;
        ListingReason::Search search;
        search.term = sentence.mid(open + 1, close - open - 1);
        const qsizetype tail = close + 1;
        qsizetype next = tail;
        // Brackets directly after a search are skipped whatever they hold, but they become a rank
        // just when they start with #, which the rank keeps. Without a closing bracket, the text
        // stays for the remainder.
        if (QStringView(sentence).mid(tail).startsWith(QStringLiteral(" ("))) {
            const qsizetype paren = sentence.indexOf(QLatin1Char(')'), tail + 2);
            if (paren >= 0) {
                const QString inside = sentence.mid(tail + 2, paren - tail - 2);
                if (inside.startsWith(QLatin1Char('#')))
                    search.rank = inside;
                next = paren + 1;
            }
        }
        parsed.searches.append(search);
        rest = next;
    }
    QString remainder = sentence.mid(rest);
    const QRegularExpressionMatch count = moreCountPattern().match(remainder);
    if (count.hasMatch()) {
        parsed.more = moreCount(count.captured(1));
        // The count phrase is removed even when moreCount gave 0, so it doesn't show up again in
        // the reason.
        remainder = remainder.mid(count.capturedEnd(0));
    }
    parsed.reason = reasonCapitalised(trimmedBy(remainder, isReasonEdge));
    return parsed;
}

// Rising reasons come first, then falling ones, each group in the order of its lines. Rising lines
// are kept whole, while falling lines are cut down to searches that have a rank.
QList<ListingReason> angleReasons(const RecommendationsPayload::Angle &angle)
{
    QList<ListingReason> rising;
    QList<ListingReason> falling;
    for (const OutlookLine &line : outlookLines(angle)) {
        ListingReason reason = parseListingReason(line.text, line.tone);
        if (reason.up) {
            rising.append(std::move(reason));
            continue;
        }
        // A falling line that names no search has nothing to filter and is kept for its reason.
        if (reason.searches.isEmpty()) {
            falling.append(std::move(reason));
            continue;
        }
        QList<ListingReason::Search> ranked;
        for (const ListingReason::Search &search : reason.searches) {
            if (search.rank)
                ranked.append(search);
        }
        // If searches were named but none is ranked, the line is dropped. A line with one search
        // at #4 and another unranked keeps just the first.
        if (ranked.isEmpty())
            continue;
        reason.searches = std::move(ranked);
        falling.append(std::move(reason));
    }
    return rising + falling;
}

QStringList reasonTerms(const RecommendationsPayload::Angle &angle, bool up)
{
    QStringList terms;
    QSet<QString> seen;
    for (const ListingReason &reason : angleReasons(angle)) {
        if (reason.up != up)
            continue;
        for (const ListingReason::Search &search : reason.searches) {
            // Terms are compared exactly, case included, and keep the order in which they first
            // appear. The set serves the lookup, the list the order.
            if (!seen.contains(search.term)) {
                seen.insert(search.term);
                terms.append(search.term);
            }
        }
    }
    return terms;
}

QList<RecommendationsPayload::FieldSuggestion> changedFields(const RecommendationsPayload::Angle &angle)
{
    QList<RecommendationsPayload::FieldSuggestion> changed;
    for (const RecommendationsPayload::FieldSuggestion &field : angle.fields) {
        if (field.isChanged())
            changed.append(field);
    }
    return changed;
}

QString recommendedChangeHeadline(const RecommendationsPayload::Angle &angle)
{
    const QList<RecommendationsPayload::FieldSuggestion> changed = changedFields(angle);
    if (changed.isEmpty())
        return QStringLiteral("Keep your listing as it is");
    QStringList labels;
    // Points into changed, which must stay alive until the headline is built.
    const RecommendationsPayload::FieldSuggestion *title = nullptr;
    for (const RecommendationsPayload::FieldSuggestion &field : changed) {
        if (field.field == QLatin1String("title")) {
            // The first changed title supplies the new name, and further title entries are
            // skipped. A title changed to Foo together with the subtitle gives: Rename to “Foo”
            // and change your Subtitle.
            if (!title)
                title = &field;
            continue;
        }
        labels.append(fieldLabelOrName(field));
    }
    if (title) {
        QString headline = QStringLiteral("Rename to \u201C") + title->suggested + QStringLiteral("\u201D");
        if (!labels.isEmpty())
            headline += QStringLiteral(" and change your ") + joinFieldNames(labels);
        return headline;
    }
    return QStringLiteral("Change your ") + joinFieldNames(labels);
}

std::optional<QString> unchangedFieldsLine(const RecommendationsPayload::Angle &angle)
{
    QStringList unchanged;
    bool anyChanged = false;
    for (const RecommendationsPayload::FieldSuggestion &field : angle.fields) {
        if (field.isChanged())
            anyChanged = true;
        else
            unchanged.append(fieldLabelOrName(field));
    }
    // With no field changed the headline already says to keep the listing, and with each one
    // changed nothing is left to name, so both cases give no line.
    if (!anyChanged || unchanged.isEmpty())
        return std::nullopt;
    return joinFieldNames(unchanged) + (unchanged.size() == 1 ? QStringLiteral(" stays") : QStringLiteral(" stay"))
        + QStringLiteral(" the same");
}

QString joinFieldNames(const QStringList &names)
{
    // An empty list gives an empty string through value(0). Three names A, B, C become "A, B and
    // C".
    if (names.size() <= 1)
        return names.value(0);
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + names.last();
}

QString listingFieldLabel(const QString &field)
{
    if (field == QLatin1String("title"))
        return QStringLiteral("App Name");
    if (field == QLatin1String("subtitle"))
        return QStringLiteral("Subtitle");
    if (field == QLatin1String("keywords"))
        return QStringLiteral("Keywords field");
    // An unknown field is shown under its raw name, so it still appears in headlines and lines.
    return field;
}

QStringList splitFieldWords(const QString &value, const QString &field)
{
    QStringList words;
    // Keywords are separated by commas, so "budget app, money" gives two entries and the first
    // keeps its inner space. Empty pieces, as from a doubled comma, are left out. Other fields are
    // split at spaces.
    if (field == QLatin1String("keywords")) {
        for (const QString &piece : value.split(QLatin1Char(','))) {
            const QString word = trimmedBy(piece, isNarrowSpace);
            if (!word.isEmpty())
                words.append(word);
        }
        return words;
    }
    return value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

QString trimLine(const CheckedDraft::Trim &trim)
{
    // A trim calls the app name "name" where listingFieldLabel knows it as "title", so it is
    // mapped first to get the same label.
    const QString field = trim.field == QLatin1String("name") ? QStringLiteral("title") : trim.field;
    return QStringLiteral("\u2022 ") + listingFieldLabel(field) + QStringLiteral(": removed ") + trim.removed
        + QStringLiteral(" (") + trim.reason + QStringLiteral(")");
}

QString fixTagLabel(const QString &tag)
{
    if (tag == QLatin1String("risk"))
        return QStringLiteral("Risk");
    if (tag == QLatin1String("space"))
        return QStringLiteral("Saves characters");
    if (tag == QLatin1String("wording"))
        return QStringLiteral("Wording");
    if (tag == QLatin1String("language"))
        return QStringLiteral("Other languages");
    if (tag == QLatin1String("timing"))
        return QStringLiteral("Timing");
    // Any tag not listed above ends here, the empty one included; fixTagColour gives those same
    // tags its orange.
    return QStringLiteral("Missing data");
}

DynamicColor fixTagColour(const QString &tag)
{
    if (tag == QLatin1String("risk"))
        return BrandColor::red;
    if (tag == QLatin1String("space") || tag == QLatin1String("timing"))
        return RDColor::secondary;
    if (tag == QLatin1String("wording") || tag == QLatin1String("language"))
        return BrandColor::ube;
    return dynamicColor(0xFF9500, 0xFF9F0A); // the system orange
}

QString copyLineShownText(const QString &text)
{
    if (text.isEmpty())
        return QStringLiteral("\u2013");
    QString shown = text;
    // The zero-width space allows a line break after each comma, so a long keywords value can
    // wrap. The result is for display: it holds characters the field itself doesn't have.
    shown.replace(QLatin1Char(','), QStringLiteral(",\u200B"));
    return shown;
}

// Marks words on each side that the other side lacks, comparing normalized forms but keeping the
// original spelling. From "Budget Planner" to "Budget Tracker", Planner is marked in now and
// Tracker in next. Sets are compared, so a word that just moves or repeats stays unmarked.
MarkedField markedField(const RecommendationsPayload::FieldSuggestion &field)
{
    MarkedField marked;
    marked.separator = field.field == QLatin1String("keywords") ? QStringLiteral(", ") : QStringLiteral(" ");
    const QStringList now = splitFieldWords(field.current.value_or(QString()), field.field);
    const QStringList next = splitFieldWords(field.suggested, field.field);
    QSet<QString> nowSet;
    QSet<QString> nextSet;
    for (const QString &word : now)
        nowSet.insert(normalizedWord(word));
    for (const QString &word : next)
        nextSet.insert(normalizedWord(word));
    for (const QString &word : now) {
        const QString key = normalizedWord(word);
        // A word that normalizes to nothing has no form to compare, so it is left unmarked.
        marked.now.append({word, !key.isEmpty() && !nextSet.contains(key)});
    }
    for (const QString &word : next) {
        const QString key = normalizedWord(word);
        marked.next.append({word, !key.isEmpty() && !nowSet.contains(key)});
    }
    return marked;
}

OptionCounts optionCounts(const RecommendationsPayload::Angle &angle)
{
    return {reasonTerms(angle, true).size(), reasonTerms(angle, false).size()};
}

qsizetype pickedAngleIndex(const RecommendationsPayload &data, std::optional<qsizetype> picked)
{
    // A picked index is returned unchecked, and 0 comes back even when there are no angles.
    // shownAngle does the range check, so use the result through it.
    if (picked)
        return *picked;
    for (qsizetype i = 0; i < data.angles.size(); ++i) {
        if (data.angles.at(i).recommended)
            return i;
    }
    return 0;
}

// An index out of range falls back to the first angle: 7 with three angles shows angle 0. The
// pointer refers into data, so it is valid just while data lives unchanged, and it is null when
// there are no angles.
const RecommendationsPayload::Angle *shownAngle(const RecommendationsPayload &data, qsizetype index)
{
    if (index >= 0 && index < data.angles.size())
        return &data.angles.at(index);
    return data.angles.isEmpty() ? nullptr : &data.angles.first();
}

const RecommendationsPayload::Angle *planAngle(const RecommendationsPayload &data)
{
    return shownAngle(data, pickedAngleIndex(data, std::nullopt));
}

QString staleHeadline(const StaleHead::Stale &stale)
{
    return QStringLiteral("Your keywords field predates ") + stale.version;
}

QString staleDetail(const StaleHead::Stale &stale)
{
    // Without a saved date the sentence reads "Saved earlier, before ..." rather than leaving a
    // gap.
    const QString saved = stale.savedOn ? QStringLiteral("on ") + dayText(stale.savedOn) : QStringLiteral("earlier");
    return QStringLiteral("Saved ") + saved + QStringLiteral(", before ") + stale.version + QStringLiteral(" went live on ")
        + dayText(stale.liveOn)
        + QStringLiteral(". Paste the live field on Keywords so this is judged on what's on the App Store.");
}

QString headerFacts(const RecommendationsPayload &data)
{
    return QStringLiteral("Ranks checked ") + localDayText(data.ranksCheckedAt) + QStringLiteral(" \u00B7 ")
        + plainIntegerText(data.keywordCount) + QStringLiteral(" searches");
}

QString headerInfo(qint64 keywordCount)
{
    return QStringLiteral("Built from Opportunities (ranks, Apple's autocomplete, who holds each search) and Wording across ")
        + plainIntegerText(keywordCount)
        + QStringLiteral(" tracked searches. Ranks are the median of the last 7 days. An exact phrase in the title wins, a "
                         "word only needs to appear once across the three fields, and another app's name is never a target.");
}

// The last value of each item is its state flag: the listing's follows stale, the rank checks'
// needs a check within 2 days of now, and the suggestions' is fixed at true.
std::vector<DataSourceItem> pageSources(const RecommendationsPayload &data, bool stale, const QDateTime &now)
{
    return {
        {QStringLiteral("Live listing"), QStringLiteral("rectangle.topthird.inset.filled"),
         QStringLiteral("Title, subtitle, keywords field"), !stale},
        {QStringLiteral("Rank checks"), QStringLiteral("trophy"),
         plainIntegerText(data.keywordCount) + QStringLiteral(" searches \u00B7 ") + localDayText(data.ranksCheckedAt),
         isWithinDays(data.ranksCheckedAt, 2, now)},
        {QStringLiteral("Search suggestions"), QStringLiteral("magnifyingglass"), QStringLiteral("App Store autocomplete"), true},
    };
}

std::vector<DataSourceItem> allAppsSources(const QList<const RecommendationsPayload *> &payloads, const QDateTime &now)
{
    qint64 searches = 0;
    std::optional<QString> latest;
    for (const RecommendationsPayload *payload : payloads) {
        searches = saturatedSum(searches, payload->keywordCount);
        // The times are compared as text, so picking the latest depends on the payloads using one
        // format that sorts by time. Payloads without a check are passed over, and latest stays
        // empty if none has one.
        if (payload->ranksCheckedAt && (!latest || *payload->ranksCheckedAt > *latest))
            latest = payload->ranksCheckedAt;
    }
    return {
        {QStringLiteral("Live listing"), QStringLiteral("rectangle.topthird.inset.filled"),
         QStringLiteral("Each app's title, subtitle, keywords"), true},
        {QStringLiteral("Rank checks"), QStringLiteral("trophy"),
         plainIntegerText(searches) + QStringLiteral(" searches \u00B7 ") + localDayText(latest), isWithinDays(latest, 2, now)},
        {QStringLiteral("Search suggestions"), QStringLiteral("magnifyingglass"), QStringLiteral("App Store autocomplete"), true},
    };
}

} // namespace velmora::recommendations
