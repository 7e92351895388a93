#pragma once

#include "design/KeyedColumn.h"
#include "store/TrackedApp.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QHBoxLayout;
class QAbstractButton;
class QPushButton;
class QVBoxLayout;

namespace velmora {

class ActionRunner;
class AppIconView;
class AppState;
class ErrorNote;
class MainStore;
class TextLabel;

// One own app in the apps pane: its icon, name and storefront, a link to its App Store page and a
// two-step removal that asks the service to stop tracking it.
class AppSettingsRow final : public QWidget
{
    Q_OBJECT
public:
    AppSettingsRow(const TrackedApp &app, int size, MainStore *store, QWidget *parent = nullptr);

    const TrackedApp &app() const { return m_app; }
    // A new look of the same app: the removal state stays.
    void setApp(const TrackedApp &app);
    // Every row but the first has a divider above it.
    void setFirst(bool first);
    bool confirming() const { return m_confirming; }
    bool working() const;
    const std::optional<QString> &error() const { return m_error; }

private:
    void setConfirming(bool confirming);
    void remove();
    void refresh();

    TrackedApp m_app;
    QPointer<MainStore> m_store;
    bool m_confirming = false;
    ActionRunner *m_actions;
    std::optional<QString> m_error;

    QWidget *m_divider = nullptr;
    AppIconView *m_icon = nullptr;
    TextLabel *m_name = nullptr;
    TextLabel *m_storefront = nullptr;
    QWidget *m_idleControls = nullptr;
    QWidget *m_confirmControls = nullptr;
    QAbstractButton *m_confirm = nullptr;
    TextLabel *m_explanation = nullptr;
    ErrorNote *m_note = nullptr;
};

// The apps pane: the account's own apps with a rank check and an add button, then a card that leads
// to the competitors page.
class AppsSection final : public QWidget
{
    Q_OBJECT
public:
    AppsSection(AppState &state, MainStore *store, QWidget *parent = nullptr);

private:
    void followApps();
    void updateCheckButton();
    void requestAddApp();
    void openCompetitors();
    QWidget *makeCompetitorsCard();

    AppState &m_state;
    QPointer<MainStore> m_store;
    QPushButton *m_check = nullptr;
    QWidget *m_noApps = nullptr;
    KeyedColumn<AppSettingsRow> m_rows;
    QWidget *m_competitors = nullptr;
    TextLabel *m_competitorCount = nullptr;
};

} // namespace velmora
