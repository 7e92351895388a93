/*
 * Drives the setup guide through clicks and keystrokes against a fake service and fake stores,
 * then checks the screen, the model and the saved secrets. Most tests prepare a GuideFixture's
 * fakes, call make(), and put a SetupModel and a SetupGuideView over the fixture's state, sign-in
 * and store. What the fakes should answer at start is set before make(); an account signed in
 * afterwards needs state->reload() to be noticed. Model changes reach the widgets through the
 * event loop, so tests use waitFor or settleLayout before they look at the result. The helpers at
 * the top check a card's geometry, open a signed-in guide and read the keyring note.
 */
#include "../app/AppStateHarness.h"
#include "KeyFileTesting.h"
#include "GuideFixture.h"
#include "SetupWidgetTesting.h"

#include "design/Appearance.h"
#include "service/DeviceSignIn.h"
#include "setup/DashboardPreview.h"
#include "setup/SetupGuideView.h"
#include "setup/SetupPreview.h"
#include "setup/SettingsBlocks.h"
#include "setup/StepRailItem.h"
#include "store/MainStore.h"
#include "support/FakeTimers.h"
#include "support/FakeVelmoraService.h"
#include "support/HeldSecretStore.h"
#include "support/TestMain.h"
#include "support/WidgetCensus.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QtTest>

using namespace velmora;
using namespace velmora::test;
using Step = SetupModel::Step;

namespace {

// Every visible widget of the card lies inside it, and the widgets of one column never overlap.
QString layoutFault(QWidget *card)
{
    // The card's own rectangle starts at (0, 0), so every child below has to be brought into the
    // card's coordinates before the two can be compared.
    const QRect inside = card->rect();
    for (QWidget *child : card->findChildren<QWidget *>()) {
        // Visibility is asked relative to the card, so a part hidden inside it is skipped. An
        // empty widget covers no pixels and cannot stick out.
        if (!child->isVisibleTo(card) || child->size().isEmpty())
            continue;
        // The search is recursive and geometry() is relative to the direct parent, so it would be
        // wrong for nested widgets. A label at (10, 10) in a body at (20, 60) must count as (30,
        // 70).
        const QRect placed(child->mapTo(card, QPoint(0, 0)), child->size());
        if (!inside.contains(placed))
            return QString::fromLatin1(child->metaObject()->className()) + QStringLiteral(" '") + child->objectName()
                   + QStringLiteral("' outside the card");
        // A widget can lie inside the card and still be cut off because the layout gave it too
        // little height. A plain widget without a layout has an invalid hint of height -1 and
        // passes.
        if (child->height() < child->minimumSizeHint().height() && child->minimumSizeHint().height() > 0)
            return QString::fromLatin1(child->metaObject()->className()) + QStringLiteral(" '") + child->objectName()
                   + QStringLiteral("' squeezed below its minimum height");
    }
    auto *body = card->findChild<QWidget *>(QStringLiteral("stepBody"));
    if (!body)
        return QStringLiteral("no step body");
    // Only direct children are compared: they share one parent, so geometry() is enough, and a
    // nested widget would always intersect the one that contains it.
    QList<QRect> rows;
    for (QWidget *child : body->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->isVisibleTo(card) && !child->size().isEmpty())
            rows.append(child->geometry());
    }
    // Each pair is looked at once. Rows that merely touch are fine: one of height 20 at y 0 covers
    // 0 to 19, so a row starting at y 20 does not intersect it.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        for (qsizetype j = i + 1; j < rows.size(); ++j) {
            if (rows[i].intersects(rows[j]))
                return QStringLiteral("two parts of the step body overlap");
        }
    }
    // Empty means no fault. Callers compare with an empty QString, so a failing test prints the
    // text of the first fault found.
    return {};
}

// A signed-in guide at the setup window's size, shown.
struct SignedInGuide
{
    // Declared before the view so that it is destroyed after it: the view is built on references
    // to this fixture's state and store.
    GuideFixture fx;
    // A plain pointer for the tests to steer the guide with; this struct does not delete it.
    SetupModel *model = nullptr;
    std::unique_ptr<SetupGuideView> view;

    SignedInGuide()
    {
        // Signing in comes before make(), so the state finds the account from the start and the
        // guide opens past the sign-in step.
        fx.harness.signIn();
        fx.make();
        model = new SetupModel(*fx.state, false);
        // The actions are empty and there is no file picker, so tests built on this struct must
        // not rely on either.
        view = std::make_unique<SetupGuideView>(*fx.state, fx.signIn.get(), *fx.store, SetupGuideView::Actions {}, model, nullptr);
        view->resize(1000, 720);
        view->show();
    }

    // Shows a step by setting it on the model, without passing the checks of the steps before. It
    // returns false when the window never appears, so the caller's QVERIFY ends the test; a
    // QVERIFY in here could not do that.
    bool showsStep(SetupModel::Step step)
    {
        if (!QTest::qWaitForWindowExposed(view.get()))
            return false;
        model->setStep(step);
        settleLayout();
        return true;
    }
};

