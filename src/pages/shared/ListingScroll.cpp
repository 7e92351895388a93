#include "pages/shared/ListingScroll.h"

#include "store/TrackedApp.h"

#include <QVBoxLayout>

namespace velmora::listing {

QVBoxLayout *scrollingColumn(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    // The window's page area scrolls; the page only stacks its content.
    auto *holder = new QWidget(page);
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(holder);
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
