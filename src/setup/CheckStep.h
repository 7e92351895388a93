#pragma once

#include "setup/SetupSteps.h"

#include <optional>

class QLabel;

namespace velmora {

class ErrorNote;
class SummaryRow;

// The check step: the form that checks the key with Apple, or, once a key is stored and not being
// replaced, what it brings in and how the first sync goes.
class CheckStep final : public SetupStepBody
{
    Q_OBJECT
public:
    struct Input
    {
        bool keyInPlace = false;
        // The connected view.
        bool syncing = false;
        std::optional<QString> status;
        bool analyticsNeedsAdmin = false;
        std::optional<QString> alertMessage;
        // The check form.
        QString issuerId;
        QString keyId;
        QString vendorNumber;
        QString fileName;
        bool checking = false;
        std::optional<QString> checkError;
        friend bool operator==(const Input &, const Input &) = default;
    };
    static Input inputOf(const SetupStepContext &context);

    CheckStep(const SetupStepContext &context, QWidget *parent);
    void setInput(const Input &input);
    void follow() override { setInput(inputOf(m_context)); }

private:
    QWidget *makeConnected();
    QWidget *makeForm();

    SetupStepContext m_context;
    std::optional<Input> m_input;
    QWidget *m_connected = nullptr;
    QLabel *m_connectedTitle = nullptr;
    QWidget *m_adminNote = nullptr;
    QWidget *m_syncing = nullptr;
    QLabel *m_status = nullptr;
    ErrorNote *m_alert = nullptr;
    QWidget *m_form = nullptr;
    SummaryRow *m_issuer = nullptr;
    SummaryRow *m_keyId = nullptr;
    SummaryRow *m_vendor = nullptr;
    SummaryRow *m_file = nullptr;
    QWidget *m_checking = nullptr;
    ErrorNote *m_checkError = nullptr;
    QWidget *m_checkErrorButtons = nullptr;
};

} // namespace velmora
