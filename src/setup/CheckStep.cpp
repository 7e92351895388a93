/*
 * Shows either the form for checking a key or, once a key is in place, the connected view with the
 * progress of the first sync. Both views are built once and take turns being visible. Data goes
 * one way: inputOf takes a snapshot of the model and the app state, and setInput compares it with
 * the last one and writes it to the widgets. Clicks change no widget here; they call the model or
 * the context's callback, and the result shows at the next follow().
 */
#include "setup/CheckStep.h"

#include "app/AppState.h"
#include "design/BareBoxes.h"
#include "design/Palette.h"
#include "design/WidgetColours.h"
#include "setup/KeyringNote.h"
#include "setup/SettingsBlocks.h"
#include "setup/SetupStepParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

using Step = SetupModel::Step;

// One line of the check form's summary: the name, and the value or a red "Missing".
class SummaryRow final : public QWidget
{
public:
    SummaryRow(const QString &label, QWidget *parent)
        : QWidget(parent)
    {
        QHBoxLayout *line = bareRow(this, 6);
        auto *name = plainLabel(label, this, false);
        setWidgetColour(name, QPalette::WindowText, RDColor::secondary);
        line->addWidget(name);
        // The stretch pushes whichever of the two labels is visible to the right edge.
        line->addStretch(1);
        m_value = plainLabel(QString(), this, false);
        m_value->setFont(QFont(QStringLiteral("monospace")));
        line->addWidget(m_value);
        m_missing = plainLabel(QStringLiteral("Missing"), this, false);
        m_missing->setFont(m_value->font());
        setWidgetColour(m_missing, QPalette::WindowText, BrandColor::red);
        line->addWidget(m_missing);
    }

    void setValue(const QString &value)
    {
        showText(m_value, value);
        // An empty value is what counts as missing. A skipped vendor number arrives as the text
        // "Skipped", so its row shows no red label.
        m_missing->setVisible(value.isEmpty());
    }

private:
    QLabel *m_value;
    QLabel *m_missing;
};

// Fills only the half of the snapshot that belongs to the visible view and leaves the other half
// at its defaults. With a key in place, a change to the model's issuer ID therefore gives an equal
// Input, and setInput has nothing to do.
CheckStep::Input CheckStep::inputOf(const SetupStepContext &context)
{
    const SetupModel &model = context.model;
    const AppState &state = context.state;
    Input input;
    input.keyInPlace = model.keyInPlace();
    if (input.keyInPlace) {
        input.syncing = state.syncing();
        input.status = state.status();
        // The access may not be known yet, so it is tested before it is read; until then the Admin
        // note stays hidden.
        input.analyticsNeedsAdmin = state.access() && state.access()->analytics == AnalyticsAccess::NeedsAdmin;
        // Only alerts of kind Message have their text shown in this step; with another kind
        // alertMessage stays empty.
        if (const std::optional<StatusAlert> &alert = state.alert(); alert && alert->kind == StatusAlert::Kind::Message)
            input.alertMessage = alert->message;
        return input;
    }
    input.issuerId = model.issuerId();
    // Upper case is for the summary only: toUpper() returns a copy, so "ab12" reads "AB12" here
    // while the model keeps what it had.
    input.keyId = model.keyId().toUpper();
    input.vendorNumber = model.skipVendor() ? QStringLiteral("Skipped") : model.vendorNumber();
    // With no file chosen this becomes an empty string, which the row shows as "Missing".
    input.fileName = model.fileName().value_or(QString());
    input.checking = model.checking();
    input.checkError = model.checkError();
    return input;
}

CheckStep::CheckStep(const SetupStepContext &context, QWidget *parent)
    : SetupStepBody(parent)
    , m_context(context)
{
    QVBoxLayout *column = bareColumn(this, 0);
    column->addWidget(makeConnected());
    column->addWidget(makeForm());
    // Has to come last: setInput uses the widgets of both views without testing them for null.
    follow();
}

// Builds the connected view and keeps pointers to the parts that change. Which of them show, and
// the title's text, is left to setInput.
QWidget *CheckStep::makeConnected()
{
    m_connected = new QWidget(this);
    QVBoxLayout *column = bareColumn(m_connected, 10);
    m_connectedTitle = stepTitle(QString(), m_connected);
    column->addWidget(m_connectedTitle);
    column->addWidget(new ChecklistView(m_context.state, m_connected));
    column->addWidget(new KeyringNote(m_context.state, m_connected)); // the first sync reads the key from it
    m_adminNote = new QWidget(m_connected);
    QHBoxLayout *admin = bareRow(m_adminNote, 6);
    admin->addWidget(secondaryText(QStringLiteral("Analytics needs an Admin key once. You can do it later in Settings."), m_adminNote), 1);
    auto *open = new QPushButton(QStringLiteral("Open Settings"), m_adminNote);
    // The callback is optional; when the context carries none, the click does nothing.
    connect(open, &QPushButton::clicked, this, [this] {
        if (m_context.openSettings)
            m_context.openSettings();
    });
    admin->addWidget(open);
    column->addWidget(m_adminNote);
    m_syncing = new QWidget(m_connected);
    QVBoxLayout *syncing = bareColumn(m_syncing, 10);
    m_status = plainLabel(QString(), m_syncing);
    m_status->setObjectName(QStringLiteral("syncStatus"));
    syncing->addWidget(progressRow(m_status, m_syncing));
    syncing->addWidget(secondaryText(
        QStringLiteral("It can take a while. You can close this window: it keeps going from the tray icon."), m_syncing));
    column->addWidget(m_syncing);
    // A first sync that failed says why here, not only in the tray.
    m_alert = new ErrorNote(m_connected);
    m_alert->setObjectName(QStringLiteral("syncAlert"));
    column->addWidget(m_alert);
    return m_connected;
}

