#pragma once

#include "window/SyncStatus.h"

#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;
class QTimer;

namespace velmora {

struct AccountBarModel
{
    QString displayName;
    std::optional<QString> email; // the menu's first line
    SyncFacts sync;
    QDateTime now;
};

// The bottom of the sidebar: who is signed in (with the account menu), the sync state as a button
// that refreshes, and the settings button.
class AccountBar final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AccountBar)

public:
    struct Actions
    {
        std::function<void()> openInBrowser;
        std::function<void()> openSettings;
        std::function<void()> refresh;
    };

    explicit AccountBar(Actions actions, QWidget *parent = nullptr);
    void setModel(const AccountBarModel &model);
    QToolButton *syncButton() const { return m_sync; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateSync();

    Actions m_actions;
    AccountBarModel m_model;
    QToolButton *m_account;
    QToolButton *m_sync;
    QToolButton *m_settings;
    QTimer *m_tipDelay;
    bool m_overSync = false;
};

} // namespace velmora
