#pragma once

#include "design/DataSourcesFooter.h"
#include "design/Palette.h"
#include "pages/recommendations/RecommendationsPayload.h"

#include <QDateTime>
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The wording of the listing recommendations: reason sentences turned into searches and a reason,
// headlines of a change, field labels, word marks and the footer lines. Pure functions, no widgets.
namespace velmora::recommendations {

// One reason sentence: its direction, the curly-quoted searches it names (each with the rank written
// after it, "#4"), how many more searches it counts without naming them, and the reason proper.
struct ListingReason
{
    struct Search
    {
        QString term;
        std::optional<QString> rank; // as written, always starting with "#"
        friend bool operator==(const Search &, const Search &) = default;
    };

    bool up = true;
    QList<Search> searches;
    qint64 more = 0;
    QString reason;

    friend bool operator==(const ListingReason &, const ListingReason &) = default;
};

size_t qHash(const ListingReason::Search &search, size_t seed = 0) noexcept;
size_t qHash(const ListingReason &reason, size_t seed = 0) noexcept;

// A sentence such as “habit tracker” (#12), “daily planner”, and 3 more: could rise with the title.
// A tone of exactly "down" makes it a falling reason.
ListingReason parseListingReason(const QString &sentence, const std::optional<QString> &tone);
// The rising reasons in line order, then the falling ones keeping only their ranked searches (a falling
// reason whose searches all lack a rank is left out; one that never named a search stays).
QList<ListingReason> angleReasons(const RecommendationsPayload::Angle &angle);
// The distinct search terms of the reasons of one direction, each at its first position.
QStringList reasonTerms(const RecommendationsPayload::Angle &angle, bool up);

QList<RecommendationsPayload::FieldSuggestion> changedFields(const RecommendationsPayload::Angle &angle);
// "Rename to “…” and change your Subtitle", "Change your Keywords field", "Keep your listing as it is".
QString recommendedChangeHeadline(const RecommendationsPayload::Angle &angle);
// "App Name and Subtitle stay the same"; none when nothing or everything changes.
std::optional<QString> unchangedFieldsLine(const RecommendationsPayload::Angle &angle);
// "A", "A and B", "A, B and C".
QString joinFieldNames(const QStringList &names);
QString listingFieldLabel(const QString &field);
// The words of a field value: the keywords field at its commas (trimmed, empty parts dropped), any
// other field at its spaces.
QStringList splitFieldWords(const QString &value, const QString &field);
// "• App Name: removed … (…)"; the draft calls the title "name".
QString trimLine(const CheckedDraft::Trim &trim);

// The label and colour of a fix's tag; an unknown or empty tag reads "Missing data".
QString fixTagLabel(const QString &tag);
DynamicColor fixTagColour(const QString &tag);

// The text of a copy line: a zero-width space after every comma so a long keywords field wraps there;
// "–" when empty.
QString copyLineShownText(const QString &text);

// One field's live or suggested value split into words, each marked when the other value lacks it.
struct MarkedWord
{
    QString text;
    bool marked = false;
    friend bool operator==(const MarkedWord &, const MarkedWord &) = default;
};
struct MarkedField
{
    QList<MarkedWord> now;  // marked: removed; empty when nothing is set
    QList<MarkedWord> next; // marked: added
    QString separator;      // ", " for the keywords field, else " "
};
MarkedField markedField(const RecommendationsPayload::FieldSuggestion &field);

// The "Could rise"/"Could slip" counts of an option: distinct terms of each direction.
struct OptionCounts
{
    qsizetype rising = 0;
    qsizetype falling = 0;
};
OptionCounts optionCounts(const RecommendationsPayload::Angle &angle);

// The index of the angle picked, else of the first recommended one, else 0 (not clamped).
qsizetype pickedAngleIndex(const RecommendationsPayload &data, std::optional<qsizetype> picked);
// The angle at the index when inside the list, else the first, else none.
const RecommendationsPayload::Angle *shownAngle(const RecommendationsPayload &data, qsizetype index);
// The angle a card for all apps shows: the first recommended, else the first.
const RecommendationsPayload::Angle *planAngle(const RecommendationsPayload &data);

QString staleHeadline(const StaleHead::Stale &stale);
QString staleDetail(const StaleHead::Stale &stale);
QString headerFacts(const RecommendationsPayload &data);
QString headerInfo(qint64 keywordCount);

// The data sources of one app's page, and of every app's.
std::vector<DataSourceItem> pageSources(const RecommendationsPayload &data, bool stale, const QDateTime &now);
std::vector<DataSourceItem> allAppsSources(const QList<const RecommendationsPayload *> &payloads, const QDateTime &now);

} // namespace velmora::recommendations
