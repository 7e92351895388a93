#pragma once

#include "design/OncePerTurn.h"
#include "setup/DashboardPreview.h"
#include "setup/SetupModel.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QAbstractButton;
class QTimer;
class QVBoxLayout;
class QHBoxLayout;

namespace velmora {

class AppState;
class DeviceSignIn;
class MainStore;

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

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Return and Enter press the step's primary button, wherever the focus is, as a dialog's default
    // button would; a field that uses Return itself keeps it.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void refresh();
    void rebuildBody();
    void refreshFrame();
    void showPreview(bool dashboard);
    void placeChildren();
    void restartRefreshLoop();
    void reloadStore();
    void primaryClicked();

    AppState &m_state;
    QPointer<DeviceSignIn> m_signIn;
    MainStore &m_store;
    Actions m_actions;
    SetupModel *m_model;
    std::unique_ptr<KeyFilePicker> m_ownPicker;
    KeyFilePicker *m_picker;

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
    QWidget *m_body = nullptr;
    QPushButton *m_back = nullptr;
    QLabel *m_summary = nullptr;
    QAbstractButton *m_primary = nullptr;
    QTimer *m_reload = nullptr;
    OncePerTurn m_rebuild { this, [this] {
        rebuildBody();
        refreshFrame();
    } };
};

} // namespace velmora
