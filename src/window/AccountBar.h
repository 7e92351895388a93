#pragma once

#include "window/SyncStatus.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QWidget>

#include <functional>

class QMenu;
class QToolButton;
class QTimer;

namespace velmora {

// The label of the account menu: the initial badge, the display name and an up-down chevron. When the
// name does not fit, only the badge and the chevron show and the name becomes the tooltip.
class AccountRow final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AccountRow)

public:
    explicit AccountRow(QWidget *parent = nullptr);
    void setDisplayName(const QString &name);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The name shows only while the full row fits.
    bool showsName() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    QRectF rowRect() const;
    int fullWidth() const;
    int compactWidth() const;

    QString m_name;
};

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
        std::function<void()> retryKeyring;
    };

    explicit AccountBar(Actions actions, QWidget *parent = nullptr);
    // The sync button's key; the palette's "Refresh" shows it as its hint.
    static QKeySequence refreshKey() { return QKeySequence(Qt::CTRL | Qt::Key_R); }
    void setModel(const AccountBarModel &model);
    QToolButton *syncButton() const { return m_sync; }
    AccountRow *accountRow() const { return m_account; }
    QMenu *accountMenu() const { return m_menu; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateSync();

    Actions m_actions;
    AccountBarModel m_model;
    AccountRow *m_account;
    QMenu *m_menu = nullptr;
    QToolButton *m_sync;
    QToolButton *m_settings;
    QTimer *m_tipDelay;
    bool m_overSync = false;
};

} // namespace velmora
