/*
 * Two helpers for listing pages: one gives a page a frameless scroll area and returns the column
 * to fill, the other lists app ids in the order of the apps.
 */
#include "pages/listing/ListingScroll.h"

#include "store/TrackedApp.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace velmora::listing {

QVBoxLayout *scrollingColumn(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *holder = new QWidget(scroll);
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(24, 20, 24, 24);
    // The holder gets its layout before this call, as QScrollArea requires for the content to
    // show.
    scroll->setWidget(holder);
    layout->addWidget(scroll);
    return column;
}

QStringList appIdsOf(const QList<TrackedApp> &apps)
{
    QStringList ids;
    for (const TrackedApp &app : apps)
        ids.append(app.id);
    return ids;
}

} // namespace velmora::listing
