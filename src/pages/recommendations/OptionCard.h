#pragma once

#include "pages/recommendations/RecommendationsPayload.h"

#include <QAbstractButton>

namespace velmora::recommendations {

// One angle in the grid of options: its name (searches highlighted), a "Recommended" capsule, and how
// many searches could rise and slip. The whole card takes the click; the picked one has an accent border.
// The card stays while its angle does: a changed angle redraws its inside, a new pick only its border.
class OptionCard final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OptionCard)

public:
    OptionCard(const RecommendationsPayload::Angle &angle, bool picked, QWidget *parent = nullptr);

    // Both set without emitting; an angle that draws the same changes nothing.
    void setAngle(const RecommendationsPayload::Angle &angle);
    void setPicked(bool picked);

    bool isPicked() const { return m_picked; }
    qreal borderWidth() const { return m_picked ? 1.5 : 0.0; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // What the inside draws of an angle.
    struct Drawn
    {
        QString name;
        bool recommended = false;
        qsizetype rising = 0;
        qsizetype falling = 0;
        friend bool operator==(const Drawn &, const Drawn &) = default;
    };
    static Drawn drawnOf(const RecommendationsPayload::Angle &angle);
    void fill(const Drawn &drawn);

    bool m_picked;
    Drawn m_drawn;
};

} // namespace velmora::recommendations
