#pragma once

#include "design/Palette.h"

#include <QList>
#include <QUrl>
#include <QWidget>

#include <optional>

class QPainter;

// Small marks of the overview pages: the clock of a number that may still change, the icon that
// stands for all apps together and the tiny line of a short series.
namespace velmora::overview {

class StillChangingIcon final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StillChangingIcon)

public:
    explicit StillChangingIcon(qreal size, QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_size;
};

// A one-point line in the border colour across the width it is given.
class HorizontalRule final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HorizontalRule)

public:
    explicit HorizontalRule(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A rounded square with the icons of the first two apps laid across it.
class AllAppsIcon final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AllAppsIcon)

public:
    AllAppsIcon(const QList<std::optional<QUrl>> &urls, int size, QWidget *parent = nullptr);
    void setUrls(const QList<std::optional<QUrl>> &urls);
    QSize sizeHint() const override { return QSize(m_size, m_size); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_size;
    QList<QWidget *> m_icons;
};

// The points of a spark line in a box: x spread evenly, y against the largest value (at least 1).
QList<QPointF> miniSparkPoints(const QList<double> &values, QSizeF box);

class MiniSpark final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MiniSpark)

public:
    MiniSpark(QList<double> values, DynamicColor colour, QWidget *parent = nullptr);
    void setValues(QList<double> values);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<double> m_values;
    DynamicColor m_colour;
};

} // namespace velmora::overview
