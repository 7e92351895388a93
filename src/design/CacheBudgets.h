#pragma once

#include <QString>

namespace velmora {

// What each cache of the program may hold, in bytes of what it keeps (pictures by their pixels, texts
// by their characters and shaped glyphs), here together so that they are weighed against each other.
// A page's own pictures (those drawn and the app icons converted for it) are also dropped when the page
// is retired (PictureCache.h); the caches of texts are shared by every page and only bounded.
namespace cacheBudget {

// Qt's pixmap cache: the kit's drawn pictures (cards, sparklines, flags, stars) and scaled app icons.
inline constexpr qsizetype kPictures = 8 * 1024 * 1024;
// Decoded app icons (IconImageCache), before they are scaled for a view: a 512-pixel icon is 1 MB, and
// an icon let go is fetched again when a view next asks for it, so this holds a long list's worth.
inline constexpr qsizetype kIconImages = 300 * 64 * 1024;
// Full-size screenshots of the A/B tests page, kept by the page and gone with it: a 960-pixel rendition of
// a tall phone screenshot is about 8 MB decoded.
inline constexpr qsizetype kScreenshots = 160 * 1024 * 1024;
// The heights of wrapped texts at a width (WrappedHeights).
inline constexpr qsizetype kWrappedHeights = 256 * 1024;
// One-line texts shaped once and drawn many times (StaticLines).
inline constexpr qsizetype kStaticLines = 1024 * 1024;
// The chart's dot stamps, one per colour, size and sub-pixel place. The whole set is dropped when it is
// full, so it must hold every stamp one chart paints: the paying timeline's 1,500 dots use some 520
// stamps, about 640 KB, and a smaller budget draws all of them again on every paint.
inline constexpr qsizetype kChartStamps = 1024 * 1024;
// The palettes the style draws cached frames with, one per set of colours (PaletteSharingStyle): a
// palette is a few kilobytes, and the appearance's and the kit's coloured widgets use only a few at once.
inline constexpr qsizetype kSharedPalettes = 48;

// What a kept text weighs: its characters and the string and hash node around them.
inline qsizetype textBytes(const QString &text)
{
    return text.size() * qsizetype(sizeof(QChar)) + 64;
}

} // namespace cacheBudget

// Gives Qt's pixmap cache its budget and has the style share its cached frames among widgets of the same
// colours; call once after the application object exists, before the first window.
void installCacheBudgets();

} // namespace velmora

