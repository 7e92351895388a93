#include "design/CacheBudgets.h"

#include <QPixmapCache>

namespace velmora {

void installCacheBudgets()
{
    QPixmapCache::setCacheLimit(int(cacheBudget::kPictures / 1024));
}

} // namespace velmora
