#include "desktop/StatusItemController.h"

#include "app/AppState.h"
#include "app/LaunchProbe.h"
#include "design/DistinctKey.h"
#include "design/PlainText.h"
#include "design/WebAddress.h"
#include "desktop/TrayIcons.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>

namespace velmora {

StatusItemController::StatusItemController(AppState &state, Actions actions, QObject *parent)
    : QObject(parent), m_state(state), m_actions(std::move(actions)), m_menu(std::make_unique<QMenu>()),
      m_tray(std::make_unique<QSystemTrayIcon>())
{
    launchMark("tray: menu and icon objects");
    m_tray->setContextMenu(m_menu.get());
    connect(m_menu.get(), &QMenu::aboutToShow, this, &StatusItemController::updateMenu);
    connect(m_tray.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            trigger(MenuAction::Open);
    });
    // Only these two change the icon and the tooltip; progress texts show when the menu opens.
    connect(&m_state, &AppState::syncingChanged, this, &StatusItemController::refreshIcon);
    connect(&m_state, &AppState::alertChanged, this, &StatusItemController::refreshIcon);
    // A wait for the keyring shows in the tooltip and in the first row, even with the menu open.
    connect(&m_state, &AppState::keyringNoticeChanged, this, &StatusItemController::refreshIcon);
    connect(&m_state, &AppState::keyringNoticeChanged, this, &StatusItemController::updateMenu);
    connect(&m_state, &AppState::keyringLockedChanged, this, &StatusItemController::refreshIcon);
    connect(&m_state, &AppState::keyringLockedChanged, this, &StatusItemController::updateMenu);
    // The rows a tray host may have fetched already: which actions are on follows the sign-in and the key
    // (the launch takes the secrets in after it has built the menu).
    connect(&m_state, &AppState::signedInChanged, this, &StatusItemController::updateMenu);
    connect(&m_state, &AppState::hasKeyChanged, this, &StatusItemController::updateMenu);
    updateMenu();
    launchMark("tray: menu rows");
    refreshIcon();
    launchMark("tray: icon drawn");
}

StatusItemController::~StatusItemController() = default;

void StatusItemController::show()
{
    m_tray->show();
    launchMark("tray: shown");
}

QUrl StatusItemController::servicePage(const QUrl &base, const QString &page)
{
    QUrl url = base;
    QString path = url.path();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    url.setPath(path + page);
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

void StatusItemController::trigger(MenuAction action)
{
    switch (action) {
    case MenuAction::None:
        break;
    case MenuAction::Open:
        if (m_actions.open)
            m_actions.open();
        break;
    case MenuAction::SyncNow:
        m_state.startSync();
        break;
    case MenuAction::RetryKeyring: {
        m_state.retryKeyring();
        // Opened, the keyring lets the window that the state calls for show, as a click on the icon would.
        const QPointer<StatusItemController> self(this);
        m_state.whenSecretsLoaded([self] {
            if (self && !self->m_state.keyringLocked() && self->m_actions.open)
                self->m_actions.open();
        });
        break;
    }
    case MenuAction::Settings:
        if (m_actions.openSettings)
            m_actions.openSettings(QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier));
        break;
    case MenuAction::Help:
    case MenuAction::Privacy: {
        const QUrl page = servicePage(m_state.baseURL(), action == MenuAction::Help ? QStringLiteral("support") : QStringLiteral("privacy"));
        openWebAddress(page);
        break;
    }
    case MenuAction::Quit:
        if (m_actions.quit)
            m_actions.quit();
        break;
    }
}

namespace {

// A row's item key: its action, or what it is for the rows without one.
QString rowKey(const MenuRow &row)
{
    if (row.separator)
        return QStringLiteral("separator");
    if (row.action == MenuAction::None)
        return QStringLiteral("line");
    return QStringLiteral("action:") + QString::number(int(row.action));
}

} // namespace

void StatusItemController::updateMenu()
{
    const QList<MenuRow> rows = statusMenu(StatusFacts::of(m_state), m_state.clock().now());
    if (m_shownRows == rows)
        return;
    m_shownRows = rows;
    DistinctKeys keys;
    QList<QAction *> ordered;
    for (const MenuRow &row : rows) {
        const QString key = keys.take(rowKey(row));
        QAction *&item = m_items[key];
        if (!item) {
            item = new QAction(m_menu.get());
            item->setSeparator(row.separator);
            if (const MenuAction action = row.action; action != MenuAction::None)
                connect(item, &QAction::triggered, this, [this, action] { trigger(action); });
        }
        if (!row.separator) {
            item->setText(plainButtonText(row.title)); // outside text never makes a mnemonic
            item->setEnabled(row.enabled);
            item->setShortcut(row.shortcut.isEmpty() ? QKeySequence() : QKeySequence(row.shortcut));
        }
        ordered.append(item);
    }
    // The item being triggered may be one that goes: it leaves the menu now and is deleted later.
    for (auto it = m_items.begin(); it != m_items.end();) {
        if (keys.contains(it.key())) {
            ++it;
            continue;
        }
        m_menu->removeAction(it.value());
        it.value()->deleteLater();
        it = m_items.erase(it);
    }
    for (qsizetype i = 0; i < ordered.size(); ++i) {
        const QList<QAction *> shown = m_menu->actions();
        if (i < shown.size() && shown[i] == ordered[i])
            continue;
        m_menu->insertAction(i < shown.size() ? shown[i] : nullptr, ordered[i]);
    }
}

void StatusItemController::refreshIcon()
{
    const StatusFacts facts = StatusFacts::of(m_state);
    const TrayIcon icon = velmora::trayIcon(facts);
    if (m_shownIcon != icon) {
        m_tray->setIcon(trayIconImage(icon));
        m_shownIcon = icon;
    }
    // The alert may quote the service or a peer: shown as it reads, never as markup.
    m_tray->setToolTip(plainToolTip(trayToolTip(facts, m_state.clock().now())));
}

} // namespace velmora
