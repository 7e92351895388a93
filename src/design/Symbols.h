#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>

class QPainter;

// The kit names its symbols as the dashboard's designs do ("arrow.up.right"); they are drawn from the
// Material Icons font, loaded once at start.
namespace velmora {

// Loads the icon font; returns false when the font file is missing (symbols then draw as dots).
bool loadSymbolFont();
// The Material Icons codepoint for a symbol name, or nullopt when the name is not mapped.
std::optional<char16_t> symbolCodepoint(const QString &name);
// Every symbol name the kit can draw.
QStringList symbolNames();
// The icon font at the given pixel size (weights are ignored: the font has one).
QFont symbolFont(qreal pixelSize);
// Draws the symbol centred in rect at the given pixel size. An unmapped name draws a neutral dot and
// is logged once per name.
void drawSymbol(QPainter &painter, const QString &name, const QRectF &rect, qreal pixelSize, const QColor &colour);
// The symbol as a button or menu icon, drawn afresh at each size it is shown (up to twice its own).
QIcon symbolIcon(const QString &name, qreal pixelSize, const QColor &colour);

} // namespace velmora
