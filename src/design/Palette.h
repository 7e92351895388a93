#pragma once

#include <QColor>

#include <array>
#include <cstdint>
#include <optional>

namespace velmora {

// The effective appearance every colour of the kit is resolved against. It is process-wide and
// owned by AppearanceManager; painting code reads it at paint time, never caches a QColor across
// paints, so one repaint restyles every window after a switch.
bool isDarkAppearance();
void setDarkAppearance(bool dark);

// A colour with a light and a dark sRGB value (0xRRGGBB), resolved when drawn. Both alphas are
// equal for every colour except the card shadow, which vanishes in the dark appearance.
struct DynamicColor
{
    std::uint32_t light = 0;
    std::uint32_t dark = 0;
    double lightAlpha = 1.0;
    double darkAlpha = 1.0;

    QColor resolve(bool darkAppearance) const;
    QColor color() const { return resolve(isDarkAppearance()); }
    // The resolved colour with an extra opacity applied where it is used.
    QColor color(double opacity) const;
    // The same two values under another alpha (for a lighter shade at one place of use).
    constexpr DynamicColor withAlpha(double alpha) const { return {light, dark, alpha, alpha}; }

    friend constexpr bool operator==(const DynamicColor &, const DynamicColor &) = default;
};

constexpr DynamicColor dynamicColor(std::uint32_t light, std::uint32_t dark, double alpha = 1.0)
{
    return {light, dark, alpha, alpha};
}

constexpr DynamicColor fixedColor(std::uint32_t rgb)
{
    return {rgb, rgb, 1.0, 1.0};
}

// 0xRRGGBB as an opaque QColor.
QColor rgbColor(std::uint32_t rgb, double alpha = 1.0);

// The opaque colour that `rgb` laid at `opacity` over a card shows in the given appearance.
QColor cardBlendedColor(bool darkAppearance, std::uint32_t rgb, double opacity);

// The opacities that tell the apps of a several-app colouring apart, by the app's position in the
// page's list: the first at full strength, the fourth and every later app at the last entry.
inline constexpr std::array<double, 4> appShadeOpacities{1.0, 0.55, 0.30, 0.18};
// The entry for a position, which is clamped to the table (a negative position counts as the first).
double appShadeOpacity(qsizetype position);

// The dashboard palette.
namespace RDColor {
inline constexpr DynamicColor page = dynamicColor(0xF6F6F9, 0x12142B);
inline constexpr DynamicColor sidebar = dynamicColor(0xEDEDF3, 0x171A35);
inline constexpr DynamicColor card = dynamicColor(0xFFFFFF, 0x1C1F3D);
inline constexpr DynamicColor border = dynamicColor(0xE6E6EE, 0x2B2F55);
inline constexpr DynamicColor ink = dynamicColor(0x12142B, 0xFFFFFF);
inline constexpr DynamicColor secondary = dynamicColor(0x5E6078, 0xB4B6CC);
inline constexpr DynamicColor muted = dynamicColor(0x6F7290, 0x9295B5);
inline constexpr DynamicColor good = dynamicColor(0x178A49, 0x4CC37E);
inline constexpr DynamicColor bad = dynamicColor(0xC93A3A, 0xFF7F7F);
inline constexpr DynamicColor warn = dynamicColor(0xC98A00, 0xFFCC33);
inline constexpr DynamicColor track = dynamicColor(0xE9E9F0, 0x2B2F55);
inline constexpr DynamicColor accent = dynamicColor(0x5B3CC4, 0xA993FF);
inline constexpr DynamicColor accentSoft = dynamicColor(0xEFEBFA, 0x2A2456);
inline constexpr DynamicColor iconColor = accent;
inline constexpr DynamicColor iconTint = accentSoft;
inline constexpr DynamicColor brandPurple = fixedColor(0x5B3CC4);
inline constexpr DynamicColor alertRed = fixedColor(0xC33B3B);
inline constexpr DynamicColor shadow{0x12142B, 0x000000, 0.06, 0.0};
} // namespace RDColor

// Colours of the brand around the dashboard; all fixed except `ube`.
namespace BrandColor {
inline constexpr DynamicColor ink = fixedColor(0x12142B);
inline constexpr DynamicColor purple = fixedColor(0x5B3CC4);
inline constexpr DynamicColor lightPurple = fixedColor(0xA993FF);
inline constexpr DynamicColor yellow = fixedColor(0xFFCC33);
inline constexpr DynamicColor green = fixedColor(0x1F9D55);
inline constexpr DynamicColor red = fixedColor(0xD64545);
inline constexpr DynamicColor ube = dynamicColor(0x5B3CC4, 0xA993FF);
} // namespace BrandColor

// A tone of a value: good, bad, or none (muted).
DynamicColor toneDynamicColor(std::optional<bool> good);
QColor toneColor(std::optional<bool> good);

} // namespace velmora
