#include "setup/EnterIdsStep.h"

#include "design/BareBoxes.h"
#include "design/ChipBackground.h"
#include "design/Palette.h"
#include "setup/SettingsBlocks.h"
#include "setup/SetupStepParts.h"
#include "setup/panes/PaneKit.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace velmora {

// One ID field: its label, the line edit outlined in red while it has a message, and under it the
// message or else the help and its link.
class IdField final : public QWidget
{
public:
    IdField(const QString &label, const QString &help, const QString &linkText, const QUrl &link, QWidget *parent)
        : QWidget(parent)
    {
        QVBoxLayout *column = bareColumn(this, 6);
        column->addWidget(plainLabel(label, this, false));
        m_edit = new QLineEdit(this);
        m_edit->setObjectName(label);
        m_edit->setAccessibleName(label);
        m_outline = new FilledBox(BrandColor::red, 0.0, 6, QMargins(2, 2, 2, 2), this);
        m_outline->contentLayout()->addWidget(m_edit);
        column->addWidget(m_outline);
        // The message and the help take turns in one place that is as tall as the taller of the two, so
        // a message coming or going moves nothing below the field.
        auto *note = new QWidget(this);
        m_note = new QStackedLayout(note);
        m_note->setContentsMargins(0, 0, 0, 0);
        auto *helpBlock = new QWidget(note);
        QVBoxLayout *helpColumn = bareColumn(helpBlock, 6);
        helpColumn->addWidget(secondaryText(help, helpBlock));
        if (!linkText.isEmpty()) {
            m_link = webLinkButton(linkText, link, helpBlock);
            helpColumn->addWidget(m_link, 0, Qt::AlignLeft);
        }
        helpColumn->addStretch(1);
        m_help = helpBlock;
        m_note->addWidget(m_help);
        auto *errorBlock = new QWidget(note);
        QVBoxLayout *errorColumn = bareColumn(errorBlock, 0);
        m_error = new ErrorNote(errorBlock);
        errorColumn->addWidget(m_error);
        errorColumn->addStretch(1);
        m_note->addWidget(errorBlock);
        column->addWidget(note);
    }

    QLineEdit *edit() const { return m_edit; }

    // A text equal to the field's own (what the user just typed) leaves the field, its caret and its
    // selection alone.
    void setInput(const QString &text, const std::optional<QString> &error)
    {
        if (m_edit->text() != text)
            m_edit->setText(text);
        m_error->setMessage(error);
        m_note->setCurrentIndex(error ? 1 : 0);
        m_outline->setOutline(BrandColor::red, error ? 1.5 : 0.0);
    }

    void setSkipped(bool skipped)
    {
        m_edit->setEnabled(!skipped);
        if (m_link)
            m_link->setEnabled(!skipped);
    }

private:
    QLineEdit *m_edit;
    FilledBox *m_outline;
    QStackedLayout *m_note;
    QWidget *m_help;
    ErrorNote *m_error;
    QPushButton *m_link = nullptr;
};

EnterIdsStep::Input EnterIdsStep::inputOf(const SetupStepContext &context)
{
    const SetupModel &model = context.model;
    return { model.issuerId(), model.keyId(), model.vendorNumber(), model.skipVendor(), model.fieldErrors() };
}

EnterIdsStep::EnterIdsStep(const SetupStepContext &context, QWidget *parent)
    : SetupStepBody(parent)
    , m_context(context)
{
    SetupModel *model = &context.model;
    QVBoxLayout *column = bareColumn(this, 12);
    column->addWidget(stepTitle(QStringLiteral("Add the key's IDs"), this));
    m_issuer = new IdField(QStringLiteral("Issuer ID"),
                           QStringLiteral("On the same Integrations page, above the list of keys. Click Copy next to it."),
                           QStringLiteral("Open Integrations"), SetupModel::apiKeysPageURL(), this);
    m_keyId = new IdField(QStringLiteral("Key ID"),
                          QStringLiteral("In your key's row, under Key ID. You can leave it empty: it fills in from the .p8 file's name."),
                          QString(), QUrl(), this);
    m_vendor = new IdField(QStringLiteral("Vendor number"),
                           QStringLiteral("In Payments and Financial Reports, the number at the top left under your name. "
                                          "Downloads and money need it."),
                           QStringLiteral("Open Payments and Financial Reports"), SetupModel::paymentsPageURL(), this);
    // Typing drops the field's message at once; only the user's edits count, not the texts fed in.
    const auto bind = [this, model](IdField *field, SetupModel::Field which, void (SetupModel::*setter)(const QString &)) {
        connect(field->edit(), &QLineEdit::textEdited, this, [model, which, setter](const QString &text) {
            (model->*setter)(text);
            model->clearFieldError(which);
        });
        layout()->addWidget(field);
    };
    bind(m_issuer, SetupModel::Field::IssuerId, &SetupModel::setIssuerId);
    bind(m_keyId, SetupModel::Field::KeyId, &SetupModel::setKeyId);
    bind(m_vendor, SetupModel::Field::VendorNumber, &SetupModel::setVendorNumber);
    // A check box does not wrap its text: the line break keeps it inside the card.
    m_skip = new QCheckBox(
        QStringLiteral("I can't open Payments and Financial Reports.\nSkip it for now (no downloads or money until it's added)."), this);
    m_skip->setObjectName(QStringLiteral("skipVendor"));
    connect(m_skip, &QCheckBox::clicked, this, [model](bool checked) {
        model->setSkipVendor(checked);
        model->clearFieldError(SetupModel::Field::VendorNumber);
    });
    column->addWidget(m_skip);
    follow();
}

void EnterIdsStep::setInput(const Input &input)
{
    if (m_input == input)
        return;
    m_input = input;
    const auto errorOf = [&input](SetupModel::Field field) {
        return input.fieldErrors.contains(field) ? std::optional(input.fieldErrors.value(field)) : std::nullopt;
    };
    m_issuer->setInput(input.issuerId, errorOf(SetupModel::Field::IssuerId));
    m_keyId->setInput(input.keyId, errorOf(SetupModel::Field::KeyId));
    m_vendor->setInput(input.vendorNumber, errorOf(SetupModel::Field::VendorNumber));
    m_vendor->setSkipped(input.skipVendor);
    m_skip->setChecked(input.skipVendor);
}

QWidget *EnterIdsStep::firstField() const
{
    return m_issuer->edit();
}

} // namespace velmora
