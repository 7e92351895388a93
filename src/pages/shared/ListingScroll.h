#pragma once

#include <QStringList>

class QVBoxLayout;
class QWidget;

namespace velmora {
struct TrackedApp;
}

namespace velmora::listing {

// A page body that scrolls, with the page margins; returns the column to fill.
QVBoxLayout *scrollingColumn(QWidget *page);
QStringList appIdsOf(const QList<TrackedApp> &apps);

} // namespace velmora::listing