// Builds the check form: the summary rows, the progress line, and the error with its two ways
// back. The rows start without values and setInput fills them.
QWidget *CheckStep::makeForm()
{
    m_form = new QWidget(this);
    QVBoxLayout *column = bareColumn(m_form, 10);
    column->addWidget(stepTitle(QStringLiteral("Check it with Apple"), m_form));
    column->addWidget(secondaryText(
        QStringLiteral("Velmora asks Apple what this key can read, saves it in your keyring, then starts the first sync."), m_form));
    m_issuer = new SummaryRow(QStringLiteral("Issuer ID"), m_form);
    m_keyId = new SummaryRow(QStringLiteral("Key ID"), m_form);
    m_vendor = new SummaryRow(QStringLiteral("Vendor number"), m_form);
    m_file = new SummaryRow(QStringLiteral("Key file"), m_form);
    for (SummaryRow *row : { m_issuer, m_keyId, m_vendor, m_file })
        column->addWidget(row);
    m_checking = progressRow(secondaryText(QStringLiteral("Asking Apple about this key…"), m_form), m_form);
    column->addWidget(m_checking);
    column->addWidget(new KeyringNote(m_context.state, m_form)); // the key is saved to the keyring
    m_checkError = new ErrorNote(m_form);
    m_checkError->setObjectName(QStringLiteral("checkError"));
    column->addWidget(m_checkError);
    m_checkErrorButtons = new QWidget(m_form);
    QHBoxLayout *row = bareRow(m_checkErrorButtons, 6);
    auto *ids = new QPushButton(QStringLiteral("Change the IDs"), m_checkErrorButtons);
    // Goes back by changing the model's step, not by touching other step widgets; the button
    // beside it does the same for the file step.
    connect(ids, &QPushButton::clicked, this, [this] { m_context.model.setStep(Step::EnterIds); });
    auto *file = new QPushButton(QStringLiteral("Choose another file"), m_checkErrorButtons);
    connect(file, &QPushButton::clicked, this, [this] { m_context.model.setStep(Step::ChooseFile); });
    row->addWidget(ids);
    row->addWidget(file);
    row->addStretch(1);
    column->addWidget(m_checkErrorButtons);
    column->addWidget(secondaryText(
        QStringLiteral("Your key stays in this computer's keyring and is only ever sent to Apple. Velmora never sees it."), m_form));
    return m_form;
}

void CheckStep::setInput(const Input &input)
{
    // m_input is empty before the first call, and an empty optional equals no Input, so the first
    // snapshot always gets through, even one made of defaults only.
    if (m_input == input)
        return;
    m_input = input;
    // Exactly one of the two views is visible, since both calls use the same flag.
    m_connected->setVisible(input.keyInPlace);
    m_form->setVisible(!input.keyInPlace);
    if (input.keyInPlace) {
        m_connectedTitle->setText(input.syncing ? QStringLiteral("Bringing in your numbers") : QStringLiteral("You're connected"));
        m_adminNote->setVisible(input.analyticsNeedsAdmin);
        // While a sync has no status text of its own, the line reads "Syncing".
        m_status->setText(input.status.value_or(QStringLiteral("Syncing")));
        m_syncing->setVisible(input.syncing);
        // Nothing but the progress shows while a sync runs.
        m_alert->setMessage(input.syncing ? std::nullopt : input.alertMessage);
        // The form is hidden and its fields in this snapshot are defaults, so writing them would
        // only blank the rows. They are filled again when a snapshot without a key in place
        // arrives.
        return;
    }
    m_issuer->setValue(input.issuerId);
    m_keyId->setValue(input.keyId);
    m_vendor->setValue(input.vendorNumber);
    m_file->setValue(input.fileName);
    m_checking->setVisible(input.checking);
    m_checkError->setMessage(input.checkError);
    // The ways back belong to the error: they appear with it and go when a snapshot without one
    // arrives.
    m_checkErrorButtons->setVisible(input.checkError.has_value());
}

} // namespace velmora
