#pragma once

#include <QWidget>

namespace velmora::listing {

// How full a listing field is: a short bar and "count/limit", red once over the limit; the tooltip
// says how many characters are free or over.
class CharMeter final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CharMeter)

public:
    CharMeter(qint64 count, qint64 limit, QWidget *parent = nullptr);
    void setCount(qint64 count, qint64 limit);

    static bool isOver(qint64 count, qint64 limit);
    // The filled share of the bar, 0 to 1.
    static double fillFraction(qint64 count, qint64 limit);
    static QString helpText(qint64 count, qint64 limit);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString figure() const;

    qint64 m_count;
    qint64 m_limit;
};

} // namespace velmora::listing
