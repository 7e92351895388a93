/*
 * Reads a search's demand and difficulty from JSON and gives them their wording, colour, sort
 * position and hash. The difficulty functions share one table lookup, so order, colour and help
 * text stay in step and fall back together for an absent or unknown word. Nothing here changes
 * after it is set up; the label and difficulty tables are constant.
 */
#include "pages/shared/search/SearchScore.h"

#include "service/TextTrim.h"


namespace velmora::search {

namespace {

struct DifficultyRow
{
    const char *name;
    DynamicColor colour;
    const char *help;
};

// The known difficulties in sort order; anything else reads as the neutral row after them.
constexpr std::array<DifficultyRow, 3> scoreDifficultyRows{{
    {"Easy", RDColor::good, "Easy: the top 10 have few ratings"},
    {"Medium", RDColor::warn, "Medium: some established apps in the top 10"},
    {"Hard", RDColor::bad, "Hard: big apps hold the top 10"},
}};

constexpr DynamicColor scoreNeutralColour = RDColor::muted;
constexpr const char *scoreNeutralHelp = "Not enough rated apps in the top 10 to judge yet";

// Gives the table index, which is also the sort position, or -1 for an absent or unknown word. The
// match is exact, so "easy" gives -1.
int scoreDifficultyRow(const std::optional<QString> &difficulty)
{
    if (!difficulty)
        return -1;
    for (std::size_t i = 0; i < scoreDifficultyRows.size(); ++i) {
        if (*difficulty == QLatin1String(scoreDifficultyRows[i].name))
            return int(i);
    }
    return -1;
}

} // namespace

SearchScore SearchScore::fromJson(const JsonReader &in)
{
    SearchScore score;
    // Anything but an object yields a score with both halves missing.
    if (!in.expectObject())
        return score;
    score.demand = in["demand"].optional<qint64>();
    score.difficulty = in["difficulty"].optional<QString>();
    return score;
}

int SearchScore::difficultySortIndex() const
{
    // The qualifier is needed: inside the member its own name hides the free function.
    return search::difficultySortIndex(difficulty);
}

size_t qHash(const SearchScore &score, size_t seed) noexcept
{
    // Hashing has_value() as well tells an absent demand from a demand of 0, and an absent
    // difficulty from an empty one, as the equality operator does.
    return qHashMulti(seed, score.demand.has_value(), score.demand.value_or(0), score.difficulty.has_value(),
                      score.difficulty.value_or(QString()));
}

const std::array<QString, 6> &demandLevelLabels()
{
    // Entry 0 is a filler that lets a level index the array directly.
    static const std::array<QString, 6> labels{
        QString(),
        QStringLiteral("Apple doesn't suggest it"),
        QStringLiteral("Rarely searched"),
        QStringLiteral("Searched sometimes"),
        QStringLiteral("Often searched"),
        QStringLiteral("Searched a lot"),
    };
    return labels;
}

QString demandHelpText(std::optional<qint64> level)
{
    // This range check also guards the array index below, which has no check of its own.
    if (!level || *level < 1 || *level > 5)
        return QStringLiteral("Demand not checked yet");
    return QStringLiteral("Demand %1 of 5: %2").arg(*level).arg(demandLevelLabels()[std::size_t(*level)]);
}

QString demandTypedText(const std::optional<QString> &prefix, std::optional<qint64> typedPct)
{
    // A non-empty prefix wins over the percentage, which is used only when the prefix is absent or
    // empty.
    if (prefix && !prefix->isEmpty()) {
        // The count picks the singular too: "h" reads "(1 letter)" and "hab" reads "(3 letters)".
        const qsizetype letters = characterCount(*prefix);
        // One multi-argument call: a "%2" typed into the prefix must stay as it was typed.
        return QStringLiteral("Apple suggests it after typing \"%1\" (%2 %3)")
            .arg(*prefix, QString::number(letters), letters == 1 ? QStringLiteral("letter") : QStringLiteral("letters"));
    }
    if (!typedPct)
        return QStringLiteral("Demand not checked yet");
    // Only %1 is a placeholder; the percent sign after it stays, so 40 reads "at 40% typed".
    return QStringLiteral("Apple suggests it at %1% typed").arg(*typedPct);
}

int difficultySortIndex(const std::optional<QString> &difficulty)
{
    const int row = scoreDifficultyRow(difficulty);
    // Unknown words sort after the table: Easy is 0, Hard is 2 and anything else is 3.
    return row < 0 ? int(scoreDifficultyRows.size()) : row;
}

DynamicColor difficultyColor(const std::optional<QString> &difficulty)
{
    const int row = scoreDifficultyRow(difficulty);
    return row < 0 ? scoreNeutralColour : scoreDifficultyRows[std::size_t(row)].colour;
}

QString difficultyHelpText(const std::optional<QString> &difficulty)
{
    const int row = scoreDifficultyRow(difficulty);
    return QString::fromLatin1(row < 0 ? scoreNeutralHelp : scoreDifficultyRows[std::size_t(row)].help);
}

} // namespace velmora::search
