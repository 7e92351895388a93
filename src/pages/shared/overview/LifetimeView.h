#pragma once

#include "design/KeyedColumn.h"
#include "pages/shared/overview/HomeOpeners.h"
#include "pages/shared/overview/LifetimeData.h"

#include <QWidget>

namespace velmora {
class AppStoreIcon;
}

namespace velmora::overview {

class GrowthSection;

// A rating out of five as five stars, the last one filled in part.
class Stars final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Stars)

public:
    explicit Stars(double value, QWidget *parent = nullptr);
    void setValue(double value);
    // How much of star `index` (0 to 4) is filled, 0 to 1.
    static double fill(double value, int index);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_value;
};

// One thin timeline per app on one shared time axis, from each launch to the latest day, with a
// diamond at every release (its version and day as tooltip).
class ReleaseStrip final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReleaseStrip)

public:
    ReleaseStrip(const QList<LifetimeEntry> &entries, qreal diamond, QWidget *parent = nullptr);
    void setEntries(const QList<LifetimeEntry> &entries);
    QSize sizeHint() const override;

    // Where a day lies on a timeline `width` wide; the axis spans the entries' launches to latest days.
    struct Axis
    {
        QDateTime first;
        qint64 spanSeconds = 86400;
        double x(const QDateTime &day, double usableWidth) const;
    };
    static Axis axis(const QList<LifetimeEntry> &entries, const QDateTime &now);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    struct Mark
    {
        QPointF centre;
        QString help;
    };
    QList<Mark> marks() const;
    double timelineLeft() const;

    QList<LifetimeEntry> m_entries;
    qreal m_diamond;
    Axis m_axis;
    QList<AppStoreIcon *> m_icons;
    bool m_placed = false;
};

// The since-launch card: four headline tiles for all apps, the growth table, the milestones and, for
// apps without a record yet, the waiting card. Each part is made once and fed new entries in place, so
// an open explanation and the focused row of the growth table stay.
class LifetimeView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LifetimeView)

public:
    LifetimeView(const QList<LifetimeEntry> &entries, OpenAppPage openApp, QWidget *parent = nullptr);
    void setEntries(const QList<LifetimeEntry> &entries);
    GrowthSection *growthSection() const;

private:
    OpenAppPage m_openApp;
    QList<LifetimeEntry> m_entries;
    bool m_fed = false;
    KeyedWidgets m_parts;
};

} // namespace velmora::overview
