#pragma once

#include "pages/ratings/RatingsInsights.h"

#include <QWidget>

namespace velmora::ratings {

// The ratings findings side by side, each an insight card with its bars or word chips.
QWidget *makeRatingsInsightRow(const std::vector<RatingsInsight> &insights, QWidget *parent = nullptr);

} // namespace velmora::ratings
