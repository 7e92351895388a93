#include "GuideFixture.h"
#include "KeyFileTesting.h"

#include "setup/SetupGuideView.h"
#include "support/TestMain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <algorithm>

using namespace velmora;
using namespace velmora::test;
using Step = SetupModel::Step;

namespace {

// The guide inside a plain window, as the application hosts it: a key goes to the window's focus
// widget, and to the window itself (not the guide) when nothing has the focus.
struct HostedGuide
{
    QWidget window;
    SetupGuideView *view;
    int finished = 0;

    HostedGuide(GuideFixture &fx, SetupModel *model, KeyFilePicker *picker = nullptr)
        : view(new SetupGuideView(*fx.state, fx.signIn.get(), *fx.store, { {}, {}, [this] { ++finished; } }, model, picker))
    {
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
        window.resize(1000, 720);
        window.show();
        settleLayout();
    }

    QWidget *focused() const { return window.focusWidget(); }
    QString focusedName() const { return focused() ? focused()->objectName() : QStringLiteral("(none)"); }

    void pressReturn()
    {
        QTest::keyClick(focused() ? focused() : &window, Qt::Key_Return);
        settleLayout();
    }
};

// A home folder holding a key file where the guide looks for one, in place for the test's length.
struct FoundKeyHome
{
    QTemporaryDir dir;
    bool ready = false;

    FoundKeyHome()
    {
        ready = QDir(dir.path()).mkpath(QStringLiteral(".appstoreconnect/private_keys"));
        writeFile(dir, QStringLiteral(".appstoreconnect/private_keys/AuthKey_FOUND12345.p8"), keyOfSize(0));
        qputenv("VELMORA_HOME", dir.path().toUtf8());
    }
    ~FoundKeyHome() { qunsetenv("VELMORA_HOME"); }
    Q_DISABLE_COPY_MOVE(FoundKeyHome)
};

// The file dialog as the user meets it: a window of its own, modal over the guide's, that takes the
// focus while it is open; Return picks the file it shows and Escape cancels.
struct DialogDouble final : KeyFilePicker
{
    QPointer<QWidget> over;
    QString answer;
    QPointer<QDialog> shown;

    void pickFile(const QString &, const QString &confirmLabel, const QString &, QObject *context, Picked picked) override
    {
        auto *dialog = new QDialog(over);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowModality(Qt::WindowModal);
        auto *column = new QVBoxLayout(dialog);
        auto *path = new QLineEdit(answer, dialog);
        column->addWidget(path);
        auto *use = new QPushButton(confirmLabel, dialog);
        use->setDefault(true);
        column->addWidget(use);
        QObject::connect(use, &QPushButton::clicked, dialog, &QDialog::accept);
        QObject::connect(dialog, &QDialog::finished, context, [path, picked = std::move(picked)](int result) {
            picked(result == QDialog::Accepted ? std::optional(path->text()) : std::nullopt);
        });
        shown = dialog;
        dialog->open();
        path->setFocus();
    }
};

// A home folder without a key file in the usual place, so the key-file step offers only the dialog.
struct EmptyHome
{
    QTemporaryDir dir;
    EmptyHome() { qputenv("VELMORA_HOME", dir.path().toUtf8()); }
    ~EmptyHome() { qunsetenv("VELMORA_HOME"); }
    Q_DISABLE_COPY_MOVE(EmptyHome)
};

QString focusedName()
{
    QWidget *focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QStringLiteral("(none)");
}

// Presses `key` where the application sends it: to the focus widget, else to the active window.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *to = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    QVERIFY(to);
    QTest::keyClick(to, key, modifiers);
    settleLayout();
}

// What the guide did, in words a table can hold.
QString outcome(const SetupModel &model, const DeviceSignIn &signIn, int finished)
{
    QStringList parts { SetupModel::stepTitle(model.step()) };
    if (signIn.phase().kind != DeviceSignIn::Phase::Kind::Idle)
        parts << QStringLiteral("signing in");
    if (!model.fieldErrors().isEmpty())
        parts << QStringLiteral("ID messages");
    if (model.fileName())
        parts << *model.fileName();
    if (model.fileError())
        parts << QStringLiteral("file message");
    if (model.checkError())
        parts << QStringLiteral("check message");
    if (finished > 0)
        parts << QStringLiteral("finished");
    return parts.join(QStringLiteral(", "));
}

} // namespace

