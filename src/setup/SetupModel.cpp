/*
 * Keeps the setup guide's answers and turns them into what the window shows. The setters store
 * what was typed, validateIds and continueFromFile decide whether the guide may move on,
 * loadKeyFile reads the key, and check hands everything to the account's saveKey. Fields change
 * through one helper that signals only real changes, so a view can redraw on each signal.
 * GuideFrame::of then derives titles, blur, buttons and rail from the model plus a few inputs, and
 * keeps no state of its own.
 */
#include "setup/SetupModel.h"

#include "app/AppState.h"
#include "service/TextTrim.h"
#include "setup/KeyFile.h"
#include "store/FutureHelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>

#include <algorithm>

namespace velmora {

namespace {

const QString kAppStoreConnectWeb = QStringLiteral("https://appstoreconnect.apple.com");

QString trimmedFully(const QString &text)
{
    return text.trimmed();
}

// An empty list gives an empty string, because value(0) falls back to a default. Three names read
// "Issuer ID, Key ID, and Vendor number".
QString joinForUser(const QStringList &names)
{
    if (names.size() <= 1)
        return names.value(0);
    if (names.size() == 2)
        return names[0] + QStringLiteral(" and ") + names[1];
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(", and ") + names.last();
}

} // namespace

SetupModel::Account SetupModel::accountOf(AppState &state)
{
    // The closures can outlive the application state, so they hold a guarded pointer. Once the
    // state is gone both questions answer false, and saving answers at once with a message instead
    // of a future that never finishes.
    QPointer<AppState> guarded(&state);
    return Account {
        [guarded] { return guarded && guarded->signedIn(); },
        [guarded] { return guarded && guarded->hasKey(); },
        [guarded](const QString &issuer, const QString &keyId, const QString &vendor, const QString &key) {
            if (!guarded)
                return QtFuture::makeReadyFuture(std::optional<QString>(QStringLiteral("Couldn't save the key.")));
            return guarded->saveKey(issuer, keyId, vendor, key);
        },
    };
}

SetupModel::SetupModel(AppState &state, bool replacing, QObject *parent)
    : SetupModel(accountOf(state), replacing, parent)
{
}

SetupModel::SetupModel(Account account, bool replacing, QObject *parent)
    : QObject(parent)
    , m_account(std::move(account))
{
    // Replacing counts only when there is a key to replace; otherwise the guide runs as a first
    // setup. The start follows from what is already there: signed out starts at SignIn, signed in
    // without a key or replacing one starts at CreateKey, and a stored key goes straight to Check.
    m_replacing = replacing && m_account.hasKey();
    if (!m_account.signedIn())
        m_step = Step::SignIn;
    else if (!m_account.hasKey() || m_replacing)
        m_step = Step::CreateKey;
    else
        m_step = Step::Check;
}

SetupModel::~SetupModel() = default;

// Sets a field and emits its signal, but only when the value differs, so a view that writes the
// same text back from its slot causes no loop. The field is written before the signal goes out, so
// slots read the new value.
template<class T>
void SetupModel::assign(T &field, T value, void (SetupModel::*changed)())
{
    if (field == value)
        return;
    field = std::move(value);
    emit(this->*changed)();
}

std::optional<SetupModel::Step> SetupModel::stepFromRaw(int raw)
{
    // Casting an arbitrary int to Step would give a value no switch handles. With five steps, 0 to
    // 4 pass, while -1 and 5 give nothing.
    if (raw < 0 || raw >= kStepCount)
        return std::nullopt;
    return Step(raw);
}

QString SetupModel::stepTitle(Step step)
{
    switch (step) {
    case Step::SignIn:
        return QStringLiteral("Sign in");
    case Step::CreateKey:
        return QStringLiteral("Make a key");
    case Step::EnterIds:
        return QStringLiteral("Add its IDs");
    case Step::ChooseFile:
        return QStringLiteral("Choose the .p8");
    case Step::Check:
        return QStringLiteral("Check and sync");
    }
    return {};
}

QString SetupModel::fieldName(Field field)
{
    switch (field) {
    case Field::IssuerId:
        return QStringLiteral("Issuer ID");
    case Field::KeyId:
        return QStringLiteral("Key ID");
    case Field::VendorNumber:
        return QStringLiteral("Vendor number");
    }
    return {};
}

QUrl SetupModel::apiKeysPageURL()
{
    static const QUrl url(kAppStoreConnectWeb + QStringLiteral("/access/integrations/api"));
    return url;
}

QUrl SetupModel::paymentsPageURL()
{
    static const QUrl url(kAppStoreConnectWeb + QStringLiteral("/itc/payments_and_financial_reports"));
    return url;
}

QString SetupModel::homeFolder()
{
    // A variable that is set but empty counts as not set.
    const QString overridden = qEnvironmentVariable("VELMORA_HOME");
    return overridden.isEmpty() ? QDir::homePath() : overridden;
}

QString SetupModel::defaultKeyFolder()
{
    return QDir(homeFolder()).filePath(QStringLiteral(".appstoreconnect/private_keys"));
}

void SetupModel::setStep(Step step)
{
    assign(m_step, step, &SetupModel::stepChanged);
}

void SetupModel::setIssuerId(const QString &text)
{
    assign(m_issuerId, text, &SetupModel::inputsChanged);
}

void SetupModel::setKeyId(const QString &text)
{
    assign(m_keyId, text, &SetupModel::inputsChanged);
}

void SetupModel::setVendorNumber(const QString &text)
{
    assign(m_vendorNumber, text, &SetupModel::inputsChanged);
}

void SetupModel::setSkipVendor(bool skip)
{
    assign(m_skipVendor, skip, &SetupModel::inputsChanged);
}

std::optional<QString> SetupModel::idsErrorSummary() const
{
    // Names follow the order of this list, not the order in which errors arose. Errors on the
    // issuer and the vendor give "Check Issuer ID and Vendor number above."
    QStringList names;
    for (Field field : { Field::IssuerId, Field::KeyId, Field::VendorNumber }) {
        if (m_fieldErrors.contains(field))
            names.append(fieldName(field));
    }
    if (names.isEmpty())
        return std::nullopt;
    return QStringLiteral("Check ") + joinForUser(names) + QStringLiteral(" above.");
}

// Checks trimmed copies and leaves the fields as typed. The whole error map is replaced, so
// messages from an earlier attempt disappear, and the guide moves to ChooseFile only when the new
// map is empty.
void SetupModel::validateIds()
{
    QMap<Field, QString> errors;
    const QString issuer = trimmedFully(m_issuerId);
    QString keyId = trimmedFully(m_keyId);
    const QString vendor = trimmedFully(m_vendorNumber);
    // The key ID may still come from the file's name on the next step.
    if (keyId.isEmpty())
        keyId = keyIdPlaceholder();
    // An empty key ID was swapped for the placeholder above, so it raises no complaint here; the
    // placeholder stays local and never reaches m_keyId.
    const auto checked = KeyInputValidation::check(issuer, keyId, vendor);
    if (!checked && checked.error().field)
        errors.insert(*checked.error().field, checked.error().message);
    // The check reports one error at a time, so a missing vendor number is added here and both
    // messages can show together. A vendor message from the check itself is kept.
    if (vendor.isEmpty() && !m_skipVendor && !errors.contains(Field::VendorNumber)) {
        errors.insert(Field::VendorNumber,
                      QStringLiteral("Enter your vendor number. Downloads and money need it. If you can't open "
                                     "Payments and Financial Reports, tick the box below."));
    }
    assign(m_fieldErrors, errors, &SetupModel::fieldErrorsChanged);
    if (m_fieldErrors.isEmpty())
        setStep(Step::ChooseFile);
}

void SetupModel::clearFieldError(Field field)
{
    if (m_fieldErrors.remove(field) > 0)
        emit fieldErrorsChanged();
}

void SetupModel::continueFromFile()
{
    if (m_privateKey) {
        // Trimmed before the test, so a key ID made only of blanks counts as missing. The trimmed
        // ID is also the one that check() later sends.
        setKeyId(trimBlanks(m_keyId));
        if (m_keyId.isEmpty()) {
            assign(m_fileError, std::optional<QString>(QStringLiteral("The file's name doesn't show the key ID. Go back and enter it.")),
                   &SetupModel::fileErrorChanged);
        } else {
            setStep(Step::Check);
        }
        return;
    }
    // A message already there, such as why the last file could not be used, says more than this
    // general one and is kept.
    if (!m_fileError)
        assign(m_fileError, std::optional<QString>(QStringLiteral("Choose the .p8 file to continue.")), &SetupModel::fileErrorChanged);
}

QStringList SetupModel::foundKeyFiles() const
{
    const QDir folder(defaultKeyFolder());
    if (!folder.exists())
        return {};
    QStringList keyFiles;
    // Lists bare names, hidden ones included, in no set order; the folder is joined back on below.
    const QStringList entries = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                 QDir::Unsorted);
    for (const QString &entry : entries) {
        // The suffix is compared in lower case, so "AuthKey_X.P8" is found too.
        if (QFileInfo(entry).suffix().toLower() == QLatin1String("p8"))
            keyFiles.append(folder.filePath(entry));
    }
    // Both sides are upper-cased, so typing "ab12" finds "AuthKey_AB12.p8". If no name contains
    // the typed ID, the full list is returned, so a mistyped ID doesn't hide the files.
    const QString typed = trimmedFully(m_keyId).toUpper();
    if (typed.isEmpty())
        return keyFiles;
    QStringList naming;
    for (const QString &path : keyFiles) {
        if (QFileInfo(path).fileName().toUpper().contains(typed))
            naming.append(path);
    }
    return naming.isEmpty() ? keyFiles : naming;
}

