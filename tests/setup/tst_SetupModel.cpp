/*
 * Drives the setup guide's state and its derived display values without building a widget. A test
 * hands the closures of a FakeAccount to a SetupModel, calls the model's setters and actions, and
 * reads back its step, messages and key text. A key check stays open until the test calls
 * answer(), so the state during a check can be examined as well as the state after it. GuideFrame
 * and SetupPreview are then tested as plain functions of the model or of sample data. Tests that
 * look for key files point VELMORA_HOME at a temporary folder first and unset it when done.
 */
#include "KeyFileTesting.h"

#include "setup/SetupModel.h"
#include "setup/SetupPreview.h"
#include "support/TestMain.h"

#include <QPromise>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace velmora;
using namespace velmora::test;
using Step = SetupModel::Step;
using Field = SetupModel::Field;

namespace {

// A well-formed issuer ID in the shape of a UUID. Tests pad it with blanks to show that the model
// accepts the padding yet keeps the text as typed; "nope" stands for a malformed one.
const QString kIssuerId = QStringLiteral("69a6de70-03db-47e3-e053-5b8c7c11a4d1");

// The application state as the model sees it: flags the test sets and a key check it answers by hand.
struct FakeAccount
{
    // Signed in without a key is the starting point, so a test that sets no flag begins at
    // Step::CreateKey.
    bool signedIn = true;
    bool hasKey = false;
    struct Call
    {
        // The order must match the arguments of the check closure, because the entry is built by
        // position. All four are strings, so a swapped pair would still compile.
        QString issuerId, keyId, vendorNumber, keyText;
    };
    // One entry per check that reached the account. Its size shows whether a refused or repeated
    // press was stopped inside the model.
    QList<Call> calls;
    // Holds the promise of the latest check between the call and answer(), and is null otherwise.
    // There is room for one, so a second check before the answer would replace the first promise.
    std::shared_ptr<QPromise<std::optional<QString>>> pending;

    // The closures capture this, so the fake must outlive the model's use of them; tests declare
    // it before the model. They read the flags when called, not when built, so a test can change
    // hasKey halfway through a check.
    SetupModel::Account account()
    {
        return {
            [this] { return signedIn; },
            [this] { return hasKey; },
            [this](const QString &i, const QString &k, const QString &v, const QString &t) {
                calls.append({ i, k, v, t });
                pending = std::make_shared<QPromise<std::optional<QString>>>();
                // The future is already running when the model receives it and does not finish
                // until answer() is called. That gap is what lets tests look at checking() and the
                // disabled buttons.
                pending->start();
                return pending->future();
            },
        };
    }

    // Ends the running check: no value means the key was accepted, a text is the refusal to show.
    // A check must have been started before, since pending is dereferenced without a test.
    void answer(std::optional<QString> message)
    {
        // The result has to go in before finish(), because a finished future takes no more
        // results.
        pending->addResult(message);
        pending->finish();
        pending.reset();
        // The end of a future can reach its receiver through posted events, so the loop runs
        // before the caller looks at the model. The second pass picks up work that the first one
        // queued.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
};

} // namespace

// Qt Test runs the private slots as tests and pairs each name with its "_data" slot, calling the
// test once per row. Models and fakes are locals, so no row inherits state from an earlier one.
class TestSetupModel : public QObject
{
    Q_OBJECT

private slots:
    // The rows fix the order of the questions: being signed out wins over the rest, then a stored
    // key decides between CreateKey and Check. Replacing holds only if it was asked for and a key
    // is stored. With all three flags true the guide starts at CreateKey, since a new key has to
    // be made.
    void initialStep_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("hasKey");
        QTest::addColumn<bool>("replacingAsked");
        QTest::addColumn<Step>("step");
        QTest::addColumn<bool>("replacing");
        QTest::newRow("signed out") << false << false << false << Step::SignIn << false;
        // Signing in comes first, but the wish to replace the key must survive it.
        QTest::newRow("signed out, key stored, replacing") << false << true << true << Step::SignIn << true;
        QTest::newRow("signed in, no key") << true << false << false << Step::CreateKey << false;
        QTest::newRow("replacing without a key is a first setup") << true << false << true << Step::CreateKey << false;
        QTest::newRow("key stored") << true << true << false << Step::Check << false;
        QTest::newRow("key stored, replacing") << true << true << true << Step::CreateKey << true;
    }
    void initialStep()
    {
        QFETCH(bool, signedIn);
        QFETCH(bool, hasKey);
        QFETCH(bool, replacingAsked);
        FakeAccount fake;
        fake.signedIn = signedIn;
        fake.hasKey = hasKey;
        SetupModel model(fake.account(), replacingAsked);
        // QTEST compares with the current row's column of that name, which is why "step" and
        // "replacing" are not fetched above.
        QTEST(model.step(), "step");
        QTEST(model.replacing(), "replacing");
    }

