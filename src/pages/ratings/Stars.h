#pragma once

#include <QWidget>

namespace velmora::ratings {

// Five stars, filled up to the average rounded half away from zero.
class Stars final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Stars)

public:
    Stars(double value, qreal size, QWidget *parent = nullptr);
    int filled() const { return m_filled; }
    void setValue(double value);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_filled;
    qreal m_size;
};

} // namespace velmora::ratings
