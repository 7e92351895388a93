#pragma once

#include "setup/KeyFile.h"
#include "setup/SettingsPaneModel.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class QAbstractButton;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace velmora {

class AppState;
class ErrorNote;
class KeyFilePicker;
class StatusDot;
class TextLabel;

// A labelled text field with a line of help and an optional link below it.
class FieldWithHelp final : public QWidget
{
    Q_OBJECT
public:
    FieldWithHelp(const QString &label, const QString &help, const std::optional<std::pair<QString, QUrl>> &link,
                  QWidget *parent = nullptr);
    QLineEdit *field() const { return m_field; }

private:
    QLineEdit *m_field = nullptr;
};

// Entering a key by hand: the three IDs and the key file, checked and saved by the application state.
// The key text is dropped as soon as a save succeeds.
class KeySetupForm final : public QWidget
{
    Q_OBJECT
public:
    KeySetupForm(AppState &state, KeyFilePicker *picker, std::function<void()> onDone,
                 std::function<void()> onCancel = {}, QWidget *parent = nullptr);

    QString keyId() const;
    const std::optional<QString> &fileName() const { return m_fileName; }
    bool hasKeyText() const { return m_privateKey.has_value(); }
    const std::optional<QString> &error() const { return m_error; }

    void chooseFile();
    void checkAndSave();

private:
    void useKeyFile(const std::optional<KeyFile> &chosen);
    void refresh();
    void setError(std::optional<QString> error);

    QPointer<AppState> m_state;
    KeyFilePicker *m_picker;
    std::function<void()> m_onDone;
    std::function<void()> m_onCancel;
    std::optional<QString> m_privateKey;
    std::optional<QString> m_fileName;
    bool m_busy = false;
    std::optional<QString> m_error;

    FieldWithHelp *m_issuer = nullptr;
    FieldWithHelp *m_keyId = nullptr;
    FieldWithHelp *m_vendor = nullptr;
    QPushButton *m_file = nullptr;
    TextLabel *m_signInLine = nullptr;
    ErrorNote *m_note = nullptr;
    QAbstractButton *m_save = nullptr;
    QPushButton *m_cancel = nullptr;
};

// The App Store Connect pane: the stored key with its checks and what it brings in, or the way to add
// one (the setup guide, or the form for those who have the IDs and file at hand). The cards are made
// once and follow the state in place; the form and the analytics switch are made when they appear, so
// each starts empty, and go when they leave.
class KeySection final : public QWidget
{
    Q_OBJECT
public:
    struct Input
    {
        bool hasKey = false;
        bool showForm = false;
        StatusDotSpec status;
        QString keyTitle;
        QString vendorNumber;
        std::optional<QString> error;
        bool busy = false;
        bool signedIn = false;
        bool showsAnalytics = false;
        friend bool operator==(const Input &, const Input &) = default;
    };

    KeySection(AppState &state, std::function<void(bool replacing)> openSetup, KeyFilePicker *picker,
               QWidget *parent = nullptr);

    void recheck();

private:
    Input input() const;
    void follow() { setInput(input()); }
    void setInput(const Input &input);
    QWidget *makeKeyCard();
    QWidget *makeInvitation();
    void showForm(bool shown);
    void showAnalytics(bool shown);

    AppState &m_state;
    std::function<void(bool)> m_openSetup;
    KeyFilePicker *m_picker;
    bool m_showForm = false;
    bool m_busy = false;
    std::optional<QString> m_error;
    std::optional<Input> m_input;

    QVBoxLayout *m_column = nullptr;
    QWidget *m_keyCard = nullptr;
    StatusDot *m_keyStatus = nullptr;
    TextLabel *m_keyTitle = nullptr;
    TextLabel *m_vendor = nullptr;
    ErrorNote *m_note = nullptr;
    QPushButton *m_recheck = nullptr;
    QWidget *m_brings = nullptr;
    QWidget *m_invitation = nullptr;
    StatusDot *m_invitationStatus = nullptr;
    QPointer<QWidget> m_form;
    QPointer<QWidget> m_analytics;
};

} // namespace velmora