    // Raw values run from 0 to 4. Anything outside gives an empty result instead of a Step, so a
    // caller has to test it before use.
    void stepsFromRawValues()
    {
        QCOMPARE(SetupModel::stepFromRaw(0), Step::SignIn);
        QCOMPARE(SetupModel::stepFromRaw(4), Step::Check);
        QVERIFY(!SetupModel::stepFromRaw(5));
        QVERIFY(!SetupModel::stepFromRaw(-1));
        QCOMPARE(SetupModel::stepTitle(Step::ChooseFile), QStringLiteral("Choose the .p8"));
    }

    void settersNotifyOnlyOnChange()
    {
        FakeAccount fake;
        SetupModel model(fake.account(), false);
        QSignalSpy steps(&model, &SetupModel::stepChanged);
        // The fake is signed in without a key, so the model is already on CreateKey and this call
        // changes nothing. The move to EnterIds is the one change the spy may count.
        model.setStep(Step::CreateKey);
        QCOMPARE(steps.count(), 0);
        model.setStep(Step::EnterIds);
        QCOMPARE(steps.count(), 1);
    }

    // An empty "fields" list means the IDs pass and the model moves on to ChooseFile; otherwise it
    // stays on EnterIds. The list is compared with the keys of fieldErrors() as a whole, so its
    // order matters as much as its content.
    void validateIds_data()
    {
        QTest::addColumn<QString>("issuer");
        QTest::addColumn<QString>("keyId");
        QTest::addColumn<QString>("vendor");
        QTest::addColumn<bool>("skipVendor");
        QTest::addColumn<QList<Field>>("fields");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<Step>("step");
        // Blanks in front and a line break behind, as pasted text may have. The check has to look
        // past them.
        const QString issuer = QStringLiteral("  ") + kIssuerId + QStringLiteral("\n");
        QTest::newRow("all good") << issuer << QStringLiteral(" abcd123456 ") << QStringLiteral("85012345") << false
                                  << QList<Field> {} << QString() << Step::ChooseFile;
        // An empty key ID is no error at this step, because the name of the key file can still
        // supply it.
        QTest::newRow("key ID left for the file") << issuer << QString() << QStringLiteral("85012345") << false
                                                  << QList<Field> {} << QString() << Step::ChooseFile;
        QTest::newRow("no vendor, skipped") << issuer << QStringLiteral("ABCD123456") << QString() << true
                                            << QList<Field> {} << QString() << Step::ChooseFile;
        QTest::newRow("no vendor, not skipped") << issuer << QStringLiteral("ABCD123456") << QString() << false
                                                << QList<Field> { Field::VendorNumber }
                                                << QStringLiteral("Check Vendor number above.") << Step::EnterIds;
        // The format check and the vendor check are separate: a malformed issuer ID does not hide
        // the missing vendor number, and the summary joins both names with "and".
        QTest::newRow("bad issuer and no vendor") << QStringLiteral("nope") << QStringLiteral("ABCD123456") << QString() << false
                                                  << QList<Field> { Field::IssuerId, Field::VendorNumber }
                                                  << QStringLiteral("Check Issuer ID and Vendor number above.") << Step::EnterIds;
        // Both IDs are malformed here, but the format check stops at the issuer ID. The vendor
        // number is present, so a single field is reported.
        QTest::newRow("only the first bad ID is named") << QStringLiteral("nope") << QStringLiteral("x!") << QStringLiteral("85012345")
                                                        << false << QList<Field> { Field::IssuerId }
                                                        << QStringLiteral("Check Issuer ID above.") << Step::EnterIds;
        QTest::newRow("bad key ID and no vendor") << issuer << QStringLiteral("x!") << QString() << false
                                                  << QList<Field> { Field::KeyId, Field::VendorNumber }
                                                  << QStringLiteral("Check Key ID and Vendor number above.") << Step::EnterIds;
    }
    void validateIds()
    {
        QFETCH(QString, issuer);
        QFETCH(QString, keyId);
        QFETCH(QString, vendor);
        QFETCH(bool, skipVendor);
        QFETCH(QList<Field>, fields);
        QFETCH(QString, summary);
        FakeAccount fake;
        SetupModel model(fake.account(), false);
        model.setStep(Step::EnterIds);
        model.setIssuerId(issuer);
        model.setKeyId(keyId);
        model.setVendorNumber(vendor);
        model.setSkipVendor(skipVendor);
        // Validation is also what advances the guide: without errors it sets the next step itself,
        // so the test never calls setStep() for ChooseFile.
        model.validateIds();
        QCOMPARE(model.fieldErrors().keys(), fields);
        QCOMPARE(model.idsErrorSummary().value_or(QString()), summary);
        QTEST(model.step(), "step");
        // The fields keep what was typed.
        QCOMPARE(model.issuerId(), issuer);
        QCOMPARE(model.keyId(), keyId);
        // For a vendor number left empty the message must open by asking for it. Only the start is
        // compared, so the advice after it can be reworded freely.
        if (fields.contains(Field::VendorNumber) && vendor.isEmpty())
            QVERIFY(model.fieldErrors()[Field::VendorNumber].startsWith(QStringLiteral("Enter your vendor number.")));
    }