// The problem is assigned first, which also clears an older message when the file is good. A file
// with a problem returns before the key or file name is touched.
void SetupModel::loadKeyFile(const QString &path)
{
    const KeyFile file = KeyFile::read(path);
    const std::optional<QString> problem = file.problem();
    assign(m_fileError, problem, &SetupModel::fileErrorChanged);
    if (problem)
        return;
    // Text and name share one signal but are set one after the other, so a slot that runs on the
    // first emit still sees the previous file name.
    assign(m_privateKey, file.text, &SetupModel::privateKeyChanged);
    assign(m_fileName, std::optional<QString>(file.name), &SetupModel::privateKeyChanged);
    // An ID the user typed is never overwritten, only compared with the file. When none was typed,
    // the one in the file's name fills the field, if it has one.
    if (!trimBlanks(m_keyId).isEmpty())
        assign(m_fileError, file.keyIdMismatch(m_keyId), &SetupModel::fileErrorChanged);
    else if (const auto fileKeyId = KeyFile::keyIdFromName(file.name))
        setKeyId(*fileKeyId);
}

QString SetupModel::keyFileStartFolder()
{
    if (QFileInfo(defaultKeyFolder()).isDir())
        return defaultKeyFolder();
    // A home folder set for the guide has its downloads in it; the user's own are where the desktop keeps them.
    const QString downloads = qEnvironmentVariableIsEmpty("VELMORA_HOME")
                                ? QStandardPaths::writableLocation(QStandardPaths::DownloadLocation)
                                : QDir(homeFolder()).filePath(QStringLiteral("Downloads"));
    // A dialog asked to open a folder that is not there opens its parent with the folder's name typed in.
    if (!downloads.isEmpty() && QFileInfo(downloads).isDir())
        return downloads;
    return homeFolder();
}

