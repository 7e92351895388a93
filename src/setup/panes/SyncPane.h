#pragma once

#include "app/Timers.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QPushButton;

namespace velmora {

class AppState;
class ErrorNote;
class TextLabel;

// A read-only value in a settings row, in a thin rounded frame.
class SettingsValue final : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsValue(const QString &text, QWidget *parent = nullptr);
    QString text() const { return m_text; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};

// The sync pane: when the last sync ran, the schedule, sync now, opening at login, the version and
// the update check. The relative time of the last sync is redrawn every minute while the pane shows.
class SyncSection final : public QWidget
{
    Q_OBJECT
public:
    // `timers` null: the pane keeps its own.
    SyncSection(AppState &state, std::function<void()> checkForUpdates, Timers *timers = nullptr, QWidget *parent = nullptr);
    ~SyncSection() override;

    QString statusText() const;

private:
    void updateStatus();
    void scheduleTick();
    void setOpenAtLogin(bool on);
    void updateSyncButton();

    AppState &m_state;
    std::function<void()> m_checkForUpdates;
    std::unique_ptr<QtTimers> m_ownTimers;
    Timers *m_timers;
    std::optional<Timers::Id> m_tick;
    std::optional<QString> m_error;

    TextLabel *m_status = nullptr;
    QCheckBox *m_openAtLogin = nullptr;
    ErrorNote *m_note = nullptr;
    QPushButton *m_syncNow = nullptr;
};

} // namespace velmora
