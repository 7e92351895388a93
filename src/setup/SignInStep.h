/*
 * Shows the sign-in step from a snapshot of values: inputOf() takes it, setInput() applies it and
 * follow() joins the two.
 */
#pragma once

#include "service/DeviceSignIn.h"
#include "setup/SetupSteps.h"

#include <optional>

class QLabel;

namespace velmora {

class ErrorNote;

// The sign-in step: the signed-in line, or the browser sign-in in whichever phase it is.
class SignInStep final : public SetupStepBody
{
    Q_OBJECT
public:
    struct Input
    {
        bool signedIn = false;
        std::optional<QString> email;
        DeviceSignIn::Phase phase;
        friend bool operator==(const Input &, const Input &) = default;
    };
    static Input inputOf(const SetupStepContext &context);

    SignInStep(const SetupStepContext &context, QWidget *parent);
    void setInput(const Input &input);
    void follow() override { setInput(inputOf(m_context)); }
    QAbstractButton *primaryButton() const override;

private:
    // A copy, but its references still point at the caller's objects, so the state must outlive
    // any call of follow().
    SetupStepContext m_context;
    // The input last applied; empty until the first setInput().
    std::optional<Input> m_input;
    // These pointers have no initialisers: the constructor has to set them before it calls
    // follow().
    QLabel *m_signedIn;
    QWidget *m_start;
    ErrorNote *m_failure;
    QAbstractButton *m_startButton;
    QWidget *m_requesting;
    QWidget *m_waiting;
    QLabel *m_code;
};

} // namespace velmora
