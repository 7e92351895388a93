#pragma once

#include "design/Palette.h"
#include "store/TextFormats.h"

#include <QString>

#include <optional>

// The texts and colours of the rankings grid's cells, apart from the painting.
namespace velmora::rankings {

enum class PillStyle { strongUp, up, strongDown, down, fresh, neutral, faint };

DynamicColor pillForeground(PillStyle style);
// The capsule fill: its colour and the opacity it is laid at.
struct PillFill
{
    DynamicColor color;
    double opacity = 1.0;
};
PillFill pillBackground(PillStyle style);
PillStyle trendPillStyle(const QString &trend);
// The service's head-to-head words; "Gaining" is the lighter good one.
PillStyle leadPillStyle(const QString &gap);

// A rank's band colour: good in the top 10, ink to 50, secondary beyond, muted without a rank.
DynamicColor rankColor(std::optional<qint64> rank);
QString rankText(std::optional<qint64> rank);

// "↑4", "↓2", "0" or "–".
QString changeText(std::optional<qint64> delta);
// "Up 4 places since …", with the note on moves too small to count; none without a delta.
std::optional<QString> changeTooltip(std::optional<qint64> delta, const QString &since, bool counted);

// The two lines and the tooltip of a cell that sets the app's rank against a rival's. Empty when the
// rival was not checked that day.
struct VsCellTexts
{
    QString verdict;
    enum class Tone { good, bad, neutral, none } tone = Tone::none;
    QString tooltip;
    bool empty = true;
    bool neither = false;
};
VsCellTexts vsCellTexts(std::optional<qint64> you, std::optional<qint64> them, bool themChecked);

} // namespace velmora::rankings
