#pragma once

#include "pages/recommendations/RecommendationsPayload.h"

#include <QAbstractButton>

namespace velmora::recommendations {

// One angle in the grid of options: its name (searches highlighted), a "Recommended" capsule, and how
// many searches could rise and slip. The whole card takes the click; the picked one has an accent border.
class OptionCard final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OptionCard)

public:
    OptionCard(const RecommendationsPayload::Angle &angle, bool picked, QWidget *parent = nullptr);

    bool isPicked() const { return m_picked; }
    qreal borderWidth() const { return m_picked ? 1.5 : 0.0; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_picked;
};

} // namespace velmora::recommendations
