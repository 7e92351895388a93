/*
 * Keeps the title, symbol name and two colours of each funnel step in one constant table and
 * answers the lookups from it. A step's raw value is its row, so the lookups need no search.
 */
#include "design/FunnelStep.h"

namespace velmora {

namespace {
struct StepLook
{
    const char *title;
    const char *symbol;
    DynamicColor colour;
    DynamicColor tint;
};

// Rows stand in the order of the enum's raw values: pageViews is 2 and reads the third row. Moving
// a row without its enum value gives steps each other's looks.
constexpr std::array<StepLook, 6> kSteps{{
    {"Post views", "megaphone", dynamicColor(0x0B8794, 0x4FD1DB), dynamicColor(0xE3F5F6, 0x133338)},
    {"Impressions", "eye", dynamicColor(0x2F6FE4, 0x7AA9FF), dynamicColor(0xE9F0FE, 0x1B2A52)},
    {"Page views", "rectangle.topthird.inset.filled", dynamicColor(0xA43FC2, 0xD58BEA),
     dynamicColor(0xF6EAFA, 0x33204A)},
    {"Downloads", "arrow.down.circle", dynamicColor(0xD63B72, 0xFF7FA8), dynamicColor(0xFCE9F0, 0x3B1B30)},
    {"Retained", "arrow.clockwise", dynamicColor(0xD9661F, 0xFFA066), dynamicColor(0xFDEFE5, 0x3B2618)},
    {"Paying", "dollarsign.circle", dynamicColor(0xB98900, 0xFFCC33), dynamicColor(0xFFF6D6, 0x3A3319)},
}};

const StepLook &stepLook(FunnelStep step)
{
    return kSteps[static_cast<std::size_t>(rawValue(step))];
}
} // namespace

// Numbers from 0 to 5 give a step, while -1 or 6 gives none. stepLook does not check its index, so
// an outside number has to pass through here first.
std::optional<FunnelStep> funnelStepFromRaw(int raw)
{
    if (raw < 0 || raw >= int(allFunnelSteps.size()))
        return std::nullopt;
    return static_cast<FunnelStep>(raw);
}

QString funnelStepTitle(FunnelStep step)
{
    return QString::fromLatin1(stepLook(step).title);
}

QString funnelStepSymbol(FunnelStep step)
{
    return QString::fromLatin1(stepLook(step).symbol);
}

DynamicColor funnelStepColor(FunnelStep step)
{
    return stepLook(step).colour;
}

DynamicColor funnelStepTint(FunnelStep step)
{
    return stepLook(step).tint;
}

} // namespace velmora
