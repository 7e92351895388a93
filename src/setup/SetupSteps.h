#pragma once

#include <QPointer>

#include <functional>

class QWidget;

namespace velmora {

class AppState;
class DeviceSignIn;
class KeyFilePicker;
class SetupModel;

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

// The body of the model's current step, made new as a child of `parent`: its texts, fields and buttons
// read the context once and act through it.
QWidget *makeSetupStepBody(const SetupStepContext &context, QWidget *parent);

} // namespace velmora
