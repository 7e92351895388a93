#include "design/CacheBudgets.h"

#include "design/PaletteSharingStyle.h"

#include <QPixmapCache>

namespace velmora {

void installCacheBudgets()
{
    QPixmapCache::setCacheLimit(int(cacheBudget::kPictures / 1024));
    // The style's cached frames otherwise fill the budget with copies made for each widget (PaletteSharingStyle.h).
    installPaletteSharingStyle();
}

} // namespace velmora
