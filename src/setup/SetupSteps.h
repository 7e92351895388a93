#pragma once

#include "setup/SetupModel.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QAbstractButton;

namespace velmora {

class AppState;
class DeviceSignIn;
class KeyFilePicker;

// What the bodies of the setup guide's steps work with. The sign-in may be missing (its step then
// offers no button) or gone by the time a button is pressed.
struct SetupStepContext
{
    AppState &state;
    QPointer<DeviceSignIn> signIn;
    SetupModel &model;
    KeyFilePicker &picker;
    std::function<void()> openSettings;
};

// The body of one step of the guide: made once, the first time the guide shows the step, and then fed
// in place, so that its fields keep their text, caret and focus while the state around them changes.
class SetupStepBody : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    // Feeds the body what the context holds now; a body whose input did not change does nothing.
    virtual void follow() = 0;
    // The field the focus goes to on entering the step; null when the step has none.
    virtual QWidget *firstField() const { return nullptr; }
    // The body's own primary button, for a step whose main action sits in its body rather than in the
    // guide's footer; null when it has none.
    virtual QAbstractButton *primaryButton() const { return nullptr; }
};

// Makes the body of `step` as a child of `parent` and feeds it once.
SetupStepBody *makeSetupStepBody(SetupModel::Step step, const SetupStepContext &context, QWidget *parent);

} // namespace velmora
