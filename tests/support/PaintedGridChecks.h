#pragma once

#include "design/PaintedTargets.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

namespace velmora::test {

// What a reader hears of a painted grid: its columns' headers, and each row's cells, by their names.
inline QStringList accessibleHeaders(QWidget *grid)
{
    QStringList names;
    QAccessibleInterface *node = QAccessible::queryAccessibleInterface(grid);
    QAccessibleTableInterface *table = node ? node->tableInterface() : nullptr;
    for (int c = 0; table && c < table->columnCount(); ++c)
        names.append(table->columnDescription(c));
    return names;
}

inline QStringList accessibleRow(QWidget *grid, int row)
{
    QStringList names;
    QAccessibleInterface *node = QAccessible::queryAccessibleInterface(grid);
    QAccessibleTableInterface *table = node ? node->tableInterface() : nullptr;
    for (int c = 0; table && c < table->columnCount(); ++c) {
        QAccessibleInterface *cell = table->cellAt(row, c);
        names.append(cell ? cell->text(QAccessible::Name) : QStringLiteral("(none)"));
    }
    return names;
}

// The focused node's name and its column's header, as a reader says them where the cursor is.
inline QStringList accessibleFocus(QWidget *grid)
{
    QAccessibleInterface *node = QAccessible::queryAccessibleInterface(grid);
    QAccessibleInterface *focused = node ? node->focusChild() : nullptr;
    if (!focused || !focused->state().focused)
        return { QStringLiteral("(no focused node)") };
    QStringList out { focused->text(QAccessible::Name) };
    if (QAccessibleTableCellInterface *cell = focused->tableCellInterface()) {
        for (QAccessibleInterface *header : cell->columnHeaderCells())
            out.append(header->text(QAccessible::Name));
    }
    return out;
}

// Grabs the focused grid, takes the focus away and grabs it again: the ring must be seen, and only in
// the cell at the cursor. Empty when so, else what is wrong. The grid is left unfocused.
inline QString ringOnlyOnCursor(QWidget *grid, const PaintedTargets &targets)
{
    const std::optional<QString> ring = targets.focusRing();
    const PaintedTarget *target = ring ? targets.find(*ring) : nullptr;
    if (!target)
        return QStringLiteral("no control has the ring");
    const QRect cell = targets.hostRect(*target);
    const QImage focused = grid->grab().toImage();
    grid->clearFocus();
    QCoreApplication::processEvents();
    const QImage unfocused = grid->grab().toImage();
    if (focused.size() != unfocused.size())
        return QStringLiteral("the grabs differ in size");
    const qreal ratio = focused.devicePixelRatio();
    int inside = 0;
    for (int y = 0; y < focused.height(); ++y) {
        for (int x = 0; x < focused.width(); ++x) {
            if (focused.pixel(x, y) == unfocused.pixel(x, y))
                continue;
            const QPoint at(int(x / ratio), int(y / ratio));
            if (!cell.contains(at))
                return QStringLiteral("a pixel at (%1, %2) outside the cursor's cell changes with the focus").arg(at.x()).arg(at.y());
            ++inside;
        }
    }
    return inside > 0 ? QString() : QStringLiteral("the cursor's cell looks the same focused and unfocused");
}

} // namespace velmora::test
