/*
 * Collects an Admin key's ID and file and hands them to AppState for one attempt at switching on
 * analytics. chooseFile() fills m_privateKey and m_fileName, switchOn() starts the attempt, and
 * its result clears the form whether it worked or not. The members hold the form's state, apart
 * from the ID, which lives in its text field; after changing them, a method calls refresh() to
 * bring the buttons and the note into line.
 */
#include "setup/panes/AnalyticsSwitch.h"

#include "app/AppState.h"
#include "design/PlainText.h"
#include "design/TextLabel.h"
#include "setup/KeyFile.h"
#include "setup/SettingsBlocks.h"
#include "setup/panes/PaneKit.h"
#include "store/FutureHelpers.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

namespace {
const QString kChooseAdminKey = QStringLiteral("Choose the Admin key's .p8 file.");
}

AnalyticsSwitch::AnalyticsSwitch(AppState &state, KeyFilePicker *picker, QWidget *parent)
    : QWidget(parent)
    , m_state(&state)
    , m_picker(picker)
{
    setObjectName(QStringLiteral("analyticsSwitch"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(8);
    column->addWidget(paneText(QStringLiteral("Switch on analytics"), 13, QFont::Medium, RDColor::ink, this));
    column->addWidget(wrappingText(
        QStringLiteral("Downloads by source, campaign links, usage and how buyers found your app come from Apple's "
                       "analytics reports, and Apple only lets an Admin key switch those on, once per app. Make a key "
                       "with the Admin role and add it here. It's used for that one step and never saved or sent to "
                       "Velmora, so you can revoke it right after."),
        RDColor::secondary, this));
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    m_keyId = new QLineEdit(this);
    m_keyId->setObjectName(QStringLiteral("adminKeyId"));
    m_keyId->setAccessibleName(QStringLiteral("Admin key ID"));
    m_keyId->setPlaceholderText(QStringLiteral("Admin key ID"));
    m_keyId->setFixedWidth(200);
    row->addWidget(m_keyId);
    m_file = new QPushButton(this);
    m_file->setObjectName(QStringLiteral("chooseAdminKey"));
    connect(m_file, &QPushButton::clicked, this, &AnalyticsSwitch::chooseFile);
    row->addWidget(m_file);
    m_switch = new QPushButton(this);
    m_switch->setObjectName(QStringLiteral("switchOnAnalytics"));
    connect(m_switch, &QPushButton::clicked, this, &AnalyticsSwitch::switchOn);
    row->addWidget(m_switch);
    row->addStretch(1);
    column->addLayout(row);
    m_note = new ErrorNote(this);
    column->addWidget(m_note);
    // Gives the two buttons their first texts, so it must follow the creation of all the widgets.
    refresh();
}

QString AnalyticsSwitch::keyId() const
{
    return m_keyId->text();
}

// Only the switch button is disabled during an attempt; the ID field and the file button stay
// usable.
void AnalyticsSwitch::refresh()
{
    // A file name can hold an ampersand, which QPushButton would take as the mark of a shortcut
    // key.
    m_file->setText(plainButtonText(m_fileName.value_or(QStringLiteral("Choose the .p8"))));
    m_switch->setText(m_busy ? QStringLiteral("Switching on…") : QStringLiteral("Switch on"));
    m_switch->setEnabled(!m_busy);
    m_note->setMessage(m_error);
}

void AnalyticsSwitch::chooseFile()
{
    chooseKeyFile(m_picker, this, kChooseAdminKey, [this](const std::optional<KeyFile> &chosen) {
        // Nothing was chosen, so an earlier choice stays in place.
        if (!chosen)
            return;
        // The state checks the text when switching on; an unreadable file goes to it as an empty text.
        m_privateKey = chosen->text.value_or(QString());
        m_fileName = chosen->name;
        // Fills in the ID from the file name only when the field is empty, so an ID typed by hand
        // is not overwritten.
        if (m_keyId->text().isEmpty()) {
            if (const auto id = KeyFile::keyIdFromName(chosen->name))
                m_keyId->setText(*id);
        }
        refresh();
    });
}

// Only the presence of a key text is checked here. An empty text from an unreadable file counts as
// present, and the ID is passed on even when it is empty.
void AnalyticsSwitch::switchOn()
{
    m_error.reset();
    if (!m_privateKey) {
        m_error = kChooseAdminKey;
        refresh();
        return;
    }
    // One attempt at a time: a second call while busy starts nothing.
    if (!m_state || m_busy)
        return;
    // Set and shown before the call, so the button is already disabled while the attempt runs.
    m_busy = true;
    refresh();
    QPointer<AnalyticsSwitch> self(this);
    continueOn(m_state->switchOnAnalytics(m_keyId->text(), *m_privateKey), this,
               [self](const std::optional<QString> &message) {
                   // An empty message leaves no error to show. The rest of the form is cleared
                   // after a failure too, so another try needs the file chosen again.
                   self->m_error = message;
                   self->m_privateKey.reset();
                   self->m_fileName.reset();
                   self->m_keyId->clear();
                   self->m_busy = false;
                   self->refresh();
               });
}

} // namespace velmora
