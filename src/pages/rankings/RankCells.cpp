/*
 * Turns ranks, rank changes and the service's trend words into the texts and colours of grid
 * cells, keeping no state between calls. A word first becomes a PillStyle, and that style then
 * picks both the text colour and the capsule fill, so the two colour functions have to be changed
 * together. Ranks and changes travel as optionals, where none means there is no number to show and
 * yields the missing text or a muted colour. A comparison with a rival gathers its verdict, tone
 * and tooltip in one struct, filled by a chain of early returns.
 */
#include "pages/rankings/RankCells.h"

namespace velmora::rankings {

namespace {

// Magnitudes of the service's numbers without overflow at the 64-bit minimum.
QString unsignedPlaces(qint64 value)
{
    // Unsigned subtraction wraps, so -5 gives 5 and the 64-bit minimum gives 9223372036854775808,
    // where negating the signed value would overflow.
    return QString::number(value < 0 ? quint64(0) - quint64(value) : quint64(value));
}

} // namespace

DynamicColor pillForeground(PillStyle style)
{
    switch (style) {
    case PillStyle::strongUp:
    case PillStyle::strongDown:
        // The strong styles are laid on a solid good or bad fill, so text in that same colour
        // would vanish on it.
        return fixedColor(0xFFFFFF);
    case PillStyle::up:
        return RDColor::good;
    case PillStyle::down:
        return RDColor::bad;
    case PillStyle::fresh:
        return RDColor::accent;
    case PillStyle::neutral:
        return RDColor::secondary;
    case PillStyle::faint:
        return RDColor::muted;
    }
    // Reached only by a value outside the enum. With no default label in the switch, compilers can
    // warn when a new style is left out.
    return RDColor::muted;
}

PillFill pillBackground(PillStyle style)
{
    switch (style) {
    case PillStyle::strongUp:
        return { RDColor::good, 1.0 };
    case PillStyle::up:
        // The light styles reuse their text colour at low opacity, so the full-strength text still
        // stands out from the capsule.
        return { RDColor::good, 0.14 };
    case PillStyle::strongDown:
        return { RDColor::bad, 1.0 };
    case PillStyle::down:
        return { RDColor::bad, 0.14 };
    case PillStyle::fresh:
        return { RDColor::accent, 0.14 };
    case PillStyle::neutral:
    case PillStyle::faint:
        return { RDColor::track, 1.0 };
    }
    return { RDColor::track, 1.0 };
}

// Words are matched exactly, case included. An unknown or empty word falls through to faint, so a
// new word from the service still gets a plain pill.
PillStyle trendPillStyle(const QString &trend)
{
    if (trend == QLatin1String("Surging"))
        return PillStyle::strongUp;
    if (trend == QLatin1String("Climbing"))
        return PillStyle::up;
    if (trend == QLatin1String("Dropping"))
        return PillStyle::strongDown;
    if (trend == QLatin1String("Declining") || trend == QLatin1String("Lost"))
        return PillStyle::down;
    if (trend == QLatin1String("New"))
        return PillStyle::fresh;
    if (trend == QLatin1String("Steady") || trend == QLatin1String("Bouncy"))
        return PillStyle::neutral;
    return PillStyle::faint;
}

PillStyle leadPillStyle(const QString &gap)
{
    if (gap == QLatin1String("Leading"))
        return PillStyle::strongUp;
    if (gap == QLatin1String("Gaining"))
        return PillStyle::up;
    if (gap == QLatin1String("Widening"))
        return PillStyle::strongDown;
    if (gap == QLatin1String("Slipping") || gap == QLatin1String("Dropped"))
        return PillStyle::down;
    if (gap == QLatin1String("New"))
        return PillStyle::fresh;
    if (gap == QLatin1String("Tied"))
        return PillStyle::neutral;
    return PillStyle::faint;
}

DynamicColor rankColor(std::optional<qint64> rank)
{
    if (!rank)
        return RDColor::muted;
    // Both bounds belong to the better band: 10 is good, 11 and 50 are ink, and 51 is secondary.
    if (*rank <= 10)
        return RDColor::good;
    if (*rank > 50)
        return RDColor::secondary;
    return RDColor::ink;
}

QString rankText(std::optional<qint64> rank)
{
    return rank ? QString::number(*rank) : kMissingText;
}

QString changeText(std::optional<qint64> delta)
{
    if (!delta)
        return kMissingText;
    if (*delta == 0)
        return QStringLiteral("0");
    return (*delta > 0 ? QStringLiteral("\u2191") : QStringLiteral("\u2193")) + unsignedPlaces(*delta);
}

// The since text is appended as it stands, so it must read on from the sentence: 4 with "since Mar
// 5" gives "Up 4 places since Mar 5". The counted flag has no effect on a missing or zero delta.
std::optional<QString> changeTooltip(std::optional<qint64> delta, const QString &since, bool counted)
{
    if (!delta)
        return std::nullopt;
    if (*delta == 0)
        return QStringLiteral("No change ") + since;
    QString text = (*delta > 0 ? QStringLiteral("Up ") : QStringLiteral("Down ")) + unsignedPlaces(*delta)
        + QStringLiteral(" places ") + since;
    if (!counted)
        text += QStringLiteral(". Too small to count as a move (under 3 places, or outside the top 50).");
    return text;
}

VsCellTexts vsCellTexts(std::optional<qint64> you, std::optional<qint64> them, bool themChecked)
{
    VsCellTexts texts;
    // Without this check a rival that was never looked up would pass for an unranked one, and the
    // cell would claim a win.
    if (!themChecked)
        return texts;
    texts.empty = false;
    // The three missing-rank cases return first, so both optionals can be dereferenced below. Here
    // the tone stays at none.
    if (!you && !them) {
        texts.neither = true;
        texts.verdict = kMissingText;
        texts.tooltip = QStringLiteral("Neither app ranks for this search");
        return texts;
    }
    if (!you) {
        texts.verdict = QStringLiteral("theirs \u2193");
        texts.tone = VsCellTexts::Tone::bad;
        texts.tooltip = QStringLiteral("They rank #") + QString::number(*them) + QStringLiteral(" \u00B7 you're unranked");
        return texts;
    }
    if (!them) {
        texts.verdict = QStringLiteral("yours \u2191");
        texts.tone = VsCellTexts::Tone::good;
        texts.tooltip = QStringLiteral("You rank #") + QString::number(*you) + QStringLiteral(" \u00B7 they're unranked");
        return texts;
    }
    texts.tooltip = QLatin1Char('#') + QString::number(*you) + QStringLiteral(" for you \u00B7 #") + QString::number(*them)
        + QStringLiteral(" for them");
    if (*you == *them) {
        texts.verdict = QStringLiteral("tie");
        texts.tone = VsCellTexts::Tone::neutral;
        return texts;
    }
    // A smaller rank is better: 4 against their 9 gives "5 ↑" in the good tone, and 9 against
    // their 4 gives "5 ↓" in the bad one. The smaller is taken from the larger as unsigned
    // numbers, so no pair of ranks can overflow the gap.
    const bool ahead = *them > *you;
    const quint64 gap = ahead ? quint64(*them) - quint64(*you) : quint64(*you) - quint64(*them);
    texts.verdict = QString::number(gap) + (ahead ? QStringLiteral(" \u2191") : QStringLiteral(" \u2193"));
    texts.tone = ahead ? VsCellTexts::Tone::good : VsCellTexts::Tone::bad;
    return texts;
}

} // namespace velmora::rankings