class TestSetupGuideKeys : public QObject
{
    Q_OBJECT

private slots:
    // Entering a step puts the focus where Return does the step's work: its first field, or its
    // primary button, in the card, the footer or the done banner.
    void enteringAStepFocusesItsPrimary_data()
    {
        QTest::addColumn<int>("step"); // -1: where the guide starts by itself
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("keyStored");
        QTest::addColumn<bool>("synced");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("afterReturn");
        QTest::newRow("sign in, signed out") << -1 << false << false << false << "signInButton" << "Sign in, signing in";
        QTest::newRow("sign in, signed in") << 0 << true << false << false << "primary" << "Make a key";
        QTest::newRow("make a key") << -1 << true << false << false << "primary" << "Add its IDs";
        QTest::newRow("IDs") << 2 << true << false << false << "Issuer ID" << "Add its IDs, ID messages";
        QTest::newRow("key file") << 3 << true << false << false << "primary" << "Choose the .p8, file message";
        QTest::newRow("check") << 4 << true << false << false << "primary" << "Check and sync, check message";
        QTest::newRow("connected") << -1 << true << true << false << "primary" << "Check and sync, finished";
        QTest::newRow("done banner") << -1 << true << true << true << "bannerOpen" << "Check and sync, finished";
    }
    void enteringAStepFocusesItsPrimary()
    {
        QFETCH(int, step);
        QFETCH(bool, signedIn);
        QFETCH(bool, keyStored);
        QFETCH(bool, synced);
        QFETCH(QString, focus);
        QFETCH(QString, afterReturn);
        GuideFixture fx;
        fx.service.scriptSignIn(fx.service.deviceCodeJson(5), { FakeVelmoraService::pollPending() });
        if (signedIn)
            fx.harness.signIn();
        if (keyStored)
            fx.harness.storeKey();
        fx.make();
        QVERIFY(waitFor([&] { return fx.state->hasKey() == keyStored; }));
        auto *model = new SetupModel(*fx.state, false);
        HostedGuide guide(fx, model);
        if (synced) {
            fx.state->startSync();
            QVERIFY(settle(*fx.state));
            QVERIFY(waitFor([&] { return guide.view->frame().finished; }));
        }
        if (step >= 0)
            model->setStep(Step(step));
        settleLayout();
        QCOMPARE(guide.focusedName(), focus);
        QVERIFY(guide.focused()->isVisible());

        guide.pressReturn();
        QCOMPARE(outcome(*model, *fx.signIn, guide.finished), afterReturn);
    }

