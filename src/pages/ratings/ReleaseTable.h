#pragma once

#include "pages/ratings/RatingsData.h"
#include "store/TrackedApp.h"

#include <QList>
#include <QWidget>

namespace velmora::ratings {

// "Around each release": new ratings in the 14 days before and after each release, and the stars after.
class ReleaseTable final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReleaseTable)

public:
    ReleaseTable(const std::vector<ReleaseEffect> &releases, const QList<TrackedApp> &apps, QWidget *parent = nullptr);
};

} // namespace velmora::ratings
