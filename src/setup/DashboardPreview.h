#pragma once

#include "design/KeyedColumn.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace velmora {

class MainStore;
class PreviewHeader;

// The account's own overview behind the guide's card, once the store holds it: the preview header,
// then the overview page at its natural height, clipped at the bottom of the window. The page is made
// by the caller (it belongs to the pages); without a maker the account's own apps stand in for it.
class DashboardPreview final : public QWidget
{
    Q_OBJECT
public:
    using PageMaker = std::function<QWidget *(MainStore &store, QWidget *parent)>;

    DashboardPreview(MainStore &store, const PageMaker &makePage, QWidget *parent = nullptr);
    QWidget *page() const { return m_page; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placePage();

    PreviewHeader *m_header;
    QWidget *m_area;
    QPointer<QWidget> m_page;
};

class PreviewAppRow;

// Stands in for the overview page: the account's own apps, by icon and name, one row per app that
// follows the store's list in place.
class AccountAppsPage final : public QWidget
{
    Q_OBJECT
public:
    explicit AccountAppsPage(MainStore &store, QWidget *parent = nullptr);

private:
    void followApps();
    MainStore &m_store;
    KeyedColumn<PreviewAppRow> m_rows;
};

} // namespace velmora
