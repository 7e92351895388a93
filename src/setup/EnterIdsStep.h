#pragma once

#include "setup/SetupSteps.h"

#include <QMap>

#include <optional>

class QCheckBox;

namespace velmora {

class IdField;

// The IDs step: the issuer ID, key ID and vendor number fields, each with its help or its message,
// and the box that skips the vendor number.
class EnterIdsStep final : public SetupStepBody
{
    Q_OBJECT
public:
    struct Input
    {
        QString issuerId;
        QString keyId;
        QString vendorNumber;
        bool skipVendor = false;
        QMap<SetupModel::Field, QString> fieldErrors;
        friend bool operator==(const Input &, const Input &) = default;
    };
    static Input inputOf(const SetupStepContext &context);

    EnterIdsStep(const SetupStepContext &context, QWidget *parent);
    void setInput(const Input &input);
    void follow() override { setInput(inputOf(m_context)); }
    QWidget *firstField() const override;

private:
    SetupStepContext m_context;
    std::optional<Input> m_input;
    IdField *m_issuer;
    IdField *m_keyId;
    IdField *m_vendor;
    QCheckBox *m_skip;
};

} // namespace velmora
