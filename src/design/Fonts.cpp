#include "design/Fonts.h"

#include <QGuiApplication>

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
    QFont font(mono ? monoFontFamily() : uiFontFamily());
    font.setPixelSize(qMax(1, qRound(size)));
    font.setWeight(weight);
    if (tracking != 0.0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

} // namespace velmora
