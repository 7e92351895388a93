#pragma once

#include <QEasingCurve>
#include <QPixmap>

class QWidget;

namespace velmora {

// The slow-in, slow-out timing of swaps and scrolls that follow a pick.
QEasingCurve swapEaseInOut();

// What `widget` shows now, to fade from once it has been replaced; a null pixmap while it is not on
// screen, since there is nothing to fade from then.
QPixmap swapSnapshot(QWidget *widget);

// Lays `before` over the top-left of `host` and fades it out over `durationMs`, so that the content
// which replaced it shows through: where old and new overlap they cross-fade. The content itself has
// already changed; only the old picture lingers. Nothing happens for a null snapshot or a hidden host,
// and a newer fade on the same host replaces a running one.
void crossFadeFromSnapshot(QWidget *host, const QPixmap &before, int durationMs);

} // namespace velmora
