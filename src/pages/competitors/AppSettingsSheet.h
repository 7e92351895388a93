#pragma once

#include "design/Popups.h"
#include "pages/shared/PageContext.h"
#include "store/TrackedApp.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

namespace velmora {
class ActionRunner;
}

namespace velmora::competitors {

// The settings of one tracked app: which app it is, its App Store page, the own app a competitor
// competes with, "Check ranks now" for an own app, and its removal after a confirmation. A removal
// closes the sheet once the store has reloaded; a failure shows the store's sentence under it.
class AppSettingsSheet final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppSettingsSheet)

public:
    AppSettingsSheet(const PageContext &context, const TrackedApp &app, std::function<void()> checkNow, QWidget *parent = nullptr);

    QPushButton *removeButton() const { return m_remove; }
    QLabel *errorLabel() const { return m_error; }
    bool working() const { return m_working; }
    // Asks for the confirmation and starts the removal when the user chooses Remove. Tests replace it.
    ConfirmAsk confirm;

    static QString idLine(const TrackedApp &app);

private:
    void startRemoval();

    PageContext m_context;
    TrackedApp m_app;
    ActionRunner *m_actions;
    QPushButton *m_remove = nullptr;
    QLabel *m_error;
    bool m_working = false;
};

// Shows the sheet over `parent`; it deletes itself when closed.
AppSettingsSheet *showAppSettingsSheet(const PageContext &context, const TrackedApp &app, std::function<void()> checkNow, QWidget *parent);

} // namespace velmora::competitors
