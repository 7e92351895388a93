#pragma once

#include "pages/shared/overview/HomeOpeners.h"
#include "pages/shared/overview/LifetimeData.h"
#include "pages/shared/overview/WeightedColumns.h"

#include <QAbstractButton>
#include <QWidget>

namespace velmora::overview {

// The growth table's columns: app, downloads, earned, ratings, top-10 searches, chevron.
const QList<WeightedColumn> &growthColumns();

// One app's row of the growth table; a click anywhere opens the app's Downloads page.
class GrowthRow final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GrowthRow)

public:
    GrowthRow(const LifetimeEntry &entry, const QList<WeightedColumn> &columns, QWidget *parent = nullptr);
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// "How has each app grown?": the leaders' sentence, a legend and one row per app since launch.
class GrowthSection final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GrowthSection)

public:
    GrowthSection(const QList<LifetimeEntry> &entries, OpenAppPage openApp, const QList<WeightedColumn> &columns,
                  QWidget *parent = nullptr);
    QList<GrowthRow *> rows() const { return m_rows; }

private:
    QList<GrowthRow *> m_rows;
};

} // namespace velmora::overview
