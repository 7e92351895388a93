#pragma once

#include <QAbstractButton>

namespace velmora {

// One step of the setup guide's rail: a 26-point circle over the step's title on one line. The circle
// is purple with a white number while the step is current, a soft ube with a checkmark once the step
// is done, and a faint grey with the number otherwise.
class StepRailItem final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StepRailItem)

public:
    static constexpr int kCircle = 26;

    struct Look
    {
        int number = 1;
        QString title;
        bool current = false;
        bool completed = false;
        friend bool operator==(const Look &, const Look &) = default;
    };

    explicit StepRailItem(QWidget *parent = nullptr);
    void setLook(const Look &look);
    const Look &look() const { return m_look; }
    // Where the circle is drawn, in the item's own coordinates.
    QRectF circleRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Look m_look;
};

} // namespace velmora
