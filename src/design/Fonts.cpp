#include "design/Fonts.h"

#include <QGuiApplication>

#include <map>
#include <tuple>

namespace velmora {

QString uiFontFamily()
{
    return QStringLiteral("DejaVu Sans");
}

QString monoFontFamily()
{
    return QStringLiteral("DejaVu Sans Mono");
}

void installDesignFonts()
{
    // The icon font loads on its first use (symbolFont, drawSymbol): the tray draws no symbol, so a
    // launch that only shows the tray never maps it.
    QGuiApplication::setFont(uiFont(13));
}

QFont uiFont(qreal size, QFont::Weight weight, qreal tracking, bool mono)
{
    // A page asks for hundreds of fonts. Copies of one font per style share what Qt resolved for it
    // (the matched font file, its loaded glyph metrics), where a font made afresh is matched again on
    // first use and its engines can be dropped from Qt's cache as soon as the last label using it
    // goes. Qt resolves fonts per thread, so each thread keeps its own.
    const int pixels = qMax(1, qRound(size));
    thread_local std::map<std::tuple<int, int, qreal, bool>, QFont> made;
    const auto key = std::tuple { pixels, int(weight), tracking, mono };
    if (const auto found = made.find(key); found != made.end())
        return found->second;
    QFont font(mono ? monoFontFamily() : uiFontFamily());
    font.setPixelSize(pixels);
    font.setWeight(weight);
    if (tracking != 0.0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    font.setHintingPreference(QFont::PreferVerticalHinting);
    made.emplace(key, font);
    return font;
}

} // namespace velmora
