/*
 * Shows the App Store Connect key, or the ways to add one, and checks it. KeySection gathers all
 * it displays into one Input value, and setInput passes that on to the cards, so handlers change a
 * member and call follow instead of touching widgets. KeySetupForm works the same way on a smaller
 * scale, with refresh. It collects the IDs and the key file, hands them to AppState::saveKey and
 * reports back through its callbacks. Both set a busy flag before an asynchronous check and clear
 * it in the answer, which arrives as an optional message: none means success.
 */
#include "setup/panes/KeyPane.h"

#include "app/AppState.h"
#include "design/Buttons.h"
#include "design/Fonts.h"
#include "design/KeyedColumn.h"
#include "design/LeadBlockLayout.h"
#include "design/PlainText.h"
#include "design/StepIcon.h"
#include "design/TextLabel.h"
#include "design/WebAddress.h"
#include "service/TextTrim.h"
#include "setup/KeyFile.h"
#include "setup/KeyringNote.h"
#include "setup/SettingsBlocks.h"
#include "setup/SettingsPaneModel.h"
#include "setup/SetupModel.h"
#include "setup/panes/AnalyticsSwitch.h"
#include "setup/panes/PaneKit.h"
#include "store/FutureHelpers.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

namespace {

// Serves twice: as the prompt of the file picker and as the error when the form is submitted
// without a key.
const QString kChooseKeyMessage = QStringLiteral("Choose the .p8 key file App Store Connect gave you.");
const QString kKeyStaysHere
    = QStringLiteral("Your key stays in this computer's keyring and is only ever sent to Apple. Velmora never sees it.");

TextLabel *captionText(const QString &text, QWidget *parent)
{
    return paneText(text, 11, QFont::Normal, RDColor::secondary, parent, true);
}

} // namespace

// The label is also the field's object name and accessible name, so rewording it changes what a
// lookup by name or a screen reader finds.
FieldWithHelp::FieldWithHelp(const QString &label, const QString &help,
                             const std::optional<std::pair<QString, QUrl>> &link, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(paneText(label, 13, QFont::Normal, RDColor::ink, this));
    m_field = new QLineEdit(this);
    m_field->setObjectName(label);
    m_field->setAccessibleName(label);
    column->addWidget(m_field);
    // Help and link stacked straight in the column: a wrapped caption inside a nested row loses its
    // height for width and gets squashed.
    column->addWidget(captionText(help, this));
    if (link) {
        auto *open = new RDLink(link->first, this);
        open->setFont(uiFont(11));
        // Copied for the lambda, because link is a reference to the caller's argument, which is
        // gone by the time of a click.
        const QUrl url = link->second;
        connect(open, &QAbstractButton::clicked, this, [url] { openWebAddress(url); });
        column->addWidget(open, 0, Qt::AlignLeft);
    }
}

