#pragma once

#include "pages/usage/UsageData.h"

#include <QWidget>

namespace velmora::usage {

// Six small figures of the headline in two rows of three: weekly and monthly devices, daily over
// monthly with what it means, sessions per device, session length and deletions per 100 installs.
class MiniStats final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MiniStats)

public:
    explicit MiniStats(const UsageHeadline &headline, QWidget *parent = nullptr);
};

} // namespace velmora::usage
