#pragma once

#include "app/StatusLine.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QSystemTrayIcon;

namespace velmora {

class AppState;

// The tray item: an icon that shows a running sync or a standing alert, a tooltip with the alert,
// a click that opens the window and a context menu brought up to date each time it opens. The menu's
// items are made once per row and updated in place, so a change while it is open neither closes it
// nor deletes the item being triggered.
class StatusItemController final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StatusItemController)
public:
    struct Actions
    {
        std::function<void()> open;
        // The Bool says whether Alt (the Option key of other systems) was held: developer settings.
        std::function<void(bool developer)> openSettings;
        std::function<void()> quit;
    };

    StatusItemController(AppState &state, Actions actions, QObject *parent = nullptr);
    ~StatusItemController() override;

    void show();
    QSystemTrayIcon *trayIcon() const { return m_tray.get(); }
    QMenu *menu() const { return m_menu.get(); }

    // Runs one menu row's action (the menu's items call this too).
    void trigger(MenuAction action);
    void updateMenu();
    void refreshIcon();

    // The service page under the base address: "support" or "privacy".
    static QUrl servicePage(const QUrl &base, const QString &page);

private:
    AppState &m_state;
    Actions m_actions;
    std::unique_ptr<QMenu> m_menu;
    std::unique_ptr<QSystemTrayIcon> m_tray;
    std::optional<TrayIcon> m_shownIcon;
    std::optional<QList<MenuRow>> m_shownRows;
    QHash<QString, QAction *> m_items;
};

} // namespace velmora
