#pragma once

#include "design/KeyedColumn.h"
#include "pages/stages/SideBySideData.h"
#include "store/MainStore.h"
#include "store/OverviewPeriod.h"
#include "store/TrackedApp.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QStackedLayout;
class QVBoxLayout;

namespace velmora::stages {

class SideColumn;
class SideTableColumn;

// "Side by side": the tracked apps next to each other on the service's scorecard of the period, one
// column per app (its lead count, and per metric its value, change and a bar scaled to the best app),
// or a compact table when the columns do not fit; where not even the table fits (a narrow window), the
// columns go one under another. Clicking an app opens its page views. Loads its own
// data: the cached copy first when nothing is shown, then the service's answer; a failed or
// undecodable answer keeps what is shown, and an answer of a superseded load writes nothing.
// Made once: each app's column and table column is kept by the app's name and fed new figures. Without
// two apps to show the card is hidden, so it leaves no gap in the page.
class SideBySideCard final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SideBySideCard)

public:
    SideBySideCard(MainStore *store, QList<TrackedApp> apps, OverviewPeriod period,
                   std::function<void(const QString &appId)> openApp, QWidget *parent = nullptr);

    void setPeriod(OverviewPeriod period);
    void setApps(const QList<TrackedApp> &apps);
    void load(qint64 generation);

    const std::optional<SideBySideData> &data() const { return m_data; }
    void setData(const SideBySideData &data);
    bool showsTable() const;
    void open(const SideBySideData::App &app) const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void render();
    void showWhenFilled();
    void pickLayout();

    QPointer<MainStore> m_store;
    QList<TrackedApp> m_apps;
    OverviewPeriod m_period;
    std::function<void(const QString &)> m_openApp;
    std::optional<SideBySideData> m_data;
    // The period and the store generation the last load ran for: a load of the same does nothing.
    struct LoadIdentity
    {
        OverviewPeriod period;
        qint64 generation = 0;
        friend bool operator==(const LoadIdentity &, const LoadIdentity &) = default;
    };
    std::optional<LoadIdentity> m_loadIdentity;
    quint64 m_serial = 0;
    QStackedLayout *m_layouts = nullptr;
    QHBoxLayout *m_columnsRow = nullptr;
    QHBoxLayout *m_tableRow = nullptr;
    KeyedColumn<SideColumn> m_columns;
    KeyedColumn<SideTableColumn> m_tableColumns;
    bool m_filled = false;
    int m_columnsWidth = 0;
};

} // namespace velmora::stages
