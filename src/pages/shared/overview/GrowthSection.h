#pragma once

#include "design/KeyedColumn.h"
#include "pages/shared/overview/HomeOpeners.h"
#include "pages/shared/overview/LifetimeData.h"
#include "pages/shared/overview/WeightedColumns.h"

#include <QAbstractButton>
#include <QWidget>

namespace velmora {
class AppStoreIcon;
class TextLabel;
}

namespace velmora::overview {

// The growth table's columns: app, downloads, earned, ratings, top-10 searches, chevron.
const QList<WeightedColumn> &growthColumns();

class HomeSpark;
class SectionHeading;
class GrowthLine;

// One app's row of the growth table; a click anywhere opens the app's Downloads page. Fed another
// entry, it shows the new figures in its kept cells.
class GrowthRow final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GrowthRow)

public:
    GrowthRow(const LifetimeEntry &entry, const QList<WeightedColumn> &columns, QWidget *parent = nullptr);
    void setEntry(const LifetimeEntry &entry);
    const QString &appId() const { return m_appId; }
    // The texts the row shows, in reading order.
    QStringList texts() const;
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // A figure, a change in colour (top-10 searches only), its note and its sparkline.
    struct Figure
    {
        TextLabel *figure;
        TextLabel *styled;
        TextLabel *note;
        HomeSpark *spark;
    };
    Figure addFigure(QWidget *parent);

    QString m_appId;
    AppStoreIcon *m_icon;
    TextLabel *m_name;
    TextLabel *m_since;
    TextLabel *m_lived;
    QList<Figure> m_figures; // downloads, earned, ratings, top-10 searches
};

// "How has each app grown?": the leaders' sentence, a legend and one row per app since launch. Fed new
// entries, it keeps its heading (an open explanation stays open) and each app's row (kept by the app's
// id, so a focused row keeps the focus).
class GrowthSection final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GrowthSection)

public:
    GrowthSection(const QList<LifetimeEntry> &entries, OpenAppPage openApp, const QList<WeightedColumn> &columns,
                  QWidget *parent = nullptr);
    void setEntries(const QList<LifetimeEntry> &entries);
    QList<GrowthRow *> rows() const;
    SectionHeading *heading() const { return m_heading; }

private:
    OpenAppPage m_openApp;
    QList<WeightedColumn> m_columns;
    QList<LifetimeEntry> m_entries;
    bool m_fed = false;
    SectionHeading *m_heading;
    KeyedColumn<GrowthLine> m_lines;
};

} // namespace velmora::overview
