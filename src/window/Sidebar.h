#pragma once

#include "design/KeyedColumn.h"
#include "store/TrackedApp.h"
#include "pages/shared/AppSection.h"
#include "pages/shared/StageNumbers.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QGridLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace velmora {

class FocusRingOverlay;
class StageHeader;

// What the sidebar draws, handed down by the window on every change.
struct SidebarModel
{
    QList<TrackedApp> ownApps;
    std::optional<TrackedApp> currentApp;
    bool allAppsMode = false;
    std::optional<QString> appId;
    std::optional<AppSection> selection;
    std::shared_ptr<const StageNumbers> numbers;
};

struct SidebarActions
{
    std::function<void(AppSection)> select;
    std::function<void()> chooseAllApps;
    std::function<void(const QString &appId)> chooseApp;
    std::function<void()> addApp;
    std::function<void(int delta)> move;
};

// One page row: the page's symbol and title on a rounded fill while selected.
class SidebarRow final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SidebarRow)

public:
    SidebarRow(AppSection page, DynamicColor tint, DynamicColor fill, bool on, QWidget *parent = nullptr);
    QSize sizeHint() const override { return { 200, 28 }; }
    AppSection page() const { return m_page; }
    bool isOn() const { return m_on; }
    void setOn(bool on);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    AppSection m_page;
    DynamicColor m_tint;
    DynamicColor m_fill;
    bool m_on;
};

// An app tile (icon or the all-apps stack) or the dashed add tile.
class SidebarTile final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SidebarTile)

public:
    enum class Kind { allApps, app, add };
    SidebarTile(Kind kind, QList<std::optional<QUrl>> icons, bool on, const QString &help, QWidget *parent = nullptr);
    QSize sizeHint() const override { return { 38, 38 }; }
    bool isOn() const { return m_on; }
    // Feeds the tile again: it stays the same widget, so hover and the pressed state survive.
    void setState(QList<std::optional<QUrl>> icons, bool on, const QString &help);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Kind m_kind;
    QList<std::optional<QUrl>> m_icons;
    bool m_on;
};

// The sidebar's scrolling content: header, tiles, page rows and stage groups. The content is built
// once; a new model updates it in place and keys the app tiles by app id, so the scroll position, hover
// and focus survive the store's frequent signals.
//
// The sidebar is one Tab stop, named "Sidebar" for assistive tools. Inside it the keyboard has a current item, ringed while the focus came
// from the keyboard: on the page rows it is the selected page, and the up and down arrows move the
// selection through the sidebar order; up from the first page reaches the app tiles, down from the
// last the account bar, where the left and right arrows move between the items. Return or Space
// presses the current item.
class Sidebar final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Sidebar)

public:
    explicit Sidebar(SidebarActions actions, QWidget *parent = nullptr);
    void setModel(const SidebarModel &model);
    // The account bar pinned under the scrolling content.
    void setAccountBar(QWidget *bar);

    static DynamicColor stepTint(FunnelStep step);
    // The row, header or tile the keyboard is on while the sidebar holds the focus, else none.
    QAbstractButton *keyboardItem() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // Where the keyboard's current item is.
    enum class Zone { tiles, pages, account };
    QList<QAbstractButton *> zoneItems(Zone zone) const;
    QAbstractButton *selectedItem() const;
    QAbstractButton *currentItem() const;
    // Moves the current item to `index` of `zone` (clamped), keeping the selection.
    void enter(Zone zone, qsizetype index);
    bool moveVertically(int delta);
    void showRing();
    // Tells assistive tools that the keyboard's item is now `item`.
    void announce(QAbstractButton *item);

    void buildContent();
    void updateHeader();
    void updateTiles();
    void updateRows();

    SidebarActions m_actions;
    SidebarModel m_model;
    QScrollArea *m_scroll;
    QVBoxLayout *m_outer;
    QWidget *m_body = nullptr;
    QLabel *m_header = nullptr;
    QGridLayout *m_tileGrid = nullptr;
    // "all" while more than one app is listed, then each app's tile by its id, then "add".
    KeyedColumn<SidebarTile> m_tiles;
    QList<SidebarRow *> m_rows;
    QList<StageHeader *> m_heads;
    // The page rows and stage headers in the sidebar order.
    QList<std::pair<AppSection, QAbstractButton *>> m_pageItems;
    QWidget *m_accountBar = nullptr;
    Zone m_zone = Zone::pages;
    qsizetype m_index = 0; // in the tiles or the account bar
    bool m_ring = false; // the focus came from the keyboard
    FocusRingOverlay *m_ringView;
    QPointer<QAbstractButton> m_announced;
};

} // namespace velmora
