#pragma once

#include "setup/SetupSteps.h"

#include <optional>

class QLabel;
class QPushButton;

namespace velmora {

class ErrorNote;

// The key-file step: the chosen file, a key file found in the usual folder, the button that opens the
// file dialog and the message of the last try.
class ChooseFileStep final : public SetupStepBody
{
    Q_OBJECT
public:
    struct Input
    {
        std::optional<QString> fileName;
        std::optional<QString> fileError;
        // The key file offered while none is chosen; empty when there is none.
        QString foundFile;
        friend bool operator==(const Input &, const Input &) = default;
    };
    static Input inputOf(const SetupStepContext &context);

    ChooseFileStep(const SetupStepContext &context, QWidget *parent);
    void setInput(const Input &input);
    void follow() override { setInput(inputOf(m_context)); }

private:
    SetupStepContext m_context;
    std::optional<Input> m_input;
    QLabel *m_chosen;
    QWidget *m_foundRow;
    QLabel *m_foundName;
    QPushButton *m_choose;
    ErrorNote *m_error;
};

} // namespace velmora
