#pragma once

#include "store/StoreRequests.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <utility>
#include <optional>

class QLineEdit;
class QVBoxLayout;
class QScrollArea;
class QPushButton;

namespace velmora {

class AppState;
class DeviceSignIn;
class KeyFilePicker;
class MainStore;
class SettingsPaneRow;
class Timers;

// What the panes take from outside besides the state: the key file picker and the timers of the sync
// pane's clock line. Null means the file dialog and the panes' own timers.
struct PaneSeams
{
    KeyFilePicker *picker = nullptr;
    Timers *timers = nullptr;
};

// The settings card: the searchable pane list on the left, the open pane on the right.
class SettingsView final : public QWidget
{
    Q_OBJECT
public:
    struct Actions
    {
        std::function<void()> checkForUpdates;
        std::function<void(bool replacing)> openSetup;
        std::function<void()> close;
    };

    SettingsView(AppState &state, DeviceSignIn *signIn, MainStore *store, Actions actions, QWidget *parent = nullptr);
    SettingsView(AppState &state, DeviceSignIn *signIn, MainStore *store, Actions actions, PaneSeams seams,
                 QWidget *parent = nullptr);

    SettingsPane pane() const;
    void setPane(SettingsPane pane);
    void setQuery(const QString &query);
    QString query() const;
    QList<SettingsPane> listedPanes() const;

signals:
    void paneChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void makeList(QVBoxLayout *list);
    // Shows the rows of the panes the search lists, the open one checked.
    void followList();
    // Puts the open pane's view in the detail column, made afresh when the pane changes.
    void showOpenPane();
    QWidget *makePane(SettingsPane pane, QWidget *parent);

    AppState &m_state;
    QPointer<DeviceSignIn> m_signIn;
    QPointer<MainStore> m_store;
    Actions m_actions;
    PaneSeams m_seams;
    SettingsPane m_localPane = SettingsPane::Account;
    QLineEdit *m_search = nullptr;
    QWidget *m_noMatch = nullptr;
    QList<QWidget *> m_groupRules;
    QList<std::pair<SettingsPane, SettingsPaneRow *>> m_rows;
    QScrollArea *m_detail = nullptr;
    std::optional<SettingsPane> m_shownPane;
    QList<SettingsPane> m_listed;
};

// What the settings overlay hosts: the scrim over the main window and the card in its middle.
// Closing only sets the store's settingsOpen to false.
class SettingsLayer final : public QWidget
{
    Q_OBJECT
public:
    struct Actions
    {
        std::function<void()> checkForUpdates;
        std::function<void(bool replacing)> openSetup;
    };

    SettingsLayer(AppState &state, MainStore &store, DeviceSignIn *signIn, double cornerRadius, Actions actions,
                  QWidget *parent = nullptr);
    SettingsLayer(AppState &state, MainStore &store, DeviceSignIn *signIn, double cornerRadius, Actions actions,
                  PaneSeams seams, QWidget *parent = nullptr);
    SettingsView *view() const { return m_view; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // Tab cycles through the card: the window behind is out of reach while the layer is up.
    bool focusNextPrevChild(bool next) override;

private:
    void dismiss();

    MainStore &m_store;
    double m_cornerRadius;
    SettingsView *m_view = nullptr;
};

} // namespace velmora