// The keyring's note the guide shows on its card; empty when none is visible.
QString shownKeyringNote(QWidget *root)
{
    // Several labels may carry this name, and findChild could return a hidden one, so all are
    // searched for the first that is visible.
    for (const QLabel *note : root->findChildren<QLabel *>(QStringLiteral("keyringNote"))) {
        if (note->isVisible())
            return note->text();
    }
    return {};
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// one it is named after. Fixtures are local to a slot, so only process-wide settings, such as
// VELMORA_HOME and the appearance, can carry over from one test to the next.
class TestSetupGuide : public QObject
{
    Q_OBJECT

private slots:
    // One pass through the whole guide that also checks, stage by stage, that nothing is saved too
    // early: the token appears only with the approval, and the key's four parts only after the
    // check with Apple.
    void walksFromDeviceSignInToTheDoneBanner()
    {
        GuideFixture fx;
        // Two scripted answers, pending and then approved, make the sign-in poll twice; the counts
        // further down depend on this.
        fx.service.scriptSignIn(fx.service.deviceCodeJson(5),
                                { FakeVelmoraService::pollPending(), FakeVelmoraService::pollApproved("approved-token") });
        fx.make();
        QTemporaryDir home;
        FakeKeyFilePicker picker;
        picker.answer = writeFile(home, QStringLiteral("AuthKey_ABCD123456.p8"), keyOfSize(0));
        int finished = 0;
        auto *model = new SetupModel(*fx.state, false);
        // Only the third action is filled in; the banner's button sets it off at the end and the
        // counter records it. The picker is declared before the view, so it outlives the view that
        // points to it.
        SetupGuideView view(*fx.state, fx.signIn.get(), *fx.store, { {}, {}, [&] { ++finished; } }, model, &picker);
        view.resize(1000, 720);
        view.show();
        QCOMPARE(model->step(), Step::SignIn);
        // The sign-in step has its own button, so the frame offers no primary action here.
        QVERIFY(view.frame().primaryTitle.isEmpty());

        // The code shows and the browser opens; nothing is stored until the service approves.
        view.findChild<QAbstractButton *>(QStringLiteral("signInButton"))->click();
        // The code arrives with the service's reply, so it is waited for. The label must also be
        // visible, since finding it by name says nothing about whether it is on screen.
        QVERIFY(waitFor([&] {
            auto *code = view.findChild<QLabel *>(QStringLiteral("userCode"));
            return code && code->isVisible() && code->text() == QStringLiteral("WXYZ-1234");
        }));
        // Exactly one page was opened, on the service's own host, with the shown code already in
        // its query.
        QCOMPARE(fx.opened.size(), 1);
        QCOMPARE(fx.opened[0].host(), fx.service.baseUrl().host());
        QCOMPARE(fx.opened[0].query(), QStringLiteral("code=WXYZ-1234"));
        QVERIFY(!fx.harness.secrets.peek(SecretKey::Token));
        QVERIFY(!fx.state->signedIn());
        QCOMPARE(model->step(), Step::SignIn);

        // Approval (after one pending poll) signs the computer in and moves the guide on by itself.
        fx.gate->release();
        QVERIFY(waitFor([&] { return model->step() == Step::CreateKey; }));
        QCOMPARE(fx.harness.secrets.peek(SecretKey::Token), QStringLiteral("approved-token"));
        // One request for the pending answer and one for the approval; a third would mean that
        // polling went on after success.
        QCOMPARE(fx.service.server().requests("POST", "/api/v1/device/token").size(), 2);
        // Each of the two polls has a five-second wait before it, in line with the 5 given to
        // deviceCodeJson, so a pending answer does not shorten the next wait.
        QCOMPARE(fx.signInSleeper.waits(), (std::vector<std::chrono::milliseconds> { std::chrono::seconds(5), std::chrono::seconds(5) }));
        QVERIFY(!fx.harness.secrets.peek(SecretKey::PrivateKey));

        // A new step in the model does not mean its widgets are there yet. Waiting for the button
        // first turns a missing one into a failed check instead of a call through a null pointer.
        QVERIFY(waitFor([&] { return buttonTitled(&view, QStringLiteral("I have the key file")); }));
        buttonTitled(&view, QStringLiteral("I have the key file"))->click();
        QVERIFY(waitFor([&] { return view.findChild<QLineEdit *>(QStringLiteral("Issuer ID")); }));

        // Continue with nothing typed flags two fields; typing into one drops its message at once and
        // the field keeps its focus.
        buttonTitled(&view, QStringLiteral("Continue"))->click();
        // The two are the issuer ID and the vendor number. The key ID is not flagged although it
        // is empty, since the file's name can still supply it.
        QVERIFY(waitFor([&] { return model->fieldErrors().size() == 2; }));
        auto *issuer = view.findChild<QLineEdit *>(QStringLiteral("Issuer ID"));
        issuer->setFocus();
        // The first character is typed alone to show that a single edit drops the issuer's message
        // while the vendor number's stays.
        QTest::keyClicks(issuer, kIssuer.left(1));
        QVERIFY(!model->fieldErrors().contains(SetupModel::Field::IssuerId));
        QVERIFY(model->fieldErrors().contains(SetupModel::Field::VendorNumber));
        QTest::keyClicks(issuer, kIssuer.mid(1));
        // The same pointer proves that the field was not rebuilt during typing; a new widget would
        // have lost the focus and the characters after the first.
        QCOMPARE(view.findChild<QLineEdit *>(QStringLiteral("Issuer ID")), issuer);
        QCOMPARE(model->issuerId(), kIssuer);
        QTest::keyClicks(view.findChild<QLineEdit *>(QStringLiteral("Vendor number")), QStringLiteral("85012345"));
        QVERIFY(model->fieldErrors().isEmpty());
        buttonTitled(&view, QStringLiteral("Continue"))->click();
        QVERIFY(waitFor([&] { return model->step() == Step::ChooseFile; }));

        // The key ID comes from the file's name.
        QVERIFY(waitFor([&] { return view.findChild<QPushButton *>(QStringLiteral("chooseFile")); }));
        // The fake picker answers at once, so the key ID can be compared on the next line without
        // waiting: AuthKey_ABCD123456.p8 gives ABCD123456.
        view.findChild<QPushButton *>(QStringLiteral("chooseFile"))->click();
        QCOMPARE(model->keyId(), QStringLiteral("ABCD123456"));
        QVERIFY(waitFor([&] { return view.findChild<QLabel *>(QStringLiteral("chosenFile")); }));
        buttonTitled(&view, QStringLiteral("Continue"))->click();
        QVERIFY(waitFor([&] { return model->step() == Step::Check; }));

        // On reaching the last step everything typed and chosen is still only in the model: no
        // secret is saved, the state has no key and no check has run.
        for (SecretKey key : { SecretKey::IssuerId, SecretKey::KeyId, SecretKey::VendorNumber, SecretKey::PrivateKey })
            QVERIFY(!fx.harness.secrets.peek(key));
        QVERIFY(!fx.state->hasKey());
        QCOMPARE(fx.harness.keyChecks.load(), 0);

        QVERIFY(waitFor([&] { return buttonTitled(&view, QStringLiteral("Check with Apple")); }));
        buttonTitled(&view, QStringLiteral("Check with Apple"))->click();
        QVERIFY(waitFor([&] { return fx.state->hasKey(); }));
        QCOMPARE(fx.harness.keyChecks.load(), 1);
        // Once the state has the key, the model has let go of its own copy of the private key.
        QVERIFY(!model->privateKey());
        QCOMPARE(fx.harness.secrets.peek(SecretKey::KeyId), QStringLiteral("ABCD123456"));
        QCOMPARE(fx.harness.secrets.peek(SecretKey::VendorNumber), QStringLiteral("85012345"));

        // The first sync ends and the overview is in: the banner replaces the card over the account's dashboard.
        QVERIFY(settle(*fx.state));
        // Finishing takes more than a saved key, so the test lets the first sync settle before it
        // looks for the finished frame.
        QVERIFY(waitFor([&] { return view.frame().finished; }));
        QCOMPARE(view.preview()->objectName(), QStringLiteral("dashboardPreview"));
        QVERIFY(waitFor([&] { return view.findChild<QWidget *>(QStringLiteral("doneBanner"))->isVisible(); }));
        QVERIFY(!view.card()->isVisible());
        view.findChild<QAbstractButton *>(QStringLiteral("bannerOpen"))->click();
        QCOMPARE(finished, 1);
    }

    // The service is ready to approve, but the user cancels first; the approval must then have no
    // effect on the secrets or on the step.
    void cancelWhileWaitingLeavesNothingBehind()
    {
        GuideFixture fx;
        fx.service.scriptSignIn(fx.service.deviceCodeJson(5), { FakeVelmoraService::pollApproved("late-token") });
        fx.make();
        auto *model = new SetupModel(*fx.state, false);
        SetupGuideView view(*fx.state, fx.signIn.get(), *fx.store, {}, model, nullptr);
        view.resize(1000, 720);
        view.show();
        view.findChild<QAbstractButton *>(QStringLiteral("signInButton"))->click();
        QVERIFY(waitFor([&] { return buttonTitled(&view, QStringLiteral("Cancel")); }));
        // Cancel is clicked before the gate opens, so the flow is certainly still waiting.
        // Released first, the approval could win and the test would check something else.
        buttonTitled(&view, QStringLiteral("Cancel"))->click();
        fx.gate->release();
        QVERIFY(waitFor([&] { return buttonTitled(&view, QStringLiteral("Sign in with your browser")); }));
        const auto *code = view.findChild<QLabel *>(QStringLiteral("userCode"));
        // The label may be gone or just hidden; either way the user no longer sees the code.
        QVERIFY(!code || !code->isVisible());
        // The cancelled flow's approval, had it come, may not sign the computer in.
        QTest::qWait(50);
        // Nothing signals that a token was not saved, so the event loop has run for 50 ms first to
        // give a late save the chance to show up.
        QVERIFY(!fx.harness.secrets.peek(SecretKey::Token));
        QCOMPARE(model->step(), Step::SignIn);
    }

    // The approved sign-in waits on a locked keyring: the step says so, then that it did not answer,
    // and the guide moves on once the late answer has saved the token.
    void signInWaitsForTheKeyring()
    {
        GuideFixture fx;
        HeldSecretStore held;
        FakeTimers timers { fx.harness.clock };
        // The store starts out released so that the reads made at start-up get through; it is held
        // only once the guide is open.
        held.release();
        // The other store and the timers are put in place before make(), which builds the state
        // that uses them.
        fx.harness.otherSecrets = &held;
        fx.harness.timers = &timers;
        fx.service.scriptSignIn(fx.service.deviceCodeJson(5), { FakeVelmoraService::pollApproved("approved-token") });
        fx.make();
        // Start-up reads must be finished and their notice gone. Otherwise the waiting calls
        // counted later could belong to them and not to the sign-in.
        QVERIFY(waitFor([&] { return held.waiting() == 0 && !fx.state->keyringNotice(); }));
        QVERIFY(!fx.state->signedIn());
        auto *model = new SetupModel(*fx.state, false);
        SetupGuideView view(*fx.state, fx.signIn.get(), *fx.store, {}, model, nullptr);
        view.resize(1000, 720);
        view.show();
        QCOMPARE(shownKeyringNote(&view), QString());

        // Holding before the click makes sure that saving the approved token is what gets stuck.
        held.hold();
        view.findChild<QAbstractButton *>(QStringLiteral("signInButton"))->click();
        fx.gate->release();
        QVERIFY(waitFor([&] { return held.waiting() > 0; }));
        QVERIFY(waitFor([&] { return shownKeyringNote(&view) == AppState::keyringWaitingText(); }));
        QCOMPARE(model->step(), Step::SignIn);
        // The fake timers jump over the whole time limit, so the change from waiting to silent is
        // tested without real delay. The step stays put, as the token is not saved yet.
        timers.advance(fx.harness.keyringTimeLimit);
        QVERIFY(waitFor([&] { return shownKeyringNote(&view) == AppState::keyringSilentText(); }));
        QCOMPARE(model->step(), Step::SignIn);

        held.release();
        QVERIFY(waitFor([&] { return model->step() == Step::CreateKey; }));
        // Read from the inner store, past the holding layer. A failed read becomes nullopt, so it
        // fails the comparison just as a missing token would.
        QCOMPARE(held.inner.read(SecretKey::Token).valueOr(std::nullopt), std::optional(QStringLiteral("approved-token")));
        QVERIFY(waitFor([&] { return shownKeyringNote(&view).isEmpty(); }));
        // A store call on the main thread would freeze the window for as long as the keyring stays
        // locked, so there must be none.
        QCOMPARE(held.mainThreadCalls(), 0);
    }

    // The card's height comes from its content: no step body runs past it or over itself, whatever
    // order the body and the card's size were worked out in.
    void everyStepFitsItsCard_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("withErrors");
        // The cast relies on the steps being numbered from 0 without gaps. Each step gives two
        // rows, one plain and one with messages.
        for (int raw = 0; raw < SetupModel::kStepCount; ++raw) {
            QTest::addRow("%s", qPrintable(SetupModel::stepTitle(Step(raw)))) << raw << false;
            QTest::addRow("%s with messages", qPrintable(SetupModel::stepTitle(Step(raw)))) << raw << true;
        }
    }
    void everyStepFitsItsCard()
    {
        QFETCH(int, step);
        QFETCH(bool, withErrors);
        SignedInGuide guide;
        SetupModel *model = guide.model;
        SetupGuideView &view = *guide.view;
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        if (withErrors) {
            // These calls bring up the messages of the ID, file and check steps in one go,
            // whichever step the row is about. setStep comes after them, so the row's own step is
            // the one on show.
            model->setIssuerId(QStringLiteral("not an issuer"));
            model->validateIds();
            model->continueFromFile();
            model->check();
        }
        model->setStep(Step(step));
        settleLayout();
        QCOMPARE(layoutFault(view.card()), QString());
        // The height must be exactly what the content needs at a width of 500. Text wraps
        // differently at other widths, so this number has to agree with the card's real width.
        const int natural = view.card()->heightForWidth(500);
        QCOMPARE(view.card()->height(), natural);
    }

    // A field's message takes the place of its help: the card keeps its place and the fields below keep
    // theirs while messages come with "Continue" and go as the user types, so a click aimed at the next
    // field still lands on it.
    void aFieldMessageMovesNothing()
    {
        SignedInGuide guide;
        SetupGuideView &view = *guide.view;
        QVERIFY(guide.showsStep(Step::EnterIds));
        // Positions are taken relative to the whole view, so a move of the card shows up as well
        // as a move inside it. A missing field gives a null rectangle.
        const auto placed = [&](const QString &field) {
            auto *edit = view.findChild<QLineEdit *>(field);
            return edit ? QRect(edit->mapTo(&view, QPoint(0, 0)), edit->size()) : QRect();
        };
        const QRect card = view.card()->geometry();
        const QRect keyId = placed(QStringLiteral("Key ID"));
        const QRect vendor = placed(QStringLiteral("Vendor number"));
        // Without this check, two missing fields would give equal null rectangles and the
        // comparisons below would pass without testing anything.
        QVERIFY(!keyId.isEmpty() && !vendor.isEmpty());
        const auto messages = [&] {
            QStringList shown;
            for (auto *note : view.card()->findChildren<ErrorNote *>()) {
                if (note->isVisible())
                    shown << note->text();
            }
            return shown;
        };

        auto *issuer = view.findChild<QLineEdit *>(QStringLiteral("Issuer ID"));
        issuer->setFocus();
        QTest::keyClicks(issuer, QStringLiteral("not an issuer"));
        QTest::keyClick(issuer, Qt::Key_Return);
        settleLayout();
        QCOMPARE(messages().size(), 2); // the issuer's format, the vendor number missing
        // Only the top left corner is compared, which leaves the card's height free to follow its
        // content.
        QCOMPARE(view.card()->geometry().topLeft(), card.topLeft());
        QCOMPARE(placed(QStringLiteral("Key ID")), keyId);
        QCOMPARE(placed(QStringLiteral("Vendor number")), vendor);
        QCOMPARE(layoutFault(view.card()), QString());

        // The text is now "not an issue", still no valid issuer, yet its message goes: an edit
        // clears the message and the format is not judged again until the next Return. Of the two
        // messages, the vendor number's is left.
        QTest::keyClick(issuer, Qt::Key_Backspace);
        settleLayout();
        QCOMPARE(messages().size(), 1);
        QCOMPARE(view.card()->geometry().topLeft(), card.topLeft());
        QCOMPARE(placed(QStringLiteral("Key ID")), keyId);
        QCOMPARE(placed(QStringLiteral("Vendor number")), vendor);
    }

    // The rail draws each step as a circle: purple while current, a soft ube once done, a faint grey
    // ahead; a reader hears the step's number, title and whether it is done.
    void theRailDrawsItsSteps()
    {
        SignedInGuide guide;
        SetupGuideView &view = *guide.view;
        // ChooseFile has the raw value 3, so one picture holds all three looks: 2 is done, 3 is
        // current and 4 is still ahead.
        QVERIFY(guide.showsStep(Step::ChooseFile));
        const QImage shot = view.grab().toImage();
        // The largest difference in any one channel: (100, 50, 30) against (104, 50, 25) gives 5.
        const auto distance = [](const QColor &a, const QColor &b) {
            return std::max({ std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue()) });
        };
        // Lays a translucent colour over an opaque one, channel by channel. With alpha 0.18, a
        // value of 100 over 200 gives 200 * 0.82 + 100 * 0.18 = 182.
        const auto over = [](const QColor &under, const QColor &top) {
            const double a = top.alphaF();
            return QColor::fromRgbF(float(under.redF() * (1 - a) + top.redF() * a), float(under.greenF() * (1 - a) + top.greenF() * a),
                                    float(under.blueF() * (1 - a) + top.blueF() * a));
        };
        struct Expected
        {
            // Counted from 0 like the enum, while the spoken name counts from 1, so raw 2 is "Step
            // 3".
            int raw;
            QColor fill;
            QString name;
        };
        const QList<Expected> rows {
            { 2, BrandColor::ube.color(0.18), QStringLiteral("Step 3, Add its IDs, done") },
            { 3, BrandColor::purple.color(), QStringLiteral("Step 4, Choose the .p8") },
            { 4, RDColor::secondary.color(0.12), QStringLiteral("Step 5, Check and sync") },
        };
        for (const Expected &row : rows) {
            auto *item = view.findChild<StepRailItem *>(QStringLiteral("railStep%1").arg(row.raw));
            QVERIFY(item);
            const QRectF circle = item->circleRect();
            QCOMPARE(circle.size(), QSizeF(26, 26));
            // Left of the number or the checkmark, inside the circle; the card itself just beside it.
            const QPoint inside = item->mapTo(&view, QPointF(circle.left() + 4, circle.center().y()).toPoint());
            const QPoint beside = item->mapTo(&view, QPointF(circle.left() - 6, circle.center().y()).toPoint());
            // A translucent fill depends on what is behind it, so the expected colour is worked
            // out from the card's pixel next to the circle and not written down as a constant.
            const QColor expected = over(shot.pixelColor(beside), row.fill);
            // Up to 6 per channel is allowed, which leaves room for rounding in the blend.
            QVERIFY2(distance(shot.pixelColor(inside), expected) <= 6,
                     qPrintable(QStringLiteral("step %1: %2, not %3").arg(row.raw + 1).arg(shot.pixelColor(inside).name(), expected.name())));
            QCOMPARE(item->accessibleName(), row.name);
        }
        // A step that is still ahead cannot be chosen from the rail.
        QVERIFY(!view.findChild<StepRailItem *>(QStringLiteral("railStep4"))->isEnabled());
    }

    // Until the guide is finished its preview is only a picture: nothing in it is in the accessible
    // tree, so a reader cannot press what the pointer cannot reach. The finished guide shows it.
    void thePreviewIsHiddenFromReadersUntilFinished()
    {
        GuideFixture fx;
        fx.harness.signIn();
        fx.harness.storeKey();
        fx.make();
        QVERIFY(waitFor([&] { return fx.state->hasKey(); }));
        auto *model = new SetupModel(*fx.state, false);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *view = new SetupGuideView(*fx.state, fx.signIn.get(), *fx.store, {}, model, nullptr);
        layout->addWidget(view);
        window.resize(1000, 720);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The account's dashboard has to be behind the card first; a button added to an earlier
        // preview would be lost when the preview is replaced.
        QVERIFY(waitFor([&] { return view->frame().hasDashboard; }));
        // A real button inside the preview, so the test has something that could be pressed and
        // must stay out of reach.
        auto *behind = new QPushButton(QStringLiteral("Open"), view->preview());
        behind->show();
        settleLayout();
        // Every object a reader reaches from the window down.
        const auto reached = [&] {
            QList<QObject *> objects;
            QList<QAccessibleInterface *> open { QAccessible::queryAccessibleInterface(&window) };
            // Walks the tree with a list used as a stack. The limit of 5000 objects ends the walk
            // even if a node were reached again and again.
            while (!open.isEmpty() && objects.size() < 5000) {
                QAccessibleInterface *node = open.takeLast();
                objects << node->object();
                for (int i = 0; i < node->childCount(); ++i) {
                    if (QAccessibleInterface *child = node->child(i))
                        open << child;
                }
            }
            return objects;
        };
        QList<QObject *> objects = reached();
        // Finding the card and its primary button first proves that the walk works; without that,
        // the two absences below would mean little.
        QVERIFY(objects.contains(view->card()));
        QVERIFY(objects.contains(view->findChild<QWidget *>(QStringLiteral("primary"))));
        QVERIFY(!objects.contains(view->preview()));
        QVERIFY(!objects.contains(behind));

        // The stored key alone does not finish the guide; it takes a completed sync, which this
        // starts.
        fx.state->startSync();
        QVERIFY(settle(*fx.state));
        QVERIFY(waitFor([&] { return view->frame().finished; }));
        settleLayout();
        objects = reached();
        QVERIFY(objects.contains(view->preview()));
        QVERIFY(objects.contains(view->findChild<QWidget *>(QStringLiteral("bannerOpen"))));
    }

    // Return runs the step's primary action from anywhere in the card, typing the IDs included, and
    // does nothing while that action is not offered.
    void returnRunsThePrimaryAction()
    {
        SignedInGuide guide;
        SetupModel *model = guide.model;
        SetupGuideView &view = *guide.view;
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(model->step(), Step::CreateKey);
        // The key goes to the view itself and not to a field, so Return works without any input
        // having the focus.
        QTest::keyClick(&view, Qt::Key_Return);
        QCOMPARE(model->step(), Step::EnterIds);

        QVERIFY(waitFor([&] { return view.findChild<QLineEdit *>(QStringLiteral("Vendor number")); }));
        auto *issuer = view.findChild<QLineEdit *>(QStringLiteral("Issuer ID"));
        issuer->setFocus();
        QTest::keyClicks(issuer, kIssuer);
        QTest::keyClick(issuer, Qt::Key_Return); // the vendor number is still missing
        QCOMPARE(model->step(), Step::EnterIds);
        QVERIFY(model->fieldErrors().contains(SetupModel::Field::VendorNumber));
        auto *vendor = view.findChild<QLineEdit *>(QStringLiteral("Vendor number"));
        vendor->setFocus();
        QTest::keyClicks(vendor, QStringLiteral("85012345"));
        // The keypad's Enter is a key code of its own and arrives with a modifier, so a test for
        // plain Return alone would miss it.
        QTest::keyClick(vendor, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(model->step(), Step::ChooseFile);

        // Shift+Return is not the default button's key.
        model->setStep(Step::CreateKey);
        QTest::keyClick(&view, Qt::Key_Return, Qt::ShiftModifier);
        // Plain Return left this same step at the start of the test, so staying here is due to
        // Shift.
        QCOMPARE(model->step(), Step::CreateKey);
    }

    // Ticking the skip box takes the vendor number's message away and disables its field and link, on
    // the same widgets; unticking gives them back without the message.
    void skippingTheVendorNumberDisablesItsField()
    {
        GuideFixture fx;
        fx.harness.signIn();
        fx.make();
        auto *model = new SetupModel(*fx.state, false);
        SetupGuideView view(*fx.state, fx.signIn.get(), *fx.store, {}, model, nullptr);
        view.resize(1000, 720);
        view.show();
        model->setStep(Step::EnterIds);
        model->validateIds();
        settleLayout();
        const auto vendorMessageShown = [&view] {
            for (const QLabel *label : view.findChildren<QLabel *>()) {
                if (label->isVisible() && label->text().startsWith(QStringLiteral("Enter your vendor number")))
                    return true;
            }
            return false;
        };
        // Found by its text, as the test has no object name for it. The cast gives both return
        // statements the same type, which the lambda needs.
        const auto link = [&view] {
            for (QAbstractButton *button : view.findChildren<QAbstractButton *>()) {
                if (button->text() == QStringLiteral("Open Payments and Financial Reports"))
                    return button;
            }
            return static_cast<QAbstractButton *>(nullptr);
        };
        // A QPointer turns null when its widget is deleted, so the later comparison with a fresh
        // search fails if the field was rebuilt.
        const QPointer<QLineEdit> vendor = view.findChild<QLineEdit *>(QStringLiteral("Vendor number"));
        QVERIFY(vendor);
        QVERIFY(vendorMessageShown());
        // The vendor number's message and its link are not shown together; the link comes back
        // when the message goes.
        QVERIFY(!link()->isVisible());

        auto *skip = view.findChild<QCheckBox *>(QStringLiteral("skipVendor"));
        skip->click();
        settleLayout();
        QVERIFY(model->skipVendor());
        QVERIFY(!model->fieldErrors().contains(SetupModel::Field::VendorNumber));
        // Skipping clears only the vendor number's error; the empty issuer ID is still reported.
        QVERIFY(model->fieldErrors().contains(SetupModel::Field::IssuerId));
        QVERIFY(!vendorMessageShown());
        QCOMPARE(view.findChild<QLineEdit *>(QStringLiteral("Vendor number")), vendor.data());
        QVERIFY(!vendor->isEnabled());
        QVERIFY(link()->isVisible());
        QVERIFY(!link()->isEnabled());

        skip->click();
        settleLayout();
        QVERIFY(!model->skipVendor());
        QVERIFY(vendor->isEnabled());
        QVERIFY(link()->isEnabled());
        // Unticking does not check the fields again, so the empty vendor number stays without a
        // message for now.
        QVERIFY(!vendorMessageShown());
    }

    // The connected step follows the sync: a first sync that fails says why under the checklist, and a
    // later one that works takes the note away again.
    void aFailedFirstSyncSaysWhy()
    {
        GuideFixture fx;
        fx.harness.signIn();
        fx.harness.storeKey();
        // The failure is set before make(), so the first sync already meets it.
        fx.harness.sync->fail(SyncFailure(SyncError::server(QStringLiteral("The service is down for maintenance."))));
        fx.make();
        QVERIFY(waitFor([&] { return fx.state->hasKey(); }));
        auto *model = new SetupModel(*fx.state, false);
        SetupGuideView view(*fx.state, fx.signIn.get(), *fx.store, {}, model, nullptr);
        view.resize(1000, 720);
        view.show();
        QCOMPARE(model->step(), Step::Check);
        const auto shownAlert = [&view]() -> QString {
            auto *note = view.findChild<QLabel *>(QStringLiteral("syncAlert"));
            return note && note->isVisibleTo(&view) ? note->text() : QString();
        };
        fx.state->startSync();
        QVERIFY(waitFor([&] { return shownAlert().contains(QStringLiteral("The service is down for maintenance.")); }));

        // Replaces the failure with an ordinary outcome for the next sync.
        fx.harness.sync->answer = SyncOutcome {};
        fx.state->startSync();
        // All three must hold together: an empty note alone could also be seen while the second
        // sync is still running.
        QVERIFY(waitFor([&] { return !fx.state->syncing() && !fx.state->alert() && shownAlert().isEmpty(); }));
    }

    // A key file waiting in the usual folder is offered with where it was found; its name is the disk's
    // text, never markup.
    void theFoundFileSaysWhereItIs()
    {
        QTemporaryDir home;
        QVERIFY(QDir(home.path()).mkpath(QStringLiteral(".appstoreconnect/private_keys")));
        // The name holds both a tag and an entity. Read as markup it would show as a bold X and a
        // plain "<", and the comparison below would fail.
        const QString name = QStringLiteral("AuthKey_<b>X&lt;.p8");
        QFile file(home.filePath(QStringLiteral(".appstoreconnect/private_keys/") + name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file stays empty: its place and name are enough for it to be offered.
        file.close();
        // Points the search at the temporary folder and must be set before the guide looks for
        // files. The guard clears it even when a check below ends the test early.
        qputenv("VELMORA_HOME", home.path().toUtf8());
        const auto restore = qScopeGuard([] { qunsetenv("VELMORA_HOME"); });
        GuideFixture fx;
        fx.harness.signIn();
        fx.make();
        auto *model = new SetupModel(*fx.state, false);
        SetupGuideView view(*fx.state, fx.signIn.get(), *fx.store, {}, model, nullptr);
        view.resize(1000, 720);
        view.show();
        model->setStep(Step::ChooseFile);
        QVERIFY(waitFor([&] { return view.findChild<QLabel *>(QStringLiteral("foundFile")); }));
        auto *found = view.findChild<QLabel *>(QStringLiteral("foundFile"));
        // The label holds HTML, so it is turned into the text a user reads. The name comes through
        // whole only if its special characters were escaped: "<b>" as "&lt;b&gt;".
        QTextDocument shown;
        shown.setHtml(found->text());
        QCOMPARE(shown.toPlainText(), QStringLiteral("Found ") + name + QStringLiteral(" in ~/.appstoreconnect/private_keys"));
        bool lostCaption = false;
        // The caption about a lost file must still be there next to the offer.
        for (auto *label : view.card()->findChildren<QLabel *>())
            lostCaption = lostCaption || label->text().startsWith(QStringLiteral("Lost the file?"));
        QVERIFY(lostCaption);
    }

    void backgroundFollowsTheAccountsOverview()
    {
        GuideFixture fx;
        fx.make();
        // Notes the store of every page the guide asks for, which shows both how often a page is
        // made and for which account's store.
        QList<MainStore *> madeWith;
        auto *model = new SetupModel(*fx.state, false);
        SetupGuideView view(*fx.state, fx.signIn.get(), *fx.store, {}, model, nullptr);
        view.setOverviewPage([&](MainStore &store, QWidget *parent) -> QWidget * {
            madeWith.append(&store);
            auto *page = new QWidget(parent);
            page->setMinimumHeight(2000); // taller than the window: it keeps its height and is clipped
            return page;
        });
        view.resize(1000, 720);
        view.show();
        QCOMPARE(view.preview()->objectName(), QStringLiteral("glancePreview"));
        QCOMPARE(view.frame().previewBlur, 12.0);

        // The account appears after make(), so the state has to reload before the guide can change
        // its background.
        fx.harness.signIn();
        fx.state->reload();
        QVERIFY(waitFor([&] { return view.preview()->objectName() == QStringLiteral("dashboardPreview"); }));
        // One page for one account: the change of background did not build it twice.
        QCOMPARE(madeWith.size(), 1);
        QVERIFY(madeWith[0] == fx.store.get());
        QCOMPARE(view.frame().previewBlur, 10.0);
        auto *page = view.preview()->findChild<QWidget *>(QStringLiteral("previewPage"));
        QVERIFY(page);
        // With a margin of 24 on both sides the width is 1000 - 48 = 952. The height stays 2000
        // although the window has only 720, so the page is not squeezed.
        QCOMPARE(page->geometry(), QRect(24, SetupPreview::kHeaderHeight + 24, 1000 - 48, 2000));

        fx.state->signOut();
        QVERIFY(waitFor([&] { return view.preview()->objectName() == QStringLiteral("glancePreview"); }));
    }

    // The stand-in for the overview page follows the store's apps row by row: a renamed app keeps its
    // row, a new one gets one, a repeated id a second one, and one that leaves takes only its own.
    void previewAppsFollowTheStoreInPlace()
    {
        GuideFixture fx;
        QByteArray overview = kOverview;
        // The handler captures the text by reference, so assigning a new value to the variable
        // changes the service's next reply.
        fx.service.server().on("GET", "/api/v1/mac/overview", [&](const RecordedRequest &) { return FakeReply::json(overview); });
        fx.harness.signIn();
        fx.make();
        const auto reload = [&] {
            // The wait keeps the event loop running until the load is done. A QVERIFY here returns
            // only from the lambda, though it still marks the test as failed.
            auto loaded = fx.store->loadApps(true);
            QVERIFY(waitFor([&] { return loaded.isFinished(); }));
        };
        reload();
        AccountAppsPage page(*fx.store);
        const auto names = [&] {
            QStringList shown;
            // Direct children come in the order the page holds them, so the list checks the order
            // of the rows as well as their names.
            for (auto *row : page.findChildren<QWidget *>(QStringLiteral("previewApp"), Qt::FindDirectChildrenOnly))
                shown.append(row->findChild<QLabel *>()->text());
            return shown;
        };
        QCOMPARE(names(), QStringList({ QStringLiteral("First"), QStringLiteral("Second") }));
        QWidget *first = page.findChildren<QWidget *>(QStringLiteral("previewApp"), Qt::FindDirectChildrenOnly).first();
        // Watches the first row from here on and reports widgets created or destroyed inside it.
        WidgetCensus census(first);

        // The first "a1" is the renamed app, the second repeats its id, "a3" is new and "Second"
        // is gone, so two rows become three.
        overview = R"({"apps":[{"id":"a1","name":"First Plus","app_store_id":111,"country":"us","is_competitor":false},)"
                   R"({"id":"a1","name":"Copy","app_store_id":112,"country":"us","is_competitor":false},)"
                   R"({"id":"a3","name":"Third","app_store_id":333,"country":"us","is_competitor":false}]})";
        reload();
        // Widgets given up with deleteLater() exist until this event is handled. Sending it now
        // keeps a row on its way out from being counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(names(), QStringList({ QStringLiteral("First Plus"), QStringLiteral("Copy"), QStringLiteral("Third") }));
        QCOMPARE(page.findChildren<QWidget *>(QStringLiteral("previewApp"), Qt::FindDirectChildrenOnly).first(), first);
        // Nothing gone and nothing born means that the rename changed the text of the existing
        // label and did not rebuild the row.
        QCOMPARE(census.gone(), QStringList());
        QCOMPARE(census.born(), QStringList());
    }

    void gallery_data() { addAppearanceRows(); }
    // Takes a picture of the guide at each stage, once for each appearance, and checks the card's
    // layout along the way.
    void gallery()
    {
        QFETCH(bool, dark);
        const QString suffix = useAppearance(dark);
        GuideFixture fx;
        // The only scripted answer is pending, so the code stays on screen for its picture and no
        // approval moves the guide on.
        fx.service.scriptSignIn(fx.service.deviceCodeJson(5), { FakeVelmoraService::pollPending() });
        fx.make();
        QTemporaryDir home;
        const QString keyPath = writeFile(home, QStringLiteral("AuthKey_ABCD123456.p8"), keyOfSize(0));
        auto *model = new SetupModel(*fx.state, false);
        SetupGuideView view(*fx.state, fx.signIn.get(), *fx.store, {}, model, nullptr);
        view.resize(1000, 720);
        view.show();
        const auto shoot = [&](const QString &name) {
            settleLayout();
            // A layout fault returns from the lambda before the picture is saved; the test is
            // marked as failed but goes on to the next call.
            QCOMPARE(layoutFault(view.card()), QString());
            saveToGallery(view, QStringLiteral("guide-") + name + suffix);
        };
        shoot(QStringLiteral("1-sign-in"));
        view.findChild<QAbstractButton *>(QStringLiteral("signInButton"))->click();
        QVERIFY(waitFor([&] { return view.findChild<QLabel *>(QStringLiteral("userCode")); }));
        shoot(QStringLiteral("1-sign-in-code"));
        // The device sign-in must end before the account is signed in directly below, or two
        // sign-ins would be under way at once.
        fx.signIn->cancel();

        fx.harness.signIn();
        fx.state->reload();
        QVERIFY(waitFor([&] { return model->step() == Step::CreateKey && view.frame().hasDashboard; }));
        shoot(QStringLiteral("2-make-a-key"));
        model->setStep(Step::EnterIds);
        shoot(QStringLiteral("3-ids"));
        model->setIssuerId(QStringLiteral("not an issuer"));
        model->validateIds();
        shoot(QStringLiteral("3-ids-messages"));
        model->setIssuerId(kIssuer);
        model->setVendorNumber(QStringLiteral("85012345"));
        // Valid IDs move the guide on to the file step, and continuing there without a file brings
        // up the message for the next picture.
        model->validateIds();
        model->continueFromFile();
        shoot(QStringLiteral("4-key-file-missing"));
        // Loaded straight into the model, because this view was given no picker.
        model->loadKeyFile(keyPath);
        shoot(QStringLiteral("4-key-file"));
        model->continueFromFile();
        shoot(QStringLiteral("5-check"));
        // The answer is a function that can be swapped between checks: refused first for the error
        // picture, accepted later to let the guide finish.
        fx.harness.keyCheckAnswer = [] {
            return Expected<KeyCheckResult, KeyCheckFailure>(Unexpected(KeyCheckFailure(KeyCheckError::AppleRejected)));
        };
        model->check();
        QVERIFY(waitFor([&] { return model->checkError().has_value(); }));
        shoot(QStringLiteral("5-check-refused"));
        fx.harness.keyCheckAnswer = [] {
            KeyCheckResult result;
            result.access.sales = true;
            // Analytics still needing an admin does not make the check fail; the key is saved all
            // the same, as the wait for hasKey() below shows.
            result.access.analytics = AnalyticsAccess::NeedsAdmin;
            return Expected<KeyCheckResult, KeyCheckFailure>(result);
        };
        model->check();
        QVERIFY(waitFor([&] { return fx.state->hasKey(); }));
        QVERIFY(settle(*fx.state));
        QVERIFY(waitFor([&] { return view.frame().finished; }));
        settleLayout();
        // Saved directly and not through shoot, whose layout check is for the card, and the banner
        // has taken the card's place.
        saveToGallery(view, QStringLiteral("guide-6-done") + suffix);

        // A later sync brings the card back with its progress, until that sync ends.
        fx.harness.sync->waitForStop = true;
        fx.harness.sync->progressTexts = { QStringLiteral("Reading Sales reports") };
        fx.state->startSync();
        // waitForStop keeps the sync from ending by itself, so there is time to see the card
        // return and to picture its progress.
        QVERIFY(waitFor([&] { return fx.state->syncing() && view.card()->isVisible(); }));
        shoot(QStringLiteral("5-check-syncing"));
        // The appearance is shared by the whole process, so it goes back to the system's choice
        // for whatever runs next.
        AppearanceManager::instance().setChoice(AppAppearance::system);
    }
};

// The test class is declared in a .cpp, so the moc output for its Q_OBJECT has to be included at
// the end, after the class is complete.
VELMORA_TEST_MAIN(TestSetupGuide)
#include "tst_SetupGuide.moc"
