#pragma once

#include "pages/rankings/RankingsData.h"

#include <QPoint>

class QWidget;

namespace velmora::rankings {

// What changed in an App Store update, and the posts of one column, in small popups below a header.
QWidget *showEventPopover(const RankingsData::Event &event, const QPoint &globalPos, QWidget *parent);
QWidget *showPostsPopover(const QString &label, const QList<RankingsData::Post> &posts, const QPoint &globalPos,
                          QWidget *parent);

} // namespace velmora::rankings