void SetupModel::chooseKeyFile(KeyFilePicker &picker)
{
    // The model passes itself as the context, so an answer that arrives after its destruction
    // never runs the lambda, which uses this. The dialog may still be open when the call returns.
    picker.pickFile(QStringLiteral("Choose the AuthKey_….p8 file App Store Connect gave you. Can't see the folder? Press "
                                   "Ctrl+H to show hidden folders, or type its path."),
                    QStringLiteral("Use this key"), keyFileStartFolder(), this, [this](const std::optional<QString> &chosen) {
                        if (chosen)
                            loadKeyFile(*chosen);
                    });
}

void SetupModel::check()
{
    if (m_checking)
        return;
    if (!m_privateKey) {
        assign(m_checkError, std::optional<QString>(QStringLiteral("Choose the .p8 file first.")), &SetupModel::checkErrorChanged);
        return;
    }
    // The old message goes before the new attempt starts, so a stale failure isn't shown beside a
    // running check.
    assign(m_checkError, std::optional<QString>(), &SetupModel::checkErrorChanged);
    assign(m_checking, true, &SetupModel::checkingChanged);
    // Ticking the box wins over a number still in the field: an empty vendor number is sent.
    const QString vendor = m_skipVendor ? QString() : m_vendorNumber;
    continueOn(m_account.saveKey(m_issuerId, m_keyId, vendor, *m_privateKey), this,
               [this](std::optional<QString> message) {
                   // Cleared before the outcome is looked at, so both success and failure allow
                   // another attempt. After a failure the key text stays, and the user can retry
                   // without choosing the file again.
                   assign(m_checking, false, &SetupModel::checkingChanged);
                   if (message) {
                       assign(m_checkError, message, &SetupModel::checkErrorChanged);
                       return;
                   }
                   // Once saved, the key text is no longer kept here, so another check() would ask
                   // for the file first. Clearing m_replacing lets keyInPlace() turn true.
                   assign(m_privateKey, std::optional<QString>(), &SetupModel::privateKeyChanged);
                   assign(m_replacing, false, &SetupModel::replacingChanged);
               });
}