// The form works alone or inside KeySection. It knows its surroundings only through the two
// callbacks, either of which may be empty.
KeySetupForm::KeySetupForm(AppState &state, KeyFilePicker *picker, std::function<void()> onDone,
                           std::function<void()> onCancel, QWidget *parent)
    : QWidget(parent)
    , m_state(&state)
    , m_picker(picker)
    , m_onDone(std::move(onDone))
    , m_onCancel(std::move(onCancel))
{
    setObjectName(QStringLiteral("keyForm"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // Straight in the column: a nested layout loses the wrapped paragraph's height for width.
    column->addWidget(paneText(QStringLiteral("1. Create an API key in App Store Connect"), 13, QFont::Medium, RDColor::ink, this));
    column->addWidget(wrappingText(
        QStringLiteral("Open Users and Access, then Integrations, then App Store Connect API, and add a Team Key with the "
                       "Sales role. Add Customer Support too if you want reviews from every country. Download the key "
                       "file (Apple only lets you do that once)."),
        RDColor::secondary, this));
    column->addWidget(captionText(QStringLiteral("The Sales role (plus Customer Support for reviews) is all this key needs."), this));
    column->addWidget(paneText(QStringLiteral("2. Add it here"), 13, QFont::Medium, RDColor::ink, this));
    m_issuer = new FieldWithHelp(QStringLiteral("Issuer ID"),
                                 QStringLiteral("Above the list of keys on the Integrations page. Click Copy next to it."),
                                 std::pair(QStringLiteral("Open Integrations"), SetupModel::apiKeysPageURL()), this);
    column->addWidget(m_issuer);
    m_keyId = new FieldWithHelp(QStringLiteral("Key ID"),
                                QStringLiteral("In your key's row on the same page. It also fills in when you choose the .p8 file."),
                                std::nullopt, this);
    column->addWidget(m_keyId);
    m_vendor = new FieldWithHelp(QStringLiteral("Vendor number"),
                                 QStringLiteral("Digits at the top left of Payments and Financial Reports. Needed for downloads and money."),
                                 std::pair(QStringLiteral("Open Payments and Financial Reports"), SetupModel::paymentsPageURL()),
                                 this);
    column->addWidget(m_vendor);
    m_file = new QPushButton(this);
    m_file->setObjectName(QStringLiteral("chooseKeyFile"));
    connect(m_file, &QPushButton::clicked, this, &KeySetupForm::chooseFile);
    column->addWidget(makeSettingsRow(QStringLiteral("Key file (.p8)"), m_file, this));
    column->addWidget(captionText(kKeyStaysHere, this));
    m_signInLine = captionText(QStringLiteral("Sign in to Velmora first, so we know which apps are yours."), this);
    column->addWidget(m_signInLine);
    m_note = new ErrorNote(this);
    column->addWidget(m_note);
    column->addWidget(new KeyringNote(state, this)); // the key is saved there
    auto *buttons = new QHBoxLayout;
    m_save = new PrimaryButton(QString(), this);
    m_save->setObjectName(QStringLiteral("checkAndSave"));
    connect(m_save, &QAbstractButton::clicked, this, &KeySetupForm::checkAndSave);
    buttons->addWidget(m_save);
    // Without a cancel callback there is no button, which is why refresh tests m_cancel before
    // using it.
    if (m_onCancel) {
        m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
        connect(m_cancel, &QPushButton::clicked, this, [this] { m_onCancel(); });
        buttons->addWidget(m_cancel);
    }
    buttons->addStretch(1);
    column->addLayout(buttons);
    // Signing in or out while the form is open has to switch the save button and the sign-in line,
    // and both are set in refresh.
    connect(&state, &AppState::signedInChanged, this, &KeySetupForm::refresh);
    refresh();
}

QString KeySetupForm::keyId() const
{
    return m_keyId->field()->text();
}

// Derives every changing part of the form from its members, so it can be called after any change.
// A state that is gone counts as signed out, which disables saving.
void KeySetupForm::refresh()
{
    const bool signedIn = m_state && m_state->signedIn();
    m_file->setText(plainButtonText(m_fileName.value_or(QStringLiteral("Choose the .p8 file"))));
    m_signInLine->setVisible(!signedIn);
    m_note->setMessage(m_error);
    m_save->setText(KeyTexts::checkTitle(m_busy, QStringLiteral("Check and save")));
    m_save->setEnabled(!m_busy && signedIn);
    if (m_cancel)
        m_cancel->setEnabled(!m_busy);
}

// Also the way to clear the message: an empty optional takes the note's text away. It repaints the
// whole form, so callers need no refresh of their own.
void KeySetupForm::setError(std::optional<QString> error)
{
    m_error = std::move(error);
    refresh();
}

void KeySetupForm::chooseFile()
{
    // The old message goes before the picker opens, so it is gone even when the user closes the
    // picker without a choice.
    setError(std::nullopt);
    chooseKeyFile(m_picker, this, kChooseKeyMessage, [this](const std::optional<KeyFile> &chosen) { useKeyFile(chosen); });
}

// Takes over a chosen file in a fixed order: nothing chosen, unusable file, then key and name,
// then the key ID. The first two return before any member is replaced, so a key accepted earlier
// survives a cancelled picker or a bad file.
void KeySetupForm::useKeyFile(const std::optional<KeyFile> &chosen)
{
    if (!chosen)
        return;
    if (const auto problem = chosen->problem()) {
        setError(problem);
        return;
    }
    m_privateKey = chosen->text;
    m_fileName = chosen->name;
    // Like the guide: a key ID that differs from the file's is flagged, but does not hold the user back.
    QLineEdit *keyId = m_keyId->field();
    // A key ID the user typed is never overwritten. A field of blanks alone counts as empty and is
    // filled from the file's name below, if the name holds an ID.
    if (!trimBlanks(keyId->text()).isEmpty()) {
        // The key is already stored at this point, so a mismatch is only a message and saving
        // stays possible. When the IDs agree, the optional is empty and the call just refreshes.
        setError(chosen->keyIdMismatch(keyId->text()));
        return;
    }
    if (const auto id = KeyFile::keyIdFromName(chosen->name))
        keyId->setText(*id);
    refresh();
}

// Sends the IDs and the key text to the state and waits for the answer without blocking. The
// fields go as typed; only the key file is required here.
void KeySetupForm::checkAndSave()
{
    setError(std::nullopt);
    if (!m_privateKey) {
        setError(kChooseKeyMessage);
        return;
    }
    if (!m_state || m_busy)
        return;
    // Set before the call goes out, so that a second press is turned away by the test above and
    // the buttons are already disabled.
    m_busy = true;
    refresh();
    QPointer<KeySetupForm> self(this);
    const auto answer = m_state->saveKey(m_issuer->field()->text(), m_keyId->field()->text(), m_vendor->field()->text(),
                                         *m_privateKey);
    continueOn(answer, this, [self](const std::optional<QString> &message) {
        self->m_busy = false;
        // A message means the key was not saved. The private key and the fields are kept, so the
        // user can correct one of them and press again.
        if (message) {
            self->setError(message);
            return;
        }
        // After a successful save the form lets go of its copy of the private key. Another save
        // would need the file to be chosen again.
        self->m_privateKey.reset();
        self->refresh();
        // Kept last on purpose: in KeySection this callback closes the form and retires the card
        // that holds it, so nothing of the form should be used afterwards.
        if (self->m_onDone)
            self->m_onDone();
    });
}

// The key card, the list of what it brings in and the invitation are made once and then shown or
// hidden. The form and the analytics switch are made on demand and put between them.
KeySection::KeySection(AppState &state, std::function<void(bool)> openSetup, KeyFilePicker *picker, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_openSetup(std::move(openSetup))
    , m_picker(picker)
{
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(14);
    m_column->addWidget(makeKeyCard());
    auto *brings = new SettingsCard(QStringLiteral("What it brings in"), nullptr, this);
    brings->setObjectName(QStringLiteral("bringsInCard"));
    brings->content()->addWidget(new ChecklistView(m_state, brings));
    m_brings = brings;
    m_column->addWidget(brings);
    m_column->addWidget(makeInvitation());
    // These signals cover what input() reads from the state. A new value there needs its signal in
    // this list, or the pane shows it late.
    for (auto signal : { &AppState::hasKeyChanged, &AppState::alertChanged, &AppState::keyIdSuffixChanged,
                         &AppState::vendorNumberChanged, &AppState::signedInChanged, &AppState::accessChanged,
                         &AppState::appNamesChanged })
        connect(&m_state, signal, this, &KeySection::follow);
    follow();
}

KeySection::Input KeySection::input() const
{
    Input input;
    input.hasKey = m_state.hasKey();
    // An existing key wins over the wish to see the form, so the form closes when a key arrives,
    // even if nobody reset m_showForm.
    input.showForm = m_showForm && !input.hasKey;
    input.status = KeyTexts::keyStatus(input.hasKey, m_state.alert());
    input.keyTitle = KeyTexts::keyTitle(m_state.keyIdSuffix());
    input.vendorNumber = m_state.vendorNumber().value_or(QStringLiteral("Not added"));
    input.error = m_error;
    input.busy = m_busy;
    input.signedIn = m_state.signedIn();
    input.showsAnalytics = input.hasKey && KeyTexts::showsAnalyticsSwitch(m_state.access(), m_state.appNames());
    return input;
}

// Applies a new Input to the widgets, and does nothing when it equals the last one. Anything the
// pane should react to must therefore be part of Input and of its comparison.
void KeySection::setInput(const Input &input)
{
    if (m_input == input)
        return;
    m_input = input;
    m_keyCard->setVisible(input.hasKey);
    m_brings->setVisible(input.hasKey);
    // Exactly one of key card, form and invitation is meant to be seen. With a key, only the card
    // shows; without one, showForm true gives the form and showForm false the invitation. input()
    // makes sure that showForm is false when there is a key.
    m_invitation->setVisible(!input.hasKey && !input.showForm);
    m_keyStatus->setStatus(input.status.text, input.status.color);
    // Both dots get the status, though their cards are never visible together, so whichever card
    // comes up is already right.
    m_invitationStatus->setStatus(input.status.text, input.status.color);
    m_keyTitle->setText(input.keyTitle);
    m_vendor->setText(input.vendorNumber);
    m_note->setMessage(input.error);
    m_recheck->setText(KeyTexts::checkTitle(input.busy, QStringLiteral("Check again")));
    m_recheck->setEnabled(!input.busy && input.signedIn);
    showForm(input.showForm);
    showAnalytics(input.showsAnalytics);
}

QWidget *KeySection::makeInvitation()
{
    m_invitationStatus = new StatusDot;
    auto *card = new SettingsCard(QStringLiteral("App Store Connect"), m_invitationStatus, this);
    card->setObjectName(QStringLiteral("keyInvitation"));
    card->content()->addWidget(wrappingText(QStringLiteral("The setup guide walks you through making a key in App Store "
                                                           "Connect and checks it with Apple. About five minutes."),
                                            RDColor::secondary, card));
    auto *guide = new PrimaryButton(QStringLiteral("Open the setup guide"), card);
    connect(guide, &QAbstractButton::clicked, this, [this] {
        if (m_openSetup)
            m_openSetup(false);
    });
    auto *manual = new RDLink(QStringLiteral("I have the IDs and .p8 file"), card);
    manual->setObjectName(QStringLiteral("showKeyForm"));
    // The link only records the wish; the form itself is made in showForm once the new Input has
    // been applied.
    connect(manual, &QAbstractButton::clicked, this, [this] {
        m_showForm = true;
        follow();
    });
    // In a narrow pane the link goes under the button.
    SplitRow *row = SplitRow::ofControls({ guide }, { manual }, 8, card);
    row->rowLayout()->setContentsMargins(0, 4, 0, 0);
    card->content()->addWidget(row);
    card->content()->addWidget(new KeyringNote(m_state, card)); // a removed key is still being forgotten
    m_invitation = card;
    return card;
}

// Makes or removes the form's card; whether m_form is set tells which state it is in. Every
// opening builds a fresh form, so nothing typed, and no key chosen, carries over from the last
// one.
void KeySection::showForm(bool shown)
{
    if (shown == bool(m_form))
        return;
    if (!shown) {
        retireWidget(m_form);
        // Cleared at once, so the next call sees the form as gone whatever retireWidget still does
        // with the card.
        m_form.clear();
        return;
    }
    auto *card = new SettingsCard(QStringLiteral("App Store Connect"), nullptr, this);
    const auto hide = [this] {
        m_showForm = false;
        follow();
    };
    // Finishing and cancelling do the same here. A saved key brings up the key card through the
    // state's own signals.
    card->content()->addWidget(new KeySetupForm(m_state, m_picker, hide, hide, card));
    m_form = card;
    // Goes in just before the hidden invitation and so appears in its place. The index is looked
    // up each time because the analytics card may have moved it.
    m_column->insertWidget(m_column->indexOf(m_invitation), card);
}

void KeySection::showAnalytics(bool shown)
{
    // The switch keeps what was typed into it while it stays; it goes with the last reason to show it.
    if (shown == bool(m_analytics))
        return;
    if (!shown) {
        retireWidget(m_analytics);
        m_analytics.clear();
        return;
    }
    auto *analytics = new SettingsCard(QString(), nullptr, this);
    analytics->setObjectName(QStringLiteral("analyticsCard"));
    analytics->content()->addWidget(new AnalyticsSwitch(m_state, m_picker, analytics));
    m_analytics = analytics;
    // Directly under the "What it brings in" card. With that card at 1 and the invitation at 2,
    // the switch goes in at 2 and the invitation moves to 3.
    m_column->insertWidget(m_column->indexOf(m_brings) + 1, analytics);
}

QWidget *KeySection::makeKeyCard()
{
    m_keyStatus = new StatusDot;
    m_keyStatus->setObjectName(QStringLiteral("keyStatus"));
    auto *card = new SettingsCard(QStringLiteral("Key"), m_keyStatus, this);
    card->setObjectName(QStringLiteral("keyCard"));

    auto *keyRow = new QHBoxLayout;
    keyRow->setContentsMargins(0, 4, 0, 4);
    keyRow->setSpacing(12);
    keyRow->addWidget(new StepIcon(accentIconStyle(QStringLiteral("key"), 30), card));
    // Replace goes under the texts in a narrow pane rather than cut them, and the note wraps where even
    // the whole row is too narrow for it. Beside, the texts' margin and the row's spacing keep the gap of
    // 12 and the flexible space of at least 8 before the button.
    auto *texts = new QWidget(card);
    auto *textColumn = new QVBoxLayout(texts);
    textColumn->setContentsMargins(0, 0, 12, 0);
    textColumn->setSpacing(2);
    m_keyTitle = paneText(QString(), 13, QFont::Medium, RDColor::ink, texts);
    m_keyTitle->setObjectName(QStringLiteral("keyTitle"));
    textColumn->addWidget(m_keyTitle);
    auto *kept = paneText(QStringLiteral("Kept in this computer's keyring, only sent to Apple"), 12, QFont::Normal,
                          RDColor::muted, texts, true);
    kept->setObjectName(QStringLiteral("keyKept"));
    kept->setToolTip(kKeyStaysHere);
    textColumn->addWidget(kept);
    auto *replace = new QPushButton(QStringLiteral("Replace"), card);
    replace->setObjectName(QStringLiteral("replaceKey"));
    // Passes true, where the invitation's button passes false, so the receiver can tell replacing
    // a key from adding the first one.
    connect(replace, &QPushButton::clicked, this, [this] {
        if (m_openSetup)
            m_openSetup(true);
    });
    keyRow->addWidget(new SplitRow(texts, replace, 8, card), 1);
    card->content()->addLayout(keyRow);
    card->content()->addWidget(horizontalRule(card));
    m_vendor = paneText(QString(), 13, QFont::Normal, RDColor::secondary, card);
    m_vendor->setObjectName(QStringLiteral("vendorValue"));
    card->content()->addWidget(makeSettingsRow(QStringLiteral("Vendor number"), m_vendor, card));
    m_note = new ErrorNote(card);
    card->content()->addWidget(m_note);
    card->content()->addWidget(new KeyringNote(m_state, card)); // checks and removals read and change it
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 4, 0, 0);
    m_recheck = new QPushButton(card);
    m_recheck->setObjectName(QStringLiteral("recheckKey"));
    connect(m_recheck, &QPushButton::clicked, this, &KeySection::recheck);
    buttons->addWidget(m_recheck);
    buttons->addStretch(1);
    auto *remove = destructiveButton(QStringLiteral("Remove key"), card);
    remove->setObjectName(QStringLiteral("removeKey"));
    connect(remove, &QPushButton::clicked, this, [this] {
        // Both are reset before the key goes, so that its removal leads to the invitation and not
        // to a form opened earlier, and no message about the old key remains.
        m_showForm = false;
        m_error.reset();
        const QPointer<KeySection> self(this);
        // A keyring that keeps the key brings the card back: it says why, under it.
        m_state.removeKey([self](const std::optional<QString> &notRemoved) {
            // The answer may come after the pane was closed, hence the guarded pointer. An empty
            // optional means the key was removed and there is nothing to add.
            if (!self || !notRemoved)
                return;
            self->m_error = notRemoved;
            self->follow();
        });
    });
    buttons->addWidget(remove);
    card->content()->addLayout(buttons);
    m_keyCard = card;
    return card;
}

// Checks the stored key again. An earlier message stays visible during the check and is replaced
// only by the answer.
void KeySection::recheck()
{
    if (m_busy)
        return;
    // follow has to run after this line: it is what disables the button and changes its title
    // while the check is going.
    m_busy = true;
    follow();
    QPointer<KeySection> self(this);
    continueOn(m_state.recheckKey(), this, [self](const std::optional<QString> &message) {
        // Assigned in either case, so a check that passes, with no message, also takes away the
        // error of the one before.
        self->m_error = message;
        self->m_busy = false;
        self->follow();
    });
}

} // namespace velmora
