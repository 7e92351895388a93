#pragma once

#include "design/OncePerTurn.h"
#include "setup/DashboardPreview.h"
#include "setup/SetupModel.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QAbstractButton;
class QTimer;
class QShowEvent;
class QVBoxLayout;
class QHBoxLayout;

namespace velmora {

class AppState;
class DeviceSignIn;
class MainStore;
class SetupStepBody;

// The whole content of the setup window: the preview behind, the card with the step rail, the
// current step and the footer in front, and the done banner once the first sync brought data in.
class SetupGuideView final : public QWidget
{
    Q_OBJECT
public:
    struct Actions
    {
        std::function<void()> openSettings;
        std::function<void()> close;
        std::function<void()> finish;
    };

    // Takes `model` as its child. `signIn` may be null (the sign-in step then offers no button);
    // `picker` null means the file dialog.
    SetupGuideView(AppState &state, DeviceSignIn *signIn, MainStore &store, Actions actions, SetupModel *model,
                   KeyFilePicker *picker = nullptr, QWidget *parent = nullptr);
    ~SetupGuideView() override;

    // Makes the account's overview page for the background once the store holds the overview.
    void setOverviewPage(DashboardPreview::PageMaker makePage);

    SetupModel &model() const { return *m_model; }
    GuideFrame frame() const;
    QWidget *card() const { return m_card; }
    // The preview behind the card: the sample glance, or the account's dashboard.
    QWidget *preview() const { return m_preview; }

signals:
    // The user pressed the quit key in the guide (the application decides what quitting means).
    void quitRequested();

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Return and Enter press a focused button; anywhere else they press the step's primary button, as a
    // dialog's default button would. A field that uses Return itself keeps it.
    void keyPressEvent(QKeyEvent *event) override;
    // Tab cycles through the card (and the done banner); the preview behind takes no focus.
    bool focusNextPrevChild(bool next) override;

private:
    // Feeds the current step's body and the frame, then keeps the keyboard focus where Return works.
    void render();
    void showStepBody();
    void refreshFrame();
    // Puts the card's focus chain in its order on screen.
    void orderTabs();
    // The button Return presses when no other button has the focus; null while there is none to press.
    QAbstractButton *stepPrimary() const;
    // Where the focus goes on entering a step: its first field, else its primary button.
    QWidget *entryFocus() const;
    // Focuses `target`, or the guide itself when there is none, so that Return still reaches the guide.
    void placeFocus(QWidget *target);
    void showPreview(bool dashboard);
    void placeChildren();
    void restartRefreshLoop();
    void reloadStore();
    void primaryClicked();
    // A file dialog closed, with a file `picked` or cancelled: the focus goes to the step's primary once
    // the file was read as a key, else back to `opener` while it can still take it.
    void focusAfterDialog(QWidget *opener, bool picked);

    class FocusReturningPicker;

    AppState &m_state;
    QPointer<DeviceSignIn> m_signIn;
    MainStore &m_store;
    Actions m_actions;
    SetupModel *m_model;
    std::unique_ptr<KeyFilePicker> m_ownPicker;
    // The steps ask this one, which asks the given picker and puts the focus back once it answered.
    std::unique_ptr<KeyFilePicker> m_picker;

    DashboardPreview::PageMaker m_makePage;
    QWidget *m_preview = nullptr;
    bool m_previewIsDashboard = false;
    QWidget *m_dim = nullptr;
    QWidget *m_card = nullptr;
    QWidget *m_banner = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
    QHBoxLayout *m_rail = nullptr;
    QVBoxLayout *m_bodyHolder = nullptr;
    // Each step's body, made the first time the step shows.
    std::array<SetupStepBody *, SetupModel::kStepCount> m_bodies {};
    SetupStepBody *m_body = nullptr;
    // What the last render showed: a change of step or face moves the focus to the new one.
    std::optional<SetupModel::Step> m_shownStep;
    bool m_shownFinished = false;
    QAbstractButton *m_bannerOpen = nullptr;
    QPushButton *m_back = nullptr;
    QLabel *m_summary = nullptr;
    QAbstractButton *m_primary = nullptr;
    QTimer *m_reload = nullptr;
    // Where the card's top was set: for which step and at which size of the guide.
    struct CardPlace
    {
        SetupModel::Step step;
        QSize size;
        friend bool operator==(const CardPlace &, const CardPlace &) = default;
    };
    CardPlace m_cardPlace {};
    std::optional<int> m_cardTop;
    OncePerTurn m_render { this, [this] { render(); } };
};

} // namespace velmora