// SignIn and Check look at the account itself, the middle steps mostly at position. On ChooseFile
// (3) without a key in place, CreateKey (1) and EnterIds (2) are done, but ChooseFile is not.
bool SetupModel::isDone(Step step) const
{
    switch (step) {
    case Step::SignIn:
        return signedIn();
    case Step::Check:
        return keyInPlace();
    case Step::CreateKey:
    case Step::EnterIds:
    case Step::ChooseFile:
        return keyInPlace() || int(step) < int(m_step);
    }
    return false;
}

GuideFrame GuideFrame::of(const SetupModel &model, const Inputs &inputs)
{
    using Step = SetupModel::Step;
    GuideFrame frame;
    const Step step = model.step();
    frame.hasDashboard = inputs.signedIn && inputs.hasOverview;
    // All of these must hold together: a stored key that isn't being replaced, no sync running,
    // one sync completed, and an overview to show while signed in.
    frame.finished = model.hasKey() && !model.replacing() && !inputs.syncing && inputs.hasLastSync && frame.hasDashboard;

    double blur = 0;
    switch (step) {
    case Step::SignIn:
        blur = 12;
        break;
    case Step::CreateKey:
        blur = 10;
        break;
    case Step::EnterIds:
        blur = 8;
        break;
    case Step::ChooseFile:
        blur = 6;
        break;
    case Step::Check:
        blur = model.keyInPlace() ? 3 : 4.5;
        break;
    }
    // Without a dashboard the blur never drops below 9 before finishing: ChooseFile's 6 becomes 9,
    // while SignIn keeps 12.
    if (!frame.hasDashboard)
        blur = std::max(9.0, blur);
    frame.previewBlur = frame.finished ? 0 : blur;

    // Back appears from the third step on and goes away once the key is in place on Check.
    frame.showsBack = int(step) >= int(Step::EnterIds) && !(step == Step::Check && model.keyInPlace());
    frame.backEnabled = !model.checking();

    switch (step) {
    case Step::SignIn:
        frame.primaryTitle = inputs.signedIn ? QStringLiteral("Continue") : QString();
        break;
    case Step::CreateKey:
        frame.primaryTitle = QStringLiteral("I have the key file");
        break;
    case Step::EnterIds:
    case Step::ChooseFile:
        frame.primaryTitle = QStringLiteral("Continue");
        break;
    case Step::Check:
        if (model.keyInPlace()) {
            frame.primaryTitle = QStringLiteral("Open Velmora");
        } else {
            frame.primaryTitle = model.checking() ? QStringLiteral("Checking with Apple…") : QStringLiteral("Check with Apple");
            frame.primaryEnabled = !model.checking();
        }
        break;
    }

    if (model.replacing()) {
        frame.headerTitle = QStringLiteral("Use a different key");
        frame.headerSubtitle = QStringLiteral("Your current key keeps syncing until the new one checks out.");
    } else {
        frame.headerTitle = QStringLiteral("Set up Velmora");
        frame.headerSubtitle = QStringLiteral("About five minutes. Your downloads and ranks are waiting behind this card.");
    }

    for (int raw = 0; raw < SetupModel::kStepCount; ++raw) {
        RailItem item;
        item.step = Step(raw);
        item.current = item.step == step;
        // The current step is never marked completed, even when isDone says so. A running check
        // disables the whole rail, so the step can't be changed from there meanwhile.
        item.completed = model.isDone(item.step) && !item.current;
        item.enabled = (item.current || item.completed) && !model.checking();
        // Signed-in users have nothing to do on the first step, so its rail entry stays visible
        // but can't be pressed.
        if (item.step == Step::SignIn && inputs.signedIn)
            item.enabled = false;
        // Raw values start at 0 and spoken steps at 1: raw 1 reads "Step 2, Make a key", plus ",
        // done" when completed.
        item.accessibleName = QStringLiteral("Step %1, %2").arg(raw + 1).arg(SetupModel::stepTitle(item.step));
        if (item.completed)
            item.accessibleName += QStringLiteral(", done");
        frame.rail.append(item);
    }
    return frame;
}

} // namespace velmora
