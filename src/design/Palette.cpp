/*
 * Turns pairs of light and dark values and packed 0xRRGGBB numbers into QColor, choosing the side
 * by one process-wide flag that is read at each call unless the caller names the appearance.
 */
#include "design/Palette.h"

#include <algorithm>
#include <atomic>

namespace velmora {

namespace {
std::atomic<bool> g_dark{false};
} // namespace

bool isDarkAppearance()
{
    // Relaxed order is enough because the flag stands alone and announces no other data.
    return g_dark.load(std::memory_order_relaxed);
}

void setDarkAppearance(bool dark)
{
    g_dark.store(dark, std::memory_order_relaxed);
}

QColor rgbColor(std::uint32_t rgb, double alpha)
{
    QColor c(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
    c.setAlphaF(float(alpha));
    return c;
}

QColor DynamicColor::resolve(bool darkAppearance) const
{
    return darkAppearance ? rgbColor(dark, darkAlpha) : rgbColor(light, lightAlpha);
}

QColor DynamicColor::color(double opacity) const
{
    QColor c = color();
    // Scales the colour's own alpha instead of replacing it: 0.06 at opacity 0.5 becomes about
    // 0.03.
    c.setAlphaF(float(c.alphaF() * opacity));
    return c;
}

QColor cardBlendedColor(bool darkAppearance, std::uint32_t rgb, double opacity)
{
    const QColor background = RDColor::card.resolve(darkAppearance);
    const QColor colour = rgbColor(rgb);
    const auto mix = [opacity](int fg, int bg) {
        // 91 at opacity 0.55 over 28 gives 50.05 + 12.6 = 62.65, rounded to 63. The bounds catch
        // opacities outside 0 to 1.
        return qBound(0, qRound(fg * opacity + bg * (1.0 - opacity)), 255);
    };
    return QColor(mix(colour.red(), background.red()), mix(colour.green(), background.green()),
                  mix(colour.blue(), background.blue()));
}

double appShadeOpacity(qsizetype position)
{
    const qsizetype last = qsizetype(appShadeOpacities.size()) - 1;
    return appShadeOpacities[std::size_t(std::clamp<qsizetype>(position, 0, last))];
}

DynamicColor toneDynamicColor(std::optional<bool> good)
{
    if (!good)
        return RDColor::muted;
    return *good ? RDColor::good : RDColor::bad;
}

QColor toneColor(std::optional<bool> good)
{
    return toneDynamicColor(good).color();
}

} // namespace velmora
