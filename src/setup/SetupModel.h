#pragma once

#include "appstoreconnect/KeyInputValidation.h"

#include <QFuture>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace velmora {

class AppState;

// Picks one file for the guide or the key pane: a file dialog in the application, a stand-in in tests.
class KeyFilePicker
{
public:
    using Picked = std::function<void(const std::optional<QString> &path)>;
    virtual ~KeyFilePicker() = default;
    // Answers the chosen file's path, or nothing when the user cancelled, through `picked`, which runs
    // only while `context` lives. The question may still be open when this returns: nothing waits for it.
    virtual void pickFile(const QString &message, const QString &confirmLabel, const QString &startFolder, QObject *context,
                          Picked picked) = 0;
};

// The state and logic of the setup guide: the step shown, the key as typed or read from its file, the
// message of each step and whether a check with Apple runs. Lives on the main thread.
class SetupModel final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SetupModel)
public:
    enum class Step { SignIn = 0, CreateKey = 1, EnterIds = 2, ChooseFile = 3, Check = 4 };
    static constexpr int kStepCount = 5;
    using Field = ValidationError::Field;

    // What the model needs of the application state; tests answer it themselves.
    struct Account
    {
        std::function<bool()> signedIn;
        std::function<bool()> hasKey;
        std::function<QFuture<std::optional<QString>>(const QString &issuerId, const QString &keyId,
                                                       const QString &vendorNumber, const QString &keyText)>
            saveKey;
    };

    SetupModel(AppState &state, bool replacing, QObject *parent = nullptr);
    SetupModel(Account account, bool replacing, QObject *parent = nullptr);
    ~SetupModel() override;

    static Account accountOf(AppState &state);
    static std::optional<Step> stepFromRaw(int raw);
    static QString stepTitle(Step step);
    static QString fieldName(Field field);
    static QUrl apiKeysPageURL();
    static QUrl paymentsPageURL();
    // "~/.appstoreconnect/private_keys" under the home folder (VELMORA_HOME when set).
    static QString defaultKeyFolder();
    static QString homeFolder();
    // Where a key file dialog opens: the key folder when there is one, else the downloads when they are
    // there, else the home folder.
    static QString keyFileStartFolder();
    static QString keyIdPlaceholder() { return QStringLiteral("AAAAAAAAAA"); }

    Step step() const { return m_step; }
    void setStep(Step step);
    const QString &issuerId() const { return m_issuerId; }
    void setIssuerId(const QString &text);
    const QString &keyId() const { return m_keyId; }
    void setKeyId(const QString &text);
    const QString &vendorNumber() const { return m_vendorNumber; }
    void setVendorNumber(const QString &text);
    bool skipVendor() const { return m_skipVendor; }
    void setSkipVendor(bool skip);
    const std::optional<QString> &privateKey() const { return m_privateKey; }
    const std::optional<QString> &fileName() const { return m_fileName; }
    const QMap<Field, QString> &fieldErrors() const { return m_fieldErrors; }
    const std::optional<QString> &fileError() const { return m_fileError; }
    const std::optional<QString> &checkError() const { return m_checkError; }
    bool checking() const { return m_checking; }
    bool replacing() const { return m_replacing; }

    bool signedIn() const { return m_account.signedIn(); }
    bool hasKey() const { return m_account.hasKey(); }
    // A key is stored and this guide is not replacing it.
    bool keyInPlace() const { return hasKey() && !m_replacing; }

    std::optional<QString> idsErrorSummary() const;
    void validateIds();
    // Editing a field drops its message.
    void clearFieldError(Field field);
    void continueFromFile();
    // Paths of the key files in the key folder, those naming the typed key ID when any does.
    QStringList foundKeyFiles() const;
    void loadKeyFile(const QString &path);
    // Asks the picker for a file and reads it; cancelling changes nothing.
    void chooseKeyFile(KeyFilePicker &picker);
    // Hands the key to the application state; a second call while one runs does nothing.
    void check();
    bool isDone(Step step) const;

signals:
    void stepChanged();
    void inputsChanged();
    void privateKeyChanged();
    void fieldErrorsChanged();
    void fileErrorChanged();
    void checkErrorChanged();
    void checkingChanged();
    void replacingChanged();

private:
    template<class T>
    void assign(T &field, T value, void (SetupModel::*changed)());

    Account m_account;
    Step m_step = Step::SignIn;
    QString m_issuerId;
    QString m_keyId;
    QString m_vendorNumber;
    bool m_skipVendor = false;
    std::optional<QString> m_privateKey;
    std::optional<QString> m_fileName;
    QMap<Field, QString> m_fieldErrors;
    std::optional<QString> m_fileError;
    std::optional<QString> m_checkError;
    bool m_checking = false;
    bool m_replacing = false;
};

// The guide's frame, derived from the model and what the application holds.
struct GuideFrame
{
    bool hasDashboard = false;
    bool finished = false;
    double previewBlur = 0;
    bool showsBack = false;
    bool backEnabled = false;
    // The primary control's title; empty when the step has none.
    QString primaryTitle;
    bool primaryEnabled = true;
    QString headerTitle;
    QString headerSubtitle;

    struct RailItem
    {
        SetupModel::Step step;
        bool current = false;
        bool completed = false;
        bool enabled = false;
        QString accessibleName;
    };
    QList<RailItem> rail;

    struct Inputs
    {
        bool signedIn = false;
        bool hasOverview = false;
        bool syncing = false;
        bool hasLastSync = false;
    };
    static GuideFrame of(const SetupModel &model, const Inputs &inputs);
};

} // namespace velmora