    void summaryOfThreeNames()
    {
        FakeAccount fake;
        SetupModel model(fake.account(), false);
        model.setIssuerId(QStringLiteral("nope"));
        model.validateIds();
        // The format check stops at the first field, so three names never come from it; a fresh error in
        // the key ID cannot join it. The summary still joins what is there.
        QCOMPARE(model.idsErrorSummary(), QStringLiteral("Check Issuer ID and Vendor number above."));
        // The second round must drop the errors of the first. The key ID is still empty, which
        // passes, so nothing is left to summarise.
        model.setIssuerId(kIssuerId);
        model.setVendorNumber(QStringLiteral("85012345"));
        model.validateIds();
        QVERIFY(!model.idsErrorSummary());
    }

    // What the model does with a file; which files are refused, and how, is the key file's own test.
    void loadKeyFile_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("typedKeyId");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QString>("keyIdAfter");
        QTest::addColumn<QString>("error");
        // The rows that should load share these bytes, so they differ only in the file's name and
        // the typed key ID.
        const QByteArray key = keyOfSize(0);

        QTest::newRow("key ID from the name") << QStringLiteral("AuthKey_ABCD123456.p8") << key << QString() << true
                                              << QStringLiteral("ABCD123456") << QString();
        // A mismatch is a warning, not a refusal: the file is loaded although there is a message,
        // and the typed ID wins over the one in the name. The message shows the typed ID in upper
        // case while the field keeps its own spelling.
        QTest::newRow("another key typed") << QStringLiteral("AuthKey_ABCD123456.p8") << key << QStringLiteral("zzzz999999 ") << true
                                           << QStringLiteral("zzzz999999 ")
                                           << QStringLiteral("This file is for key ABCD123456, but you entered ZZZZ999999 . Choose the "
                                                             "file for that key, or go back and change the key ID.");
        // A name that does not carry a key ID is no error while loading. The empty ID is caught
        // later, by continueFromFile().
        QTest::newRow("name shows no key ID") << QStringLiteral("key.p8") << key << QString() << true << QString() << QString();
        // The empty "keyIdAfter" is not read for this row; a refused file is checked against the
        // typed ID instead.
        QTest::newRow("no key, typed ID kept") << QStringLiteral("notes.txt") << QByteArray("just some notes\n")
                                               << QStringLiteral("ZZZZ999999") << false << QString()
                                               << QStringLiteral("That isn't the .p8 file. Download the key from App Store "
                                                                 "Connect and choose that file.");
    }
    void loadKeyFile()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, typedKeyId);
        QFETCH(bool, loaded);
        QTemporaryDir dir;
        const QString path = writeFile(dir, fileName, bytes);
        FakeAccount fake;
        SetupModel model(fake.account(), false);
        model.setKeyId(typedKeyId);
        model.loadKeyFile(path);
        QTEST(model.fileError().value_or(QString()), "error");
        QCOMPARE(model.privateKey().has_value(), loaded);
        if (loaded) {
            // The key text must give back the file's bytes unchanged, line breaks included.
            QCOMPARE(model.privateKey()->toUtf8(), bytes);
            QCOMPARE(model.fileName(), fileName);
            QTEST(model.keyId(), "keyIdAfter");
        } else {
            QCOMPARE(model.keyId(), typedKeyId);
        }
    }

    // A bad second choice costs the user nothing: the message names the file that failed, while
    // the key text and file name of the first one stay in use.
    void failedReadKeepsTheEarlierFile()
    {
        QTemporaryDir dir;
        const QString good = writeFile(dir, QStringLiteral("AuthKey_ABCD123456.p8"), keyOfSize(0));
        FakeAccount fake;
        SetupModel model(fake.account(), false);
        model.loadKeyFile(good);
        // Taken by value before the failing load, so the later comparison is with what the model
        // held then.
        const auto text = model.privateKey();
        model.loadKeyFile(dir.filePath(QStringLiteral("missing.p8")));
        QCOMPARE(model.fileError(), QStringLiteral("Couldn't read missing.p8. Choose the .p8 file App Store Connect gave you."));
        QCOMPARE(model.privateKey(), text);
        QCOMPARE(model.fileName(), QStringLiteral("AuthKey_ABCD123456.p8"));
    }

    // Walks through the reasons to stay on the step in turn: no file, a file that failed to load,
    // and no key ID. A mismatch between the typed ID and the file's name comes last and lets the
    // user pass.
    void continueFromFile()
    {
        QTemporaryDir dir;
        FakeAccount fake;
        SetupModel model(fake.account(), false);
        model.setStep(Step::ChooseFile);
        model.continueFromFile();
        QCOMPARE(model.fileError(), QStringLiteral("Choose the .p8 file to continue."));

        // After a failed load, continuing must keep the specific message rather than replace it
        // with the general request to choose a file.
        model.loadKeyFile(dir.filePath(QStringLiteral("gone.p8")));
        model.continueFromFile();
        QVERIFY(model.fileError()->startsWith(QStringLiteral("Couldn't read gone.p8")));
        QCOMPARE(model.step(), Step::ChooseFile);

        model.loadKeyFile(writeFile(dir, QStringLiteral("mine.p8"), keyOfSize(0)));
        // A key ID of nothing but white space counts as missing. The file is loaded by now, so the
        // ID is the one thing in the way.
        model.setKeyId(QStringLiteral(" \t"));
        model.continueFromFile();
        QCOMPARE(model.fileError(), QStringLiteral("The file's name doesn't show the key ID. Go back and enter it."));
        QCOMPARE(model.step(), Step::ChooseFile);

        // A mismatch message does not hold the user back.
        model.setKeyId(QStringLiteral("ZZZZ999999"));
        // The ID is typed before the load, because loading is what compares it with the name:
        // ZZZZ999999 against ABCD123456 gives the message checked next.
        model.loadKeyFile(writeFile(dir, QStringLiteral("AuthKey_ABCD123456.p8"), keyOfSize(0)));
        QVERIFY(model.fileError());
        model.continueFromFile();
        QCOMPARE(model.step(), Step::Check);
    }

    void foundKeyFiles_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        // The five names probe the filter: the suffix matches in either case and hidden files
        // count, while "readme.txt" and a bare "p8" without a dot do not.
        const QStringList files { QStringLiteral("AuthKey_ABCD123456.p8"), QStringLiteral("AuthKey_ZZZZ999999.P8"),
                                  QStringLiteral(".hidden.p8"), QStringLiteral("readme.txt"), QStringLiteral("p8") };
        QTest::newRow("nothing typed") << files << QString()
                                       << QStringList { QStringLiteral("AuthKey_ABCD123456.p8"), QStringLiteral("AuthKey_ZZZZ999999.P8"),
                                                        QStringLiteral(".hidden.p8") };
        // A typed ID narrows the list to the file named for it, regardless of case and surrounding
        // blanks.
        QTest::newRow("typed in lower case") << files << QStringLiteral(" zzzz999999 ")
                                             << QStringList { QStringLiteral("AuthKey_ZZZZ999999.P8") };
        // When no name matches the typed ID, all key files are offered rather than none.
        QTest::newRow("typed, matching none") << files << QStringLiteral("QQQQ111111")
                                              << QStringList { QStringLiteral("AuthKey_ABCD123456.p8"),
                                                               QStringLiteral("AuthKey_ZZZZ999999.P8"), QStringLiteral(".hidden.p8") };
        // With no names the test does not create the key folder at all, so this row covers a
        // missing folder, not an empty one.
        QTest::newRow("no folder") << QStringList {} << QString() << QStringList {};
    }
    void foundKeyFiles()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        QTemporaryDir home;
        qputenv("VELMORA_HOME", home.path().toUtf8());
        if (!files.isEmpty()) {
            QVERIFY(QDir(home.path()).mkpath(QStringLiteral(".appstoreconnect/private_keys")));
            for (const QString &name : files)
                writeFile(home, QStringLiteral(".appstoreconnect/private_keys/") + name, "x");
        }
        FakeAccount fake;
        SetupModel model(fake.account(), false);
        model.setKeyId(typed);
        QStringList names;
        for (const QString &path : model.foundKeyFiles()) {
            // The model returns full paths. They must lie in the default key folder, which follows
            // VELMORA_HOME.
            QCOMPARE(QFileInfo(path).absolutePath(), QDir(SetupModel::defaultKeyFolder()).absolutePath());
            names.append(QFileInfo(path).fileName());
        }
        // Both lists are sorted, so the test does not depend on the order in which the folder is
        // read.
        names.sort();
        found.sort();
        QCOMPARE(names, found);
        qunsetenv("VELMORA_HOME");
    }

    // Follows the key text through a whole check: refused without a file, handed over once, kept
    // after a refusal and dropped after success.
    void checkHandsOverTheKeyOnce()
    {
        QTemporaryDir dir;
        FakeAccount fake;
        SetupModel model(fake.account(), false);
        // Without a file the model sets the message itself and must not reach the account.
        model.check();
        QCOMPARE(model.checkError(), QStringLiteral("Choose the .p8 file first."));
        QVERIFY(fake.calls.isEmpty());

        model.setIssuerId(QStringLiteral(" ") + kIssuerId);
        model.setVendorNumber(QStringLiteral("85012345"));
        // Skipping wins over a number that is still in the field: 85012345 is set above, yet the
        // account receives an empty vendor number.
        model.setSkipVendor(true);
        // No key ID was typed, so the ABCD123456 in the recorded call can only come from this
        // file's name.
        model.loadKeyFile(writeFile(dir, QStringLiteral("AuthKey_ABCD123456.p8"), keyOfSize(0)));
        model.setStep(Step::Check);
        model.check();
        QVERIFY(model.checking());
        QVERIFY(!model.checkError());
        model.check(); // a second press while the first runs
        QCOMPARE(fake.calls.size(), 1);
        QCOMPARE(fake.calls[0].issuerId, QStringLiteral(" ") + kIssuerId);
        QCOMPARE(fake.calls[0].keyId, QStringLiteral("ABCD123456"));
        QCOMPARE(fake.calls[0].vendorNumber, QString()); // skipped
        QCOMPARE(fake.calls[0].keyText, *model.privateKey());

        fake.answer(QStringLiteral("Apple didn't accept this key."));
        QVERIFY(!model.checking());
        QCOMPARE(model.checkError(), QStringLiteral("Apple didn't accept this key."));
        QVERIFY(model.privateKey()); // kept for another try

        // Trying again clears the old refusal as soon as the check starts, before there is a new
        // answer.
        model.check();
        QVERIFY(!model.checkError());
        // Set before the answer, so a model that asks for hasKey while handling the end of the
        // check already sees a stored key.
        fake.hasKey = true;
        fake.answer(std::nullopt);
        // Once the account has the key, the model must not hold on to its text.
        QVERIFY(!model.privateKey());
        QVERIFY(!model.replacing());
        QCOMPARE(model.step(), Step::Check);
        QCOMPARE(fake.calls.size(), 2);
    }

    // Deletes the model while a check is open. The promise belongs to the fake and outlives it, so
    // the answer arrives with no model to receive it. There is nothing to compare; the test passes
    // if delivery does no harm.
    void checkEndingAfterTheModelIsGone()
    {
        QTemporaryDir dir;
        FakeAccount fake;
        auto model = std::make_unique<SetupModel>(fake.account(), false);
        model->loadKeyFile(writeFile(dir, QStringLiteral("AuthKey_ABCD123456.p8"), keyOfSize(0)));
        model->check();
        model.reset();
        fake.answer(std::nullopt); // must not touch the deleted model
    }

    void chooseKeyFile()
    {
        QTemporaryDir home;
        qputenv("VELMORA_HOME", home.path().toUtf8());
        // The folder has to exist, or the picker would be started somewhere else; see
        // keyFileStartFolder().
        QVERIFY(QDir(home.path()).mkpath(QStringLiteral(".appstoreconnect/private_keys")));
        FakeAccount fake;
        SetupModel model(fake.account(), false);
        FakeKeyFilePicker picker;
        // The picker has no answer yet, which acts as a cancelled dialog: neither a key nor a
        // message may result.
        model.chooseKeyFile(picker);
        QCOMPARE(picker.startFolder, SetupModel::defaultKeyFolder());
        QVERIFY(!model.privateKey());
        QVERIFY(!model.fileError());
        picker.answer = writeFile(home, QStringLiteral("AuthKey_ABCD123456.p8"), keyOfSize(0));
        model.chooseKeyFile(picker);
        QVERIFY(model.privateKey());
        QCOMPARE(model.keyId(), QStringLiteral("ABCD123456"));
        qunsetenv("VELMORA_HOME");
    }

    // The key file dialog never opens on a folder that is not there: a dialog asked to would open its
    // parent with the missing folder's name typed in as the file's.
    void keyFileStartFolder_data()
    {
        // The candidates are tried in order: the key folder, then the downloads, then the home
        // folder itself, which an empty "start" stands for. A plain file with the right name must
        // not pass as a folder.
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QString>("start");
        QTest::newRow("the key folder") << QStringList { QStringLiteral(".appstoreconnect/private_keys"), QStringLiteral("Downloads") }
                                        << QStringLiteral(".appstoreconnect/private_keys");
        QTest::newRow("the downloads") << QStringList { QStringLiteral("Downloads") } << QStringLiteral("Downloads");
        QTest::newRow("no downloads") << QStringList {} << QString();
        QTest::newRow("a file named like the downloads") << QStringList { QStringLiteral("~Downloads") } << QString();
        QTest::newRow("a file named like the key folder") << QStringList { QStringLiteral("~.appstoreconnect/private_keys") } << QString();
    }
    void keyFileStartFolder()
    {
        QFETCH(QStringList, folders);
        QFETCH(QString, start);
        QTemporaryDir home;
        qputenv("VELMORA_HOME", home.path().toUtf8());
        // The guard clears the variable even when a QVERIFY below returns from the test early.
        const auto restore = qScopeGuard([] { qunsetenv("VELMORA_HOME"); });
        // "~name" is a plain file where a folder would be.
        for (const QString &folder : folders) {
            if (folder.startsWith(QLatin1Char('~'))) {
                const QString path = folder.mid(1);
                // Makes the parent only, so that the last part can be a file. For
                // ".appstoreconnect/private_keys" that is ".appstoreconnect"; for "Downloads" the
                // parent is the home folder, which is already there.
                QVERIFY(QDir(home.path()).mkpath(QFileInfo(path).path()));
                writeFile(home, path, "x");
            } else {
                QVERIFY(QDir(home.path()).mkpath(folder));
            }
        }
        // With an empty "start", filePath() gives the temporary home folder. Taking absolutePath()
        // on both sides evens out differences in how the path is written.
        QCOMPARE(QDir(SetupModel::keyFileStartFolder()).absolutePath(), QDir(home.filePath(start)).absolutePath());
    }

    // In a first setup a stored key makes all five steps done. While replacing, the stored key
    // does not count and the steps before the current one are done: on ChooseFile, the fourth,
    // that gives three.
    void isDone_data()
    {
        QTest::addColumn<bool>("hasKey");
        QTest::addColumn<bool>("replacing");
        QTest::addColumn<Step>("current");
        QTest::addColumn<QList<bool>>("done");
        QTest::newRow("first setup on the IDs") << false << false << Step::EnterIds << QList<bool> { true, true, false, false, false };
        QTest::newRow("key stored") << true << false << Step::Check << QList<bool> { true, true, true, true, true };
        QTest::newRow("replacing on the file") << true << true << Step::ChooseFile << QList<bool> { true, true, true, false, false };
    }
    void isDone()
    {
        QFETCH(bool, hasKey);
        QFETCH(bool, replacing);
        QFETCH(Step, current);
        QFETCH(QList<bool>, done);
        FakeAccount fake;
        // Set before the model is built, because replacing takes effect only if a key is stored at
        // that moment.
        fake.hasKey = hasKey;
        SetupModel model(fake.account(), replacing);
        model.setStep(current);
        QList<bool> actual;
        for (int raw = 0; raw < SetupModel::kStepCount; ++raw)
            actual.append(model.isDone(Step(raw)));
        QCOMPARE(actual, done);
    }

    // The blur eases as setup advances and depends on whether there is an overview to show: the
    // file step has 9.0 without one and 6.0 with it. "finished" needs a stored key, a completed
    // sync and an overview, and is not reached while replacing.
    void guideFrame_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("hasKey");
        QTest::addColumn<bool>("replacing");
        QTest::addColumn<Step>("step");
        QTest::addColumn<bool>("overview");
        QTest::addColumn<bool>("syncing");
        QTest::addColumn<bool>("synced");
        QTest::addColumn<double>("blur");
        QTest::addColumn<bool>("finished");
        QTest::addColumn<bool>("back");
        QTest::addColumn<QString>("primary");
        QTest::addColumn<QString>("rail"); // per step: c current, d completed, - neither; upper case when enabled

        QTest::newRow("new user") << false << false << false << Step::SignIn << false << false << false << 12.0 << false << false
                                  << QString() << QStringLiteral("C----");
        // Once signed in, the sign-in step can no longer be picked in the rail, even while it is
        // the current one. Hence the small "c" here and the small "d" in the rows below.
        QTest::newRow("signed in on sign-in step") << true << false << false << Step::SignIn << false << false << false << 12.0
                                                   << false << false << QStringLiteral("Continue") << QStringLiteral("c----");
        QTest::newRow("make a key, sample") << true << false << false << Step::CreateKey << false << false << false << 10.0 << false
                                            << false << QStringLiteral("I have the key file") << QStringLiteral("dC---");
        QTest::newRow("IDs, sample") << true << false << false << Step::EnterIds << false << false << false << 9.0 << false << true
                                     << QStringLiteral("Continue") << QStringLiteral("dDC--");
        QTest::newRow("IDs, dashboard") << true << false << false << Step::EnterIds << true << false << false << 8.0 << false << true
                                        << QStringLiteral("Continue") << QStringLiteral("dDC--");
        // Read "dDDC-" from the left: sign-in is done but locked, the next two are done and can be
        // revisited, the file step is current, and the check is not reachable yet.
        QTest::newRow("file, sample") << true << false << false << Step::ChooseFile << false << false << false << 9.0 << false << true
                                      << QStringLiteral("Continue") << QStringLiteral("dDDC-");
        QTest::newRow("file, dashboard") << true << false << false << Step::ChooseFile << true << false << false << 6.0 << false
                                         << true << QStringLiteral("Continue") << QStringLiteral("dDDC-");
        QTest::newRow("check, first setup") << true << false << false << Step::Check << true << false << false << 4.5 << false
                                            << true << QStringLiteral("Check with Apple") << QStringLiteral("dDDDC");
        // With a key stored there is nothing to go back to, so Back goes and the button opens the
        // application, even though the first sync is still running.
        QTest::newRow("key stored, first sync running") << true << true << false << Step::Check << true << true << false << 3.0
                                                        << false << false << QStringLiteral("Open Velmora")
                                                        << QStringLiteral("dDDDC");
        QTest::newRow("key stored, synced") << true << true << false << Step::Check << true << false << true << 0.0 << true << false
                                            << QStringLiteral("Open Velmora") << QStringLiteral("dDDDC");
        // A finished sync alone is not enough: without an overview the preview stays blurred and
        // the guide does not count as finished.
        QTest::newRow("synced but no overview") << true << true << false << Step::Check << false << false << true << 9.0 << false
                                                << false << QStringLiteral("Open Velmora") << QStringLiteral("dDDDC");
        // The same account state as the synced row above, but replacing: the blur, Back and the
        // check button return, because the new key has yet to be checked.
        QTest::newRow("replacing, check") << true << true << true << Step::Check << true << false << true << 4.5 << false << true
                                          << QStringLiteral("Check with Apple") << QStringLiteral("dDDDC");
        QTest::newRow("replacing, IDs") << true << true << true << Step::EnterIds << true << false << true << 8.0 << false << true
                                        << QStringLiteral("Continue") << QStringLiteral("dDC--");
    }
    void guideFrame()
    {
        QFETCH(bool, signedIn);
        QFETCH(bool, hasKey);
        QFETCH(bool, replacing);
        QFETCH(Step, step);
        QFETCH(bool, overview);
        QFETCH(bool, syncing);
        QFETCH(bool, synced);
        FakeAccount fake;
        fake.signedIn = signedIn;
        fake.hasKey = hasKey;
        SetupModel model(fake.account(), replacing);
        model.setStep(step);
        // The second argument is filled by position: signed in, overview, syncing, synced. All are
        // bools, so a changed order would compile and go unnoticed.
        const GuideFrame frame = GuideFrame::of(model, { signedIn, overview, syncing, synced });
        QTEST(frame.previewBlur, "blur");
        QTEST(frame.finished, "finished");
        QTEST(frame.showsBack, "back");
        QTEST(frame.primaryTitle, "primary");
        QString rail;
        for (const auto &item : frame.rail) {
            // Current is tested before completed, so a step that is both shows as "c".
            QChar mark = item.current ? QLatin1Char('c') : item.completed ? QLatin1Char('d') : QLatin1Char('-');
            rail.append(item.enabled ? mark.toUpper() : mark);
        }
        QTEST(rail, "rail");
        // Rows that ask for replacing also store a key, so the model keeps the flag and the title
        // can be derived from the column.
        QCOMPARE(frame.headerTitle, replacing ? QStringLiteral("Use a different key") : QStringLiteral("Set up Velmora"));
    }

    // The frame is taken while the check is still open. Everything that could leave the step or
    // start a second check must be disabled then: primary, Back and the whole rail.
    void guideFrameWhileChecking()
    {
        QTemporaryDir dir;
        FakeAccount fake;
        SetupModel model(fake.account(), false);
        model.loadKeyFile(writeFile(dir, QStringLiteral("AuthKey_ABCD123456.p8"), keyOfSize(0)));
        model.setStep(Step::Check);
        model.check();
        const GuideFrame frame = GuideFrame::of(model, { true, false, false, false });
        QCOMPARE(frame.primaryTitle, QStringLiteral("Checking with Apple…"));
        QVERIFY(!frame.primaryEnabled);
        QVERIFY(!frame.backEnabled);
        for (const auto &item : frame.rail)
            QVERIFY(!item.enabled);
        // The rail counts from 0 and the spoken name from 1, so index 2 is step 3.
        QCOMPARE(frame.rail[2].accessibleName, QStringLiteral("Step 3, Add its IDs, done"));
        fake.answer(QStringLiteral("no"));
    }

    void previewShowsThreeAppsAndFiveSearches()
    {
        GlanceApp app;
        // Seven terms, "term 0" to "term 6", are more than the preview shows. The loop below
        // copies this app four times under the IDs 1 to 4.
        for (int i = 0; i < 7; ++i)
            app.keywords.append({ QStringLiteral("term %1").arg(i), i + 1, 0 });
        Glance glance;
        for (int i = 0; i < 4; ++i) {
            app.appStoreId = i + 1;
            glance.apps.append(app);
        }
        const auto apps = SetupPreview::shownApps(glance);
        QCOMPARE(apps.size(), 3);
        // The first three are kept in their order, so the last one shown has ID 3. In the same way
        // the fifth search is "term 4".
        QCOMPARE(apps.last().appStoreId, 3);
        QCOMPARE(SetupPreview::shownKeywords(app).size(), 5);
        QCOMPARE(SetupPreview::shownKeywords(app).last().term, QStringLiteral("term 4"));
        // Shorter lists come back as they are: two apps stay two and an app without keywords gives
        // none.
        QCOMPARE(SetupPreview::shownApps(Glance::sampleTwoApps()).size(), 2);
        QCOMPARE(SetupPreview::shownKeywords(GlanceApp {}).size(), 0);
    }

    void previewPageKeepsItsNaturalHeight()
    {
        // A page taller than the window is not squeezed: the preview clips it at the bottom.
        QCOMPARE(SetupPreview::pageGeometry(QSize(1000, 720), 2000), QRect(24, 74 + 24, 952, 2000));
        // A margin of 24 on both sides leaves 1000 - 48 = 952 for the width, and the top is 74 +
        // 24 = 98. A short page keeps its 300 and is not stretched to the window.
        QCOMPARE(SetupPreview::pageGeometry(QSize(1000, 720), 300), QRect(24, 98, 952, 300));
        // 30 - 48 would be -18 and the given height is -5; both become 0, so the rectangle never
        // has a negative size.
        QCOMPARE(SetupPreview::pageGeometry(QSize(30, 20), -5), QRect(24, 98, 0, 0));
    }
};

// No test above builds a widget. One that does needs a QApplication, which a GUI-less main does
// not create.
VELMORA_TEST_GUILESS_MAIN(TestSetupModel)
#include "tst_SetupModel.moc"
