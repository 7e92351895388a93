/*
 * Turns two requests the main window view emits into sheets opened with that view's page context.
 * The view is also the context object of both connections, so they end with it and the captured
 * pointer is not used afterwards.
 */
#include "desktop/AppSheets.h"

#include "pages/competitors/AddAppSheet.h"
#include "pages/competitors/AppSettingsSheet.h"
#include "window/MainWindowView.h"
#include "window/QuickOpenPalette.h" // completes the window's palette pointer

namespace velmora {

void connectAppSheets(MainWindowView *view)
{
    QObject::connect(view, &MainWindowView::addAppSheetRequested, view, [view] {
        auto *sheet = competitors::showAddAppSheet(view->pageContext(), competitors::AddAppKind::ownApp(), view);
        // QDialog emits finished for accept and reject alike, so a cancelled sheet resets the
        // request too.
        QObject::connect(sheet, &QDialog::finished, view, &MainWindowView::addAppSheetClosed);
    });
    QObject::connect(view, &MainWindowView::appSettingsRequested, view, [view](const TrackedApp &app) {
        const PageContext context = view->pageContext();
        competitors::showAppSettingsSheet(context, app, context.startSync, view);
    });
}

} // namespace velmora
