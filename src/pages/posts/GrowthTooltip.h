#pragma once

#include "pages/posts/GrowthModel.h"

#include <QWidget>

namespace velmora::posts {

// One day of the growth chart on a small panel 280 points wide: downloads and their sources,
// purchases, the release and the day's posts.
class GrowthTooltip final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GrowthTooltip)

public:
    explicit GrowthTooltip(const GrowthTooltipText &text, QWidget *parent = nullptr);
    const GrowthTooltipText &text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    GrowthTooltipText m_text;
};

} // namespace velmora::posts