    // Return on a focused secondary button runs that button, not the step's primary; the focus then
    // stays where Return keeps working.
    void returnOnAFocusedSecondaryRunsIt_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("afterReturn");
        QTest::addColumn<QString>("focusAfter");
        QTest::newRow("Back") << 2 << "Back" << "Make a key" << "primary";
        // Once the dialog picked a file, "Continue" is what the user goes on with.
        QTest::newRow("choose the file") << 3 << "Choose the .p8 file…" << "Choose the .p8, AuthKey_PICKED1234.p8" << "primary";
        // The found file's row goes once it is used, and its button with it.
        QTest::newRow("use the found file") << 3 << "Use it" << "Choose the .p8, AuthKey_FOUND12345.p8" << "primary";
        QTest::newRow("change the IDs") << 4 << "Change the IDs" << "Add its IDs, check message" << "Issuer ID";
    }
    void returnOnAFocusedSecondaryRunsIt()
    {
        QFETCH(int, step);
        QFETCH(QString, button);
        QFETCH(QString, afterReturn);
        QFETCH(QString, focusAfter);
        const FoundKeyHome home;
        QVERIFY(home.ready);
        FakeKeyFilePicker picker;
        picker.answer = writeFile(home.dir, QStringLiteral("AuthKey_PICKED1234.p8"), keyOfSize(0));
        GuideFixture fx;
        fx.harness.signIn();
        fx.make();
        auto *model = new SetupModel(*fx.state, false);
        HostedGuide guide(fx, model, &picker);
        model->setStep(Step(step));
        if (step == int(Step::Check))
            model->check(); // no file yet: the message and its two buttons show
        settleLayout();
        QAbstractButton *secondary = buttonTitled(guide.view, button);
        QVERIFY(secondary);
        secondary->setFocus();
        QCOMPARE(guide.focused(), secondary);

        guide.pressReturn();
        QCOMPARE(outcome(*model, *fx.signIn, guide.finished), afterReturn);
        QCOMPARE(guide.focusedName(), focusAfter);
    }

    // After "Sign in with your browser" its button goes: the guide keeps the focus while the code
    // shows, and once the browser approves, Return moves on from the next step.
    void returnWorksAfterTheBrowserSignIn()
    {
        GuideFixture fx;
        fx.service.scriptSignIn(fx.service.deviceCodeJson(5),
                                { FakeVelmoraService::pollPending(), FakeVelmoraService::pollApproved("approved-token") });
        fx.make();
        auto *model = new SetupModel(*fx.state, false);
        HostedGuide guide(fx, model);
        QCOMPARE(guide.focusedName(), QStringLiteral("signInButton"));
        guide.pressReturn();
        QVERIFY(waitFor([&] {
            auto *code = guide.view->findChild<QLabel *>(QStringLiteral("userCode"));
            return code && code->isVisible();
        }));
        QCOMPARE(guide.focused(), guide.view);
        guide.pressReturn(); // nothing to press while the browser is asked
        QCOMPARE(outcome(*model, *fx.signIn, guide.finished), QStringLiteral("Sign in, signing in"));

        fx.gate->release();
        QVERIFY(waitFor([&] { return model->step() == Step::CreateKey; }));
        settleLayout();
        QCOMPARE(guide.focusedName(), QStringLiteral("primary"));
        guide.pressReturn();
        QCOMPARE(model->step(), Step::EnterIds);
        QCOMPARE(guide.focusedName(), QStringLiteral("Issuer ID"));
    }

    // A replacing guide stays open while the stored key syncs: the sync's progress, its end and a new
    // access reach the card while the user types, and the field, its text, caret and focus stay.
    void typingSurvivesTheSyncAroundIt()
    {
        GuideFixture fx;
        fx.harness.signIn();
        fx.harness.storeKey();
        fx.harness.sync->progressTexts = { QStringLiteral("Reading Sales reports"), QStringLiteral("Reading reviews") };
        fx.make();
        QVERIFY(waitFor([&] { return fx.state->hasKey(); }));
        auto *model = new SetupModel(*fx.state, true);
        HostedGuide guide(fx, model);
        model->setStep(Step::EnterIds);
        settleLayout();
        const QPointer<QLineEdit> issuer = guide.view->findChild<QLineEdit *>(QStringLiteral("Issuer ID"));
        QVERIFY(issuer);
        QCOMPARE(guide.focused(), issuer.data());
        QTest::keyClicks(issuer, QStringLiteral("69a6de"));
        QTest::keyClick(issuer, Qt::Key_Left);
        QTest::keyClick(issuer, Qt::Key_Left);

        QList<QString> statuses;
        QObject watch;
        connect(fx.state.get(), &AppState::statusChanged, &watch, [&] { statuses.append(fx.state->status().value_or(QString())); });
        fx.state->startSync();
        QVERIFY(settle(*fx.state));
        KeyAccess access;
        access.sales = true;
        access.analytics = AnalyticsAccess::NeedsAdmin;
        fx.state->recordAccess(access, {}, {});
        settleLayout();
        QVERIFY(statuses.contains(QStringLiteral("Reading reviews")));

        QVERIFY(issuer);
        QCOMPARE(guide.view->findChild<QLineEdit *>(QStringLiteral("Issuer ID")), issuer.data());
        QCOMPARE(issuer->text(), QStringLiteral("69a6de"));
        QCOMPARE(issuer->cursorPosition(), 4);
        QCOMPARE(guide.focused(), issuer.data());
        QTest::keyClicks(issuer, QStringLiteral("7"));
        QCOMPARE(model->issuerId(), QStringLiteral("69a67de"));
    }

    // The key-file step by keyboard alone, its file dialog included: once the dialog closes, the guide's
    // window has the focus where the next Return does what the user is on, and the steps done stay done.
    void theFileDialogGivesTheFocusBack_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<Qt::Key>("inDialog");
        QTest::addColumn<QString>("focusAfter");
        QTest::addColumn<QString>("afterReturn");
        QTest::newRow("key picked") << "AuthKey_PICKED1234.p8" << Qt::Key_Return << "primary" << "Check and sync, AuthKey_PICKED1234.p8";
        // Return on the button that asked opens the dialog again.
        QTest::newRow("cancelled") << "AuthKey_PICKED1234.p8" << Qt::Key_Escape << "chooseFile" << "Choose the .p8, dialog again";
        // A file that is no key says so, and Return asks for another.
        QTest::newRow("no key in the file") << "notes.txt" << Qt::Key_Return << "chooseFile" << "Choose the .p8, file message, dialog again";
    }
    void theFileDialogGivesTheFocusBack()
    {
        QFETCH(QString, file);
        QFETCH(Qt::Key, inDialog);
        QFETCH(QString, focusAfter);
        QFETCH(QString, afterReturn);
        const EmptyHome home;
        DialogDouble dialog;
        dialog.answer = writeFile(home.dir, file, file.endsWith(u".p8") ? keyOfSize(0) : QByteArray("just some notes\n"));
        GuideFixture fx;
        fx.harness.signIn();
        fx.make();
        auto *model = new SetupModel(*fx.state, false);
        HostedGuide guide(fx, model, &dialog);
        dialog.over = &guide.window;
        guide.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&guide.window));

        QCOMPARE(focusedName(), QStringLiteral("primary"));
        press(Qt::Key_Return); // "I have the key file"
        QCOMPARE(focusedName(), QStringLiteral("Issuer ID"));
        QTest::keyClicks(QApplication::focusWidget(), kIssuer);
        for (int i = 0; i < 5 && focusedName() != QStringLiteral("Vendor number"); ++i)
            press(Qt::Key_Tab);
        QCOMPARE(focusedName(), QStringLiteral("Vendor number"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("85012345"));
        press(Qt::Key_Return);
        QCOMPARE(model->step(), Step::ChooseFile);
        QCOMPARE(focusedName(), QStringLiteral("primary"));
        press(Qt::Key_Backtab);
        press(Qt::Key_Backtab);
        QCOMPARE(focusedName(), QStringLiteral("chooseFile"));

        press(Qt::Key_Return);
        QVERIFY(dialog.shown);
        QTRY_VERIFY(dialog.shown->isActiveWindow());
        QVERIFY(dialog.shown->isAncestorOf(QApplication::focusWidget()));
        press(inDialog);
        QTRY_VERIFY(!dialog.shown);
        // The window manager gives the guide's window back its activation.
        guide.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&guide.window));
        QCOMPARE(focusedName(), focusAfter);
        QVERIFY(QApplication::focusWidget()->isVisible());

        press(Qt::Key_Return);
        QStringList after { outcome(*model, *fx.signIn, guide.finished) };
        if (dialog.shown) {
            after << QStringLiteral("dialog again");
            dialog.shown->reject();
        }
        QCOMPARE(after.join(QStringLiteral(", ")), afterReturn);
        QVERIFY(model->isDone(Step::EnterIds));
        if (model->step() == Step::Check)
            QCOMPARE(focusedName(), QStringLiteral("primary"));
    }

    // The window comes back without a focus widget it can use (the one it had went while it was
    // inactive): the step's entry takes the focus, never the first rail item.
    void reactivationNeverFocusesTheRail()
    {
        GuideFixture fx;
        fx.harness.signIn();
        fx.make();
        auto *model = new SetupModel(*fx.state, false);
        HostedGuide guide(fx, model);
        model->setStep(Step::ChooseFile);
        settleLayout();
        QWidget other;
        other.resize(200, 100);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        guide.focused()->clearFocus();
        QVERIFY(!guide.window.focusWidget());

        guide.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&guide.window));
        QCOMPARE(focusedName(), QStringLiteral("primary"));
    }

    // Ctrl+Q asks to quit from anywhere in the guide, a text field included.
    void theQuitKeyWorksInTheGuide_data()
    {
        QTest::addColumn<int>("step");
        QTest::newRow("on a button") << 1;
        QTest::newRow("in a field") << 2;
    }
    void theQuitKeyWorksInTheGuide()
    {
        QFETCH(int, step);
        GuideFixture fx;
        fx.harness.signIn();
        fx.make();
        auto *model = new SetupModel(*fx.state, false);
        HostedGuide guide(fx, model);
        model->setStep(Step(step));
        settleLayout();
        guide.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&guide.window));
        QSignalSpy quits(guide.view, &SetupGuideView::quitRequested);
        QVERIFY(guide.focused());
        QTest::keyClick(guide.focused(), Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(quits.count(), 1);
    }

    // Tab goes through the card as it reads from the top: the step rail, the step's own controls, Back,
    // then the primary, on every step (and Backtab the other way round), although each step's body is
    // made after the footer.
    void tabFollowsTheCardFromTheTop_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QStringList>("stops");
        // The stops in order, "|" between them.
        const auto stops = [](const QByteArray &names) { return QString::fromUtf8(names).split(u'|'); };
        // The rail offers the steps done and the current one; the sign-in's is done for good once signed in.
        QTest::newRow("sign in") << 0 << false << stops("railStep0|signInButton");
        QTest::newRow("make a key") << 1 << true << stops("railStep1|Open App Store Connect \u2197|primary");
        QTest::newRow("IDs") << 2 << true
                             << stops("railStep1|railStep2|Issuer ID|Open Integrations|Key ID|Vendor number"
                                      "|Open Payments and Financial Reports|skipVendor|Back|primary");
        QTest::newRow("key file") << 3 << true
                                  << stops("railStep1|railStep2|railStep3|useFound|chooseFile|Back|primary");
        QTest::newRow("check") << 4 << true << stops("railStep1|railStep2|railStep3|railStep4|Back|primary");
    }
    void tabFollowsTheCardFromTheTop()
    {
        QFETCH(int, step);
        QFETCH(bool, signedIn);
        QFETCH(QStringList, stops);
        const FoundKeyHome home;
        QVERIFY(home.ready);
        GuideFixture fx;
        if (signedIn)
            fx.harness.signIn();
        fx.make();
        auto *model = new SetupModel(*fx.state, false);
        HostedGuide guide(fx, model);
        // Every body the walk passes has been made, so a body made before this step's cannot hide a fault.
        for (int shown = 0; shown <= step; ++shown) {
            model->setStep(Step(shown));
            settleLayout();
        }
        const auto name = [](const QWidget *widget) {
            if (!widget->objectName().isEmpty())
                return widget->objectName();
            if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
                return button->text();
            return QString::fromLatin1(widget->metaObject()->className());
        };
        // Round from where the step puts the focus, then read from the card's first stop.
        for (const Qt::Key key : { Qt::Key_Tab, Qt::Key_Backtab }) {
            QWidget *const start = guide.focused();
            QVERIFY(start);
            QStringList walked { name(start) };
            for (int i = 0; i < 30; ++i) {
                QTest::keyClick(guide.focused(), key);
                if (guide.focused() == start)
                    break;
                walked << name(guide.focused());
            }
            if (key == Qt::Key_Backtab)
                std::reverse(walked.begin(), walked.end());
            const qsizetype top = walked.indexOf(stops.constFirst());
            QVERIFY2(top >= 0, qPrintable(walked.join(QStringLiteral(" | "))));
            std::rotate(walked.begin(), walked.begin() + top, walked.end());
            QCOMPARE(walked, stops);
        }
    }

    // Tab and Backtab cycle through the card's controls and never reach the preview behind it, even
    // when the preview holds a control of its own.
    void tabStaysInsideTheCard_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("sign in") << 0 << false;
        QTest::newRow("enter the IDs") << 4 << true;
    }
    void tabStaysInsideTheCard()
    {
        QFETCH(int, step);
        QFETCH(bool, signedIn);
        GuideFixture fx;
        if (signedIn)
            fx.harness.signIn();
        fx.make();
        auto *model = new SetupModel(*fx.state, false);
        HostedGuide guide(fx, model);
        model->setStep(Step(step));
        settleLayout();
        auto *behind = new QLineEdit(guide.view->preview());
        behind->setObjectName(QStringLiteral("behind"));
        behind->show();
        settleLayout();
        QVERIFY(guide.view->card()->isAncestorOf(guide.focused()));

        for (const Qt::Key key : { Qt::Key_Tab, Qt::Key_Backtab }) {
            QWidget *start = guide.focused();
            QSet<QWidget *> seen;
            for (int i = 0; i < 30; ++i) {
                QTest::keyClick(guide.focused(), key);
                QVERIFY2(guide.view->card()->isAncestorOf(guide.focused()), qPrintable(guide.focusedName()));
                seen.insert(guide.focused());
            }
            QVERIFY(seen.size() >= 2);
            QVERIFY(seen.contains(start)); // round and round
        }
        QVERIFY(!behind->hasFocus());
    }
};

VELMORA_TEST_MAIN(TestSetupGuideKeys)
#include "tst_SetupGuideKeys.moc"
