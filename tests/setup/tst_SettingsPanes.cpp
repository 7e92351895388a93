/*
 * Drives the settings panel as a user would, finding widgets by object name, clicking and typing,
 * and checks what they show as well as what reaches the secrets, the settings and the service.
 * Fixture ties the parts together: a test scripts the harness, make() builds the state and the
 * store from it, and open() puts the layer on top of both. Changes arrive through posted events
 * and futures, so tests call flush() or wait for a condition before they look. The layout tests
 * put single rows and panes at exact widths and compare rectangles, and gallery() saves pictures.
 */
#include "../app/AppStateHarness.h"
#include "KeyFileTesting.h"
#include "SetupWidgetTesting.h"

#include "app/BuildNumber.h"
#include "design/Appearance.h"
#include "design/Symbols.h"
#include "design/TextLabel.h"
#include "service/DeviceSignIn.h"
#include "setup/SettingsBlocks.h"
#include "setup/SettingsModel.h"
#include "setup/SettingsPanel.h"
#include "setup/SetupModel.h"
#include "setup/panes/AnalyticsSwitch.h"
#include "setup/panes/AppearancePane.h"
#include "setup/panes/AppsPane.h"
#include "setup/panes/KeyPane.h"
#include "setup/panes/PaneKit.h"
#include "setup/panes/SyncPane.h"
#include "store/MainStore.h"
#include "support/FakeTimers.h"
#include "support/HeldSecretStore.h"
#include "support/TestMain.h"
#include "support/WidgetCensus.h"
#include "support/WidthHost.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace velmora;
using namespace velmora::test;
using namespace std::chrono_literals;

namespace {

// Two own apps and one competitor. The panes count them apart, so this answer reads as "2 apps" in
// the account pane and "1 tracked" in the apps pane.
const QByteArray kOverview = R"({"account":{"firstName":"Ada","email":"ada@example.com"},"apps":[
    {"id":"a1","name":"First","app_store_id":111,"country":"us","is_competitor":false},
    {"id":"a2","name":"Second","app_store_id":222,"country":"gb","is_competitor":false},
    {"id":"c1","name":"Rival","app_store_id":333,"country":"us","is_competitor":true,"competes_with_app_id":"a1"}]})";
// The same account a little later: the first app renamed, a second competitor tracked.
const QByteArray kOverviewLater = R"({"account":{"firstName":"Ada","email":"ada@example.com"},"apps":[
    {"id":"a1","name":"First Plus","app_store_id":111,"country":"us","is_competitor":false},
    {"id":"a2","name":"Second","app_store_id":222,"country":"gb","is_competitor":false},
    {"id":"a3","name":"Third","app_store_id":444,"country":"de","is_competitor":false},
    {"id":"c1","name":"Rival","app_store_id":333,"country":"us","is_competitor":true,"competes_with_app_id":"a1"},
    {"id":"c2","name":"Other rival","app_store_id":555,"country":"us","is_competitor":true,"competes_with_app_id":"a2"}]})";
// The answer after "a1" was removed. The competitor tied to that app is gone with it, so the
// competitor count must fall to 0.
const QByteArray kOverviewWithoutFirst = R"({"account":{"firstName":"Ada","email":"ada@example.com"},"apps":[
    {"id":"a2","name":"Second","app_store_id":222,"country":"gb","is_competitor":false}]})";

// The state on the loopback service, the view store, and the panel with a scripted picker and timers.
struct Fixture
{
    // The order of these members matters. They are destroyed from the last to the first, so the
    // layer goes while the state, the store, the picker and the timers it was given still exist,
    // and the harness outlives them all.
    AppStateHarness harness;
    std::unique_ptr<AppState> state;
    QTemporaryDir data;
    QTemporaryDir files;
    std::unique_ptr<MainStore> store;
    FakeKeyFilePicker picker;
    // Built on the harness's clock, so advancing the timers also moves the time from which the
    // panes compute ages such as "Synced 1 minute ago".
    FakeTimers timers { harness.clock };
    std::unique_ptr<SettingsLayer> layer;

    // An empty overview leaves the route to the test.
    explicit Fixture(const QByteArray &overview = kOverview)
    {
        if (!overview.isEmpty())
            harness.server.on("GET", "/api/v1/mac/overview", FakeReply::json(overview));
    }

    // Call this after the harness has its secrets and settings, because the state starts from
    // them. A sign-in given to the harness later is noticed through the state's reload(). The
    // store needs the state, so the state comes first.
    void make()
    {
        state = harness.make();
        store = makeStoreFor(*state, data.path());
    }

    // The store names the pane and counts as open before the layer is built, so the layer starts
    // on the right pane. A second call replaces the layer, and references and pointers into the
    // former one are then invalid. The layer receives pointers to this fixture's picker and
    // timers, not copies.
    SettingsLayer &open(SettingsPane pane, SettingsLayer::Actions actions = {}, DeviceSignIn *signIn = nullptr)
    {
        store->setSettingsPane(pane);
        store->setSettingsOpen(true);
        layer = std::make_unique<SettingsLayer>(*state, *store, signIn, 10, std::move(actions), PaneSeams { &picker, &timers });
        layer->resize(1000, 720);
        layer->show();
        return *layer;
    }

    // The qualified name is needed: inside this member a plain writeFile would find the member
    // itself, not the helper of the same name. The file lies in the fixture's temporary directory
    // and goes with it.
    QString writeFile(const QString &name, const QByteArray &bytes) { return test::writeFile(files, name, bytes); }
    QString writeKey(const QString &name) { return writeFile(name, keyOfSize(0)); }
};

// The shown text of a label of either kind.
QString textOf(QWidget *root, const QString &name)
{
    QWidget *widget = find<QWidget>(root, name);
    if (auto *label = qobject_cast<TextLabel *>(widget))
        return label->text();
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    return QStringLiteral("<none>");
}

// The text beside a status dot.
QString dotText(QWidget *root, const QString &name)
{
    // The text is taken from the last label found inside the widget, so a label added behind it
    // would change the answer. A widget that is found must hold at least one label, because last()
    // may not be called on an empty list.
    QWidget *dot = find<QWidget>(root, name);
    return dot ? dot->findChildren<QLabel *>().last()->text() : QStringLiteral("<none>");
}

// Looks for a label whose whole text equals `text`, not for a part of it. Both label kinds are
// searched, and a label counts only while it and its parents are shown. A label scrolled out of
// view still counts.
bool showsText(QWidget *root, const QString &text)
{
    for (auto *label : root->findChildren<TextLabel *>()) {
        if (label->isVisible() && label->text() == text)
            return true;
    }
    for (auto *label : root->findChildren<QLabel *>()) {
        if (label->isVisible() && label->text() == text)
            return true;
    }
    return false;
}

// The text of the first visible error note, or nothing if none is visible. Hidden notes are passed
// over because a pane may keep one that has nothing to say at the moment.
std::optional<QString> noteText(QWidget *root)
{
    for (auto *note : root->findChildren<ErrorNote *>()) {
        if (note->isVisible())
            return note->text();
    }
    return std::nullopt;
}

// The future is taken by value; copies of a QFuture share one state, so the copy sees the original
// finish.
bool finishes(QFuture<void> future)
{
    return waitFor([&] { return future.isFinished(); });
}

// Widgets given to deleteLater() are not deleted by processEvents() alone, so their delete events
// are sent first. Without that a replaced widget would still be found by name. Deletions asked for
// during processEvents() wait for the next flush.
void flush()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// A settings block with the focus inside it, and a change of state that the block shows.
struct FocusCase
{
    // The pane that is open when the focus is set.
    SettingsPane pane;
    // Whether a key is stored before the state is made, which the rows on the key pane need.
    bool key = false;
    // Finds the widget that gets the focus, once the layer exists.
    std::function<QWidget *(QWidget *layer)> focus;
    // The blocks that must keep every widget they hold.
    QStringList blocks;
    // Makes the change. `overview` is the very text the service answers with, so assigning to it
    // decides what the next load brings.
    std::function<void(Fixture &fx, QByteArray &overview)> change;
    // Tells whether the new data is on screen. Without it a pane that ignored the change would
    // pass, since it would keep its widgets too.
    std::function<bool(QWidget *layer)> shows;
};

// The service's answer to a started sign-in. The tests look for its user code on the card, and the
// address must go to the browser, not onto the card.
const QByteArray kDeviceCode = "{\"device_code\":\"dev\",\"user_code\":\"WXYZ-1234\",\"verification_uri\":"
                               "\"https://example.com/device\",\"expires_in\":600,\"interval\":5}";
const QString kChooseKeyFile = QStringLiteral("Choose the .p8 key file App Store Connect gave you.");
const QString kNotKeyFile = QStringLiteral("That isn't the .p8 file. Download the key from App Store Connect and choose that file.");
const QString kChooseAdminKey = QStringLiteral("Choose the Admin key's .p8 file.");

// The width a window at its smallest leaves a pane in the settings panel's detail column, and a row
// inside one of the pane's cards.
constexpr int kNarrowPane = 372;
// The card's padding of 16 on either side is taken off: 372 - 32 = 340.
constexpr int kNarrowCardRow = kNarrowPane - 2 * 16;

// Every text label shown under `root` shows its whole text: one line is not shortened, wrapped lines
// are not clipped. The first one that does not, by its text.
std::optional<QString> cutText(QWidget *root)
{
    for (TextLabel *label : root->findChildren<TextLabel *>()) {
        // A hidden label may have no laid-out size yet, so its geometry says nothing.
        if (!label->isVisible())
            continue;
        // A wrapping label is cut when it is lower than its text needs at the current width. A
        // one-line label is cut when the text it would draw at that width differs from the full
        // text, as it does once it is shortened.
        const bool cut = label->hasHeightForWidth() ? label->height() < label->heightForWidth(label->width())
                                                    : label->shownText(label->width()) != label->text();
        if (cut)
            return label->text();
    }
    return std::nullopt;
}

// `widget`'s rectangle in `root`'s coordinates.
QRect rectIn(QWidget *root, const QWidget *widget)
{
    // `widget` must lie somewhere below `root`, which mapTo() requires. Note for comparisons that
    // right() and bottom() of a QRect are the last pixel inside, one less than left plus width or
    // top plus height.
    return QRect(widget->mapTo(root, QPoint(0, 0)), widget->size());
}

} // namespace

// Lets a FocusCase travel through a QVariant, as the values of a test table do. The macro
// specializes a Qt template, so it must stand outside the unnamed namespace.
Q_DECLARE_METATYPE(FocusCase)

class TestSettingsPanes : public QObject
{
    Q_OBJECT

private slots:
    // Over the window, as the application hosts it, Tab and Backtab cycle through the settings card
    // and never reach the dashboard behind the layer.
    void tabStaysInsideTheLayer()
    {
        // Builds its own window instead of calling open(), because the focus can escape only where
        // the layer has a sibling that accepts it.
        Fixture fx;
        fx.make();
        fx.store->setSettingsPane(SettingsPane::AppStoreConnect);
        fx.store->setSettingsOpen(true);
        QWidget window;
        auto *dashboard = new QLineEdit(&window);
        dashboard->setObjectName(QStringLiteral("dashboard"));
        // The window owns the layer and the line edit. It is declared after the fixture, so it is
        // destroyed first, while the state and the store the layer refers to are still alive.
        auto *layer = new SettingsLayer(*fx.state, *fx.store, nullptr, 10, {}, PaneSeams { &fx.picker, &fx.timers }, &window);
        window.resize(1000, 720);
        layer->setGeometry(window.rect());
        window.show();
        QApplication::setActiveWindow(&window);
        // Keyboard focus exists only in an active window; without this wait focusWidget() could be
        // null when the first key is sent.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        layer->setFocus();
        // Several rounds, because handling one event can queue another.
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();

        // Thirty presses in each direction carry the focus past the end of a short chain, so the
        // wrap-around is exercised as well as the steps.
        for (const Qt::Key key : { Qt::Key_Tab, Qt::Key_Backtab }) {
            QSet<QWidget *> seen;
            for (int i = 0; i < 30; ++i) {
                QTest::keyClick(QApplication::focusWidget(), key);
                QWidget *focused = QApplication::focusWidget();
                // isAncestorOf() is false for the layer itself and for null, so each press has to
                // land on a widget inside the layer.
                QVERIFY2(layer->isAncestorOf(focused), qPrintable(focused ? focused->objectName() : QStringLiteral("(none)")));
                seen.insert(focused);
            }
            // A focus stuck on one widget would pass the check above; at least three different
            // widgets rule that out.
            QVERIFY(seen.size() > 2);
        }
        QVERIFY(!dashboard->hasFocus());
    }

    // A change of the state, the store or the open pane updates each block in place: the widget with
    // the focus (or the caret) stays, focused, and the block shows the new data.
    void blocksKeepTheFocusWhenTheStateChanges_data()
    {
        QTest::addColumn<FocusCase>("c");
        // These helpers return a finder, not a widget, because the layer does not exist while the
        // table is filled. The name is captured by value, since the finder runs long after the
        // helper's argument is gone.
        const auto named = [](const QString &name) {
            return [name](QWidget *layer) { return find<QWidget>(layer, name); };
        };
        const auto titled = [](const QString &title) {
            return [title](QWidget *layer) -> QWidget * { return buttonTitled(layer, title); };
        };
        // Shared by the rows that reload the apps: it swaps the service's answer, then waits for
        // the store to fetch it. A QVERIFY in a lambda leaves just the lambda, though the failure
        // is still recorded.
        const auto reload = [](Fixture &fx, QByteArray &overview) {
            overview = kOverviewLater;
            QVERIFY(finishes(fx.store->loadApps(true)));
        };
        // The recorded access has its first two fields true and analytics on, which must give
        // exactly three visible marks named "on". The marks are counted across the layer, so
        // another visible label with that accessible name would break the row.
        QTest::newRow("key pane, a check finds more access") << FocusCase {
            SettingsPane::AppStoreConnect, true, named(QStringLiteral("replaceKey")),
            { QStringLiteral("keyCard"), QStringLiteral("bringsInCard") },
            [](Fixture &fx, QByteArray &) {
                fx.state->recordAccess(KeyAccess { true, true, AnalyticsAccess::On }, {}, { { 111, QStringLiteral("First") } });
            },
            [](QWidget *layer) {
                const auto marks = layer->findChildren<QLabel *>();
                return std::count_if(marks.begin(), marks.end(), [](QLabel *mark) {
                    return mark->isVisible() && mark->accessibleName() == QStringLiteral("on");
                }) == 3;
            } };
        // The sync is told to fail before it starts, and the row waits for the state to settle, so
        // the refusal has reached the key card when the text is read.
        QTest::newRow("key pane, Apple rejects the key") << FocusCase {
            SettingsPane::AppStoreConnect, true, named(QStringLiteral("recheckKey")), { QStringLiteral("keyCard") },
            [](Fixture &fx, QByteArray &) {
                fx.harness.sync->fail(SyncFailure(SyncError::appleRejected()));
                fx.state->startSync();
                QVERIFY(settle(*fx.state));
            },
            [](QWidget *layer) { return dotText(layer, QStringLiteral("keyStatus")) == QStringLiteral("Apple rejected the key"); } };
        // Signing out leaves the key stored, so the card stays and just its check is disabled.
        // Remove key keeps the focus, since it works without a sign-in.
        QTest::newRow("key pane, signed out elsewhere") << FocusCase {
            SettingsPane::AppStoreConnect, true, named(QStringLiteral("removeKey")), { QStringLiteral("keyCard") },
            [](Fixture &fx, QByteArray &) { fx.state->signOut(); },
            [](QWidget *layer) { return !find<QWidget>(layer, QStringLiteral("recheckKey"))->isEnabled(); } };
        // The later overview holds five entries, three of them own apps, so the detail must read
        // "3 apps". The button is found by its title.
        QTest::newRow("account pane, the apps reload") << FocusCase {
            SettingsPane::Account, false, titled(QStringLiteral("Sign out")), { QStringLiteral("accountCard") }, reload,
            [](QWidget *layer) { return textOf(layer, QStringLiteral("accountDetail")) == QStringLiteral("3 apps · ada@example.com"); } };
        QTest::newRow("apps pane, the apps reload") << FocusCase {
            SettingsPane::Apps, false,
            [](QWidget *layer) { return find<QWidget>(find<QWidget>(layer, QStringLiteral("appRow_a1")), QStringLiteral("removeApp")); },
            { QStringLiteral("appRow_a1"), QStringLiteral("competitorsCard") }, reload,
            [](QWidget *layer) {
                return showsText(layer, QStringLiteral("First Plus")) && showsText(layer, QStringLiteral("Third"))
                    && textOf(layer, QStringLiteral("competitorCount")) == QStringLiteral("2 tracked");
            } };
        QTest::newRow("apps pane, the competitors button") << FocusCase {
            SettingsPane::Apps, false, named(QStringLiteral("openCompetitors")), { QStringLiteral("competitorsCard") }, reload,
            [](QWidget *layer) { return textOf(layer, QStringLiteral("competitorCount")) == QStringLiteral("2 tracked"); } };
        // The focus is on the button of a pane that is not open yet. Opening it has to move the
        // checked mark and the title without rebuilding the list.
        QTest::newRow("pane list, another pane opens") << FocusCase {
            SettingsPane::Account, false, named(QStringLiteral("pane_apps")), { QStringLiteral("paneList") },
            [](Fixture &fx, QByteArray &) { fx.store->setSettingsPane(SettingsPane::Apps); },
            [](QWidget *layer) {
                return find<QAbstractButton>(layer, QStringLiteral("pane_apps"))->isChecked()
                    && !find<QAbstractButton>(layer, QStringLiteral("pane_account"))->isChecked()
                    && textOf(layer, QStringLiteral("paneTitle")) == QStringLiteral("Apps");
            } };
    }

    void blocksKeepTheFocusWhenTheStateChanges()
    {
        QFETCH(FocusCase, c);
        // The empty overview keeps the fixture from adding its fixed route, so the one below can
        // answer with whatever `overview` holds at the time of each request.
        Fixture fx { QByteArray() };
        QByteArray overview = kOverview;
        fx.harness.server.on("GET", "/api/v1/mac/overview", [&](const RecordedRequest &) { return FakeReply::json(overview); });
        fx.harness.signIn();
        if (c.key)
            fx.harness.storeKey();
        fx.make();
        // The first data must be there before the layer is built. Otherwise the change would be a
        // first filling of the blocks, which may create widgets, and not an update.
        QVERIFY(finishes(fx.store->loadApps(true)));
        SettingsLayer &layer = fx.open(c.pane);
        QApplication::setActiveWindow(&layer);
        QVERIFY(QTest::qWaitForWindowActive(&layer));
        // Finishes what building the layer left queued, so that none of it is mistaken for an
        // effect of the change.
        flush();

        // A QPointer turns null when its widget is deleted, so the check after the change tells a
        // kept widget from a new one with the same name.
        QPointer<QWidget> focused = c.focus(&layer);
        QVERIFY(focused);
        focused->setFocus();
        QCOMPARE(QApplication::focusWidget(), focused.data());
        // Taken before the change. Afterwards gone() must be empty for each block, so a block may
        // gain widgets but may not lose one it had.
        std::vector<std::unique_ptr<WidgetCensus>> censuses;
        for (const QString &block : std::as_const(c.blocks)) {
            QVERIFY2(find<QWidget>(&layer, block), qPrintable(block));
            censuses.push_back(std::make_unique<WidgetCensus>(find<QWidget>(&layer, block)));
        }

        c.change(fx, overview);
        // Needed before the checks: a widget that was only marked for deletion would still be
        // alive and would look as if it had been kept.
        flush();
        QVERIFY(c.shows(&layer));
        QVERIFY(focused);
        QCOMPARE(QApplication::focusWidget(), focused.data());
        for (const auto &census : censuses)
            QCOMPARE(census->gone(), QStringList());
    }

    // The key form keeps what is typed, and the caret in it, while the sign-in it waits for changes.
    void keyFormKeepsTheCaretWhenTheSignInChanges()
    {
        Fixture fx;
        fx.make();
        SettingsLayer &layer = fx.open(SettingsPane::AppStoreConnect);
        QApplication::setActiveWindow(&layer);
        QVERIFY(QTest::qWaitForWindowActive(&layer));
        find<QAbstractButton>(&layer, QStringLiteral("showKeyForm"))->click();
        flush();
        auto *issuer = find<QLineEdit>(&layer, QStringLiteral("Issuer ID"));
        issuer->setFocus();
        QTest::keyClicks(issuer, QStringLiteral("69a6de70"));
        // Position 3 of 8 typed characters is deliberate. Setting the text again would put the
        // caret at the end, so a form that refills its fields would be noticed even with the same
        // text in them.
        issuer->setCursorPosition(3);
        QVERIFY(!find<QAbstractButton>(&layer, QStringLiteral("checkAndSave"))->isEnabled());

        // The sign-in happens in the harness's secrets behind the state's back; reload() makes the
        // state read them again.
        fx.harness.signIn();
        fx.state->reload();
        QVERIFY(settle(*fx.state));
        flush();
        QVERIFY(fx.state->signedIn());
        QVERIFY(find<QAbstractButton>(&layer, QStringLiteral("checkAndSave"))->isEnabled());
        // Compares pointers: it has to be the same line edit, not a new one with the same name and
        // text.
        QCOMPARE(find<QLineEdit>(&layer, QStringLiteral("Issuer ID")), issuer);
        QCOMPARE(QApplication::focusWidget(), issuer);
        QCOMPARE(issuer->text(), QStringLiteral("69a6de70"));
        QCOMPARE(issuer->cursorPosition(), 3);
    }

    void keyPaneChecksReplacesAndRemoves()
    {
        Fixture fx;
        fx.harness.signIn();
        fx.harness.storeKey();
        fx.make();
        // Collects the argument of each call to the setup action. One entry of true later proves
        // both that it was called once and that it was told an existing key is being replaced.
        QList<bool> setups;
        SettingsLayer &layer = fx.open(SettingsPane::AppStoreConnect, { {}, [&](bool replacing) { setups.append(replacing); } });
        QCOMPARE(dotText(&layer, QStringLiteral("keyStatus")), QStringLiteral("Connected"));
        // The title shows the last four characters of the stored key ID: OLDKEY1234 gives …1234.
        QCOMPARE(textOf(&layer, QStringLiteral("keyTitle")), QStringLiteral("API key …1234"));
        QCOMPARE(textOf(&layer, QStringLiteral("vendorValue")), QStringLiteral("85000000"));

        // A failed check shows Apple's refusal under the card and gives the button back.
        fx.harness.keyCheckAnswer = [] {
            return Expected<KeyCheckResult, KeyCheckFailure>(Unexpected(KeyCheckFailure(KeyCheckError::AppleRejected)));
        };
        find<QAbstractButton>(&layer, QStringLiteral("recheckKey"))->click();
        // The click only starts the check. The busy title and the disabled button are looked at
        // here, before the waiting below lets the answer arrive.
        flush();
        QCOMPARE(find<QAbstractButton>(&layer, QStringLiteral("recheckKey"))->text(), QStringLiteral("Checking with Apple…"));
        QVERIFY(!find<QAbstractButton>(&layer, QStringLiteral("recheckKey"))->isEnabled());
        QVERIFY(waitFor([&] { return noteText(&layer).has_value(); }));
        QVERIFY(noteText(&layer)->startsWith(QStringLiteral("Apple didn't accept this key.")));
        QVERIFY(find<QAbstractButton>(&layer, QStringLiteral("recheckKey"))->isEnabled());

        // A sync that Apple refuses marks the key; the card's buttons stay usable.
        fx.harness.sync->fail(SyncFailure(SyncError::appleRejected()));
        // This failure comes through the sync, not through the pane's own check, so it has to
        // reach the status dot by way of the state.
        fx.state->startSync();
        QVERIFY(settle(*fx.state));
        flush();
        QCOMPARE(dotText(&layer, QStringLiteral("keyStatus")), QStringLiteral("Apple rejected the key"));
        QVERIFY(noteText(&layer).has_value()); // the earlier message stays with the pane
        find<QAbstractButton>(&layer, QStringLiteral("replaceKey"))->click();
        QCOMPARE(setups, QList<bool> { true });
        // Replacing closes settings in the store and leaves the rest to the action. The layer
        // belongs to the fixture and stays, so the test can go on clicking in it.
        QVERIFY(!fx.store->settingsOpen());

        find<QAbstractButton>(&layer, QStringLiteral("removeKey"))->click();
        flush();
        QVERIFY(!fx.state->hasKey());
        // Removing the key has to clear each of its four parts but leave the token, because
        // forgetting the key must not sign the computer out.
        for (SecretKey key : { SecretKey::IssuerId, SecretKey::KeyId, SecretKey::VendorNumber, SecretKey::PrivateKey })
            QVERIFY(!fx.harness.secrets.peek(key));
        QCOMPARE(fx.harness.secrets.peek(SecretKey::Token), QStringLiteral("tok-123"));
        QVERIFY(find<QWidget>(&layer, QStringLiteral("keyInvitation"))->isVisible());
        QVERIFY(!find<QWidget>(&layer, QStringLiteral("keyCard"))->isVisible());
        QVERIFY(showsText(&layer, QStringLiteral("Not connected")));
    }

    // A keyring locked while the pane is open keeps the key Remove key asked it to forget: the card
    // comes back and says that the key was not removed.
    void keyPaneSaysWhenTheKeyringKeepsTheKey()
    {
        Fixture fx;
        LockedSecretStore keyring;
        // Written to the inner store while the keyring is unlocked. No vendor number is among the
        // values, and the pane still has to treat the key as stored.
        for (const auto &[key, value] : { std::pair(SecretKey::Token, QStringLiteral("tok-123")), std::pair(SecretKey::IssuerId, kIssuer),
                 std::pair(SecretKey::KeyId, QStringLiteral("OLDKEY1234")), std::pair(SecretKey::PrivateKey, QStringLiteral("old key text")) })
            (void)keyring.inner.write(value, key);
        fx.harness.otherSecrets = &keyring;
        fx.make();
        SettingsLayer &layer = fx.open(SettingsPane::AppStoreConnect);
        QVERIFY(find<QWidget>(&layer, QStringLiteral("keyCard"))->isVisible());

        // Locked after the state has read the key, so the removal fails at the keyring. The state
        // must then go on reporting a key, in line with what is really stored.
        keyring.locked = true;
        find<QAbstractButton>(&layer, QStringLiteral("removeKey"))->click();
        flush();
        QVERIFY(fx.state->hasKey());
        QVERIFY(find<QWidget>(&layer, QStringLiteral("keyCard"))->isVisible());
        QCOMPARE(textOf(&layer, QStringLiteral("keyTitle")), QStringLiteral("API key …1234"));
        QCOMPARE(noteText(&layer), std::optional(AppState::keyNotRemovedText(KeyringStatus::Locked)));
        QCOMPARE(keyring.stored(SecretKey::KeyId), std::optional(QStringLiteral("OLDKEY1234")));

        // The same button has to work once the keyring is unlocked; a failed removal may not leave
        // the card stuck. This time the stored value is gone too.
        keyring.locked = false;
        find<QAbstractButton>(&layer, QStringLiteral("removeKey"))->click();
        flush();
        QVERIFY(!fx.state->hasKey());
        QCOMPARE(keyring.stored(SecretKey::KeyId), std::nullopt);
        QVERIFY(!find<QWidget>(&layer, QStringLiteral("keyCard"))->isVisible());
    }

    void keyFormChoosesChecksAndSaves()
    {
        Fixture fx;
        fx.harness.signIn();
        fx.make();
        SettingsLayer &layer = fx.open(SettingsPane::AppStoreConnect);
        find<QAbstractButton>(&layer, QStringLiteral("showKeyForm"))->click();
        flush();
        auto *form = find<KeySetupForm>(&layer, QStringLiteral("keyForm"));
        QVERIFY(form && form->isVisible());
        // The fixture is signed in, so the hint that asks for a sign-in has no place on the form.
        QVERIFY(!showsText(&layer, QStringLiteral("Sign in to Velmora first, so we know which apps are yours.")));

        // Nothing is sent without a file.
        find<QAbstractButton>(form, QStringLiteral("checkAndSave"))->click();
        QCOMPARE(form->error(), kChooseKeyFile);

        // A file of 10,000 bytes is not read, and the form says so as the guide does; the key ID stays empty.
        // The dialog opens where the guide's does.
        fx.picker.answer = fx.writeFile(QStringLiteral("AuthKey_ZZZZ999999.p8"), keyOfSize(10000));
        form->chooseFile();
        QCOMPARE(form->error(), QStringLiteral("Couldn't read AuthKey_ZZZZ999999.p8. Choose the .p8 file App Store Connect gave you."));
        QVERIFY(!form->fileName());
        QCOMPARE(form->keyId(), QString());
        QCOMPARE(fx.picker.startFolder, SetupModel::keyFileStartFolder());
        QVERIFY(!fx.picker.startFolder.isEmpty());

        // The key ID field is still empty, so it is filled from the file's name:
        // AuthKey_ABCD123456.p8 gives ABCD123456. The button that opens the dialog then shows the
        // chosen file.
        fx.picker.answer = fx.writeKey(QStringLiteral("AuthKey_ABCD123456.p8"));
        form->chooseFile();
        QCOMPARE(form->error(), std::nullopt);
        QCOMPARE(form->keyId(), QStringLiteral("ABCD123456"));
        QCOMPARE(find<QAbstractButton>(form, QStringLiteral("chooseKeyFile"))->text(), QStringLiteral("AuthKey_ABCD123456.p8"));

        // A bad second choice keeps the first file; cancelling only clears the message.
        fx.picker.answer = fx.writeFile(QStringLiteral("notes.p8"), "hello");
        form->chooseFile();
        QCOMPARE(form->error(), kNotKeyFile);
        QCOMPARE(form->fileName(), QStringLiteral("AuthKey_ABCD123456.p8"));
        // An empty answer from the picker stands for a cancelled dialog.
        fx.picker.answer.reset();
        form->chooseFile();
        QCOMPARE(form->error(), std::nullopt);
        // The text of the first file has to survive as well, not just its name on the button.
        QVERIFY(form->hasKeyText());

        // A typed key ID the file's name contradicts is flagged; the file is still taken and the ID kept.
        find<QLineEdit>(form, QStringLiteral("Key ID"))->setText(QStringLiteral("ZZZZ999999"));
        fx.picker.answer = fx.writeKey(QStringLiteral("AuthKey_ABCD123456.p8"));
        form->chooseFile();
        QCOMPARE(form->error(), QStringLiteral("This file is for key ABCD123456, but you entered ZZZZ999999. Choose the file for "
                                               "that key, or go back and change the key ID."));
        QCOMPARE(form->fileName(), QStringLiteral("AuthKey_ABCD123456.p8"));
        QCOMPARE(form->keyId(), QStringLiteral("ZZZZ999999"));
        // Puts the ID back in line with the file, so that the next refusal can come from the
        // issuer ID alone.
        find<QLineEdit>(form, QStringLiteral("Key ID"))->setText(QStringLiteral("ABCD123456"));

        // The state answers a bad issuer ID without storing anything.
        QTest::keyClicks(find<QLineEdit>(form, QStringLiteral("Issuer ID")), QStringLiteral("nope"));
        form->checkAndSave();
        // The answer comes from the state and not from the form, so it may arrive later than the
        // call returns.
        QVERIFY(waitFor([&] { return form->error().has_value(); }));
        QVERIFY(form->error()->startsWith(QStringLiteral("That issuer ID isn't complete.")));
        QVERIFY(!fx.harness.secrets.peek(SecretKey::PrivateKey));
        QVERIFY(form->hasKeyText());

        // setText() replaces the wrong issuer ID; typing would have added to it.
        find<QLineEdit>(form, QStringLiteral("Issuer ID"))->setText(kIssuer);
        QTest::keyClicks(find<QLineEdit>(form, QStringLiteral("Vendor number")), QStringLiteral("85012345"));
        find<QAbstractButton>(form, QStringLiteral("checkAndSave"))->click();
        // Read straight after the click: the form has to show that it is busy at once, before an
        // answer is in.
        QCOMPARE(find<QAbstractButton>(form, QStringLiteral("checkAndSave"))->text(), QStringLiteral("Checking with Apple…"));
        // No answer is scripted here, so the harness's own one applies, and it accepts the key.
        // The key counts as present after that check, not after the click.
        QVERIFY(waitFor([&] { return fx.state->hasKey(); }));
        QCOMPARE(fx.harness.secrets.peek(SecretKey::KeyId), QStringLiteral("ABCD123456"));
        QCOMPARE(fx.harness.secrets.peek(SecretKey::VendorNumber), QStringLiteral("85012345"));
        // The form gives way to the card of the stored key, which may take another turn of the
        // event loop.
        QVERIFY(waitFor([&] { return find<QWidget>(&layer, QStringLiteral("keyCard"))->isVisible(); }));
        QVERIFY(settle(*fx.state));
    }

    void keyPaneWaitsForSignIn()
    {
        Fixture fx;
        // A key without a token: the pane has something to show but nobody is signed in. Checking
        // needs the sign-in, removing does not.
        fx.harness.storeKey();
        fx.make();
        SettingsLayer &layer = fx.open(SettingsPane::AppStoreConnect);
        QVERIFY(!find<QAbstractButton>(&layer, QStringLiteral("recheckKey"))->isEnabled());
        QVERIFY(find<QAbstractButton>(&layer, QStringLiteral("removeKey"))->isEnabled());
        // Removed through the state and not by the button, so the pane has to follow a change it
        // did not start.
        fx.state->removeKey();
        flush();
        find<QAbstractButton>(&layer, QStringLiteral("showKeyForm"))->click();
        flush();
        QVERIFY(showsText(&layer, QStringLiteral("Sign in to Velmora first, so we know which apps are yours.")));
        QVERIFY(!find<QAbstractButton>(&layer, QStringLiteral("checkAndSave"))->isEnabled());
        // Signing in elsewhere enables the form without losing it.
        fx.harness.signIn();
        fx.state->reload();
        // No flush() before this: the form has to follow the state as part of the reload itself.
        QVERIFY(find<QAbstractButton>(&layer, QStringLiteral("checkAndSave"))->isEnabled());
        QVERIFY(!showsText(&layer, QStringLiteral("Sign in to Velmora first, so we know which apps are yours.")));
        // Cancel leads from the form back to the invitation.
        buttonTitled(&layer, QStringLiteral("Cancel"))->click();
        flush();
        QVERIFY(find<QWidget>(&layer, QStringLiteral("keyInvitation")));
    }

    void analyticsSwitchForgetsTheAdminKey()
    {
        Fixture fx;
        fx.harness.signIn();
        fx.harness.storeKey();
        fx.make();
        // An access that needs the Admin key, together with a seen app, makes the pane show the
        // switch.
        fx.state->recordAccess(KeyAccess { true, true, AnalyticsAccess::NeedsAdmin }, {}, { { 111, QStringLiteral("First") } });
        SettingsLayer &layer = fx.open(SettingsPane::AppStoreConnect);
        auto *form = layer.findChild<AnalyticsSwitch *>();
        QVERIFY(form && form->isVisible());
        auto *keyId = find<QLineEdit>(form, QStringLiteral("adminKeyId"));
        auto *switchOn = find<QAbstractButton>(form, QStringLiteral("switchOnAnalytics"));

        // A missing file is reported before anything is sent, so the typed ID is kept. After a
        // refusal by the state or by Apple the inputs are cleared instead.
        QTest::keyClicks(keyId, QStringLiteral("TYPED12345"));
        switchOn->click();
        QCOMPARE(form->error(), kChooseAdminKey);
        QCOMPARE(form->keyId(), QStringLiteral("TYPED12345"));

        // A file that is no key is taken without a word; the state refuses it, and every input goes.
        fx.picker.answer = fx.writeFile(QStringLiteral("AuthKey_ADMIN12345.p8"), "hello");
        form->chooseFile();
        // Choosing a file does not take the earlier message away, and it does not replace a typed
        // ID by the one in the file's name, ADMIN12345.
        QCOMPARE(form->error(), kChooseAdminKey);
        QCOMPARE(form->keyId(), QStringLiteral("TYPED12345"));
        QCOMPARE(find<QAbstractButton>(form, QStringLiteral("chooseAdminKey"))->text(), QStringLiteral("AuthKey_ADMIN12345.p8"));
        switchOn->click();
        // The inputs are cleared when the attempt ends, so the checks have to wait for it.
        QVERIFY(waitFor([&] { return !form->busy(); }));
        QCOMPARE(form->error(), QStringLiteral("That isn't the .p8 file. Download the Admin key and choose that file."));
        QCOMPARE(form->keyId(), QString());
        QVERIFY(!form->fileName() && !form->hasKeyText());
        // A second click without a new file proves that the refused key is really gone: the form
        // asks for a file again.
        switchOn->click();
        QCOMPARE(form->error(), kChooseAdminKey);

        // Apple refuses a key without the Admin role.
        fx.harness.analyticsAnswer = [] { return AppleResult<Done>(Unexpected(AppleFailure(AppleError { 403, QStringLiteral("Forbidden") }))); };
        fx.picker.answer = fx.writeKey(QStringLiteral("AuthKey_ADMIN12345.p8"));
        form->chooseFile();
        // The refusal emptied the ID field, so this time the ID comes from the file's name.
        QCOMPARE(form->keyId(), QStringLiteral("ADMIN12345"));
        switchOn->click();
        QCOMPARE(switchOn->text(), QStringLiteral("Switching on…"));
        QVERIFY(!switchOn->isEnabled());
        QVERIFY(waitFor([&] { return !form->busy(); }));
        QCOMPARE(form->error(), QStringLiteral("This key can't switch on analytics. It needs the Admin role. You can revoke it right after."));
        QCOMPARE(form->keyId(), QString());
        // A real key that Apple refused must be forgotten just as the unusable file was.
        QVERIFY(!form->hasKeyText());

        // Switched on: the check that follows reports analytics on and the card goes.
        fx.harness.analyticsAnswer = [] { return AppleResult<Done>(Done {}); };
        // The answer to the check that follows a successful switch. It has to report analytics as
        // on, because that is what takes the card away.
        fx.harness.keyCheckAnswer = [] {
            KeyCheckResult result;
            result.access = KeyAccess { true, true, AnalyticsAccess::On };
            result.matched = { ASCApp { 111, QStringLiteral("First"), {}, {} } };
            return Expected<KeyCheckResult, KeyCheckFailure>(result);
        };
        // The picker still holds the key file from the step before, so it needs no new answer.
        form->chooseFile();
        switchOn->click();
        // The form deletes itself from the pane on success, so it may not be touched through
        // `form` any more; the QPointer shows when it is gone.
        QPointer<AnalyticsSwitch> guard(form);
        QVERIFY(waitFor([&] { return !guard; }));
        QVERIFY(!layer.findChild<QWidget *>(QStringLiteral("analyticsCard")));
        // The Admin key must not take the place of the stored key: both the key text and the key
        // ID are still the old ones.
        QCOMPARE(fx.harness.secrets.peek(SecretKey::PrivateKey), QStringLiteral("old key text"));
        QCOMPARE(fx.harness.secrets.peek(SecretKey::KeyId), QStringLiteral("OLDKEY1234"));
        QVERIFY(settle(*fx.state));
    }

    void panesSayWhileTheKeyringIsSlow_data()
    {
        // The pane travels through the table as an int and is cast back in the test.
        QTest::addColumn<int>("pane");
        QTest::addColumn<QString>("button");
        QTest::newRow("signing out") << int(SettingsPane::Account) << QStringLiteral("Sign out");
        QTest::newRow("removing the key") << int(SettingsPane::AppStoreConnect) << QStringLiteral("Remove key");
    }
    void panesSayWhileTheKeyringIsSlow()
    {
        QFETCH(int, pane);
        QFETCH(QString, button);
        Fixture fx;
        // A secret store whose calls can be made to wait, as a slow keyring would. It is filled
        // through its inner store, which the holding does not affect.
        HeldSecretStore held;
        (void)held.inner.write(QStringLiteral("tok-123"), SecretKey::Token);
        (void)held.inner.write(kIssuer, SecretKey::IssuerId);
        (void)held.inner.write(QStringLiteral("OLDKEY1234"), SecretKey::KeyId);
        (void)held.inner.write(QStringLiteral("old key text"), SecretKey::PrivateKey);
        // Opened for the start, so that the state can read its secrets.
        held.release();
        fx.harness.otherSecrets = &held;
        // The state's own time limit runs on the same fake timers, which lets the test reach it
        // without waiting in real time.
        fx.harness.timers = &fx.timers;
        fx.make();
        // The reads made at the start have to be over and their notice gone. Otherwise the waiting
        // text could come from them and not from the button.
        QVERIFY(waitFor([&] { return fx.state->isReady() && held.waiting() == 0 && !fx.state->keyringNotice(); }));
        SettingsLayer &layer = fx.open(SettingsPane(pane));
        QVERIFY(!showsText(&layer, AppState::keyringWaitingText()));

        // From here on the keyring does not answer, so the removal the click asks for stays open
        // while the test looks at the pane.
        held.hold();
        buttonTitled(&layer, button)->click();
        flush();
        QVERIFY(waitFor([&] { return held.waiting() > 0; }));
        QVERIFY(showsText(&layer, AppState::keyringWaitingText()));
        // Reaching the time limit exactly is enough to turn the waiting text into the one about a
        // silent keyring. The operation itself is still waiting.
        fx.timers.advance(fx.harness.keyringTimeLimit);
        QVERIFY(showsText(&layer, AppState::keyringSilentText()));

        // A late answer still has to count: once the held calls are through, the notice goes by
        // itself.
        held.release();
        QVERIFY(waitFor([&] { return held.waiting() == 0 && !fx.state->keyringNotice(); }));
        flush();
        QVERIFY(!showsText(&layer, AppState::keyringSilentText()));
        // A keyring call on the main thread would freeze the window for as long as the keyring is
        // slow, so there may be none from the start to the end of the test.
        QCOMPARE(held.mainThreadCalls(), 0);
    }

    void accountPaneSignsOutAndFollowsTheSignIn()
    {
        Fixture fx;
        fx.harness.signIn();
        fx.harness.server.on("POST", "/api/v1/device/code", FakeReply::json(kDeviceCode));
        // The request for the token stays unanswered, which keeps the sign-in waiting for approval
        // while its card is examined.
        FakeReply hang;
        hang.hang = true;
        fx.harness.server.on("POST", "/api/v1/device/token", hang);
        fx.make();
        QVERIFY(finishes(fx.store->loadApps(true)));
        QList<QUrl> opened;
        // Instead of opening a browser the sign-in hands each address to the test, which counts
        // them.
        DeviceSignIn signIn({ fx.harness.transport, fx.harness.sleeper, fx.harness.clock, QStringLiteral("1.0 (1); Test"),
                              [&](const QUrl &url) { opened.append(url); } });
        SettingsLayer &layer = fx.open(SettingsPane::Account, {}, &signIn);
        QCOMPARE(textOf(&layer, QStringLiteral("accountName")), QStringLiteral("Ada"));
        QCOMPARE(textOf(&layer, QStringLiteral("accountDetail")), QStringLiteral("2 apps · ada@example.com"));

        buttonTitled(&layer, QStringLiteral("Sign out"))->click();
        flush();
        QVERIFY(!fx.state->signedIn());
        // Signing out has to delete the stored token as well as change what the pane shows.
        QVERIFY(!fx.harness.secrets.peek(SecretKey::Token));
        QVERIFY(find<QWidget>(&layer, QStringLiteral("signInCard"))->isVisible());
        // The user signed out here, so the general sentence is due and not the one that says the
        // service ended the sign-in.
        QVERIFY(showsText(&layer, QStringLiteral("Sign in so this computer knows which apps are yours. No password here: you approve it in your browser.")));

        find<QAbstractButton>(&layer, QStringLiteral("startSignIn"))->click();
        QVERIFY(waitFor([&] { return textOf(&layer, QStringLiteral("userCode")) == QStringLiteral("WXYZ-1234"); }));
        // The browser is opened once by the sign-in itself. The button adds the second opening, so
        // a repeated automatic one would show in either count.
        QCOMPARE(opened.size(), 1);
        QVERIFY(!showsText(&layer, QStringLiteral("https://example.com/device")));
        buttonTitled(&layer, QStringLiteral("Open browser again"))->click();
        QCOMPARE(opened.size(), 2);
        buttonTitled(&layer, QStringLiteral("Cancel"))->click();
        flush();
        QCOMPARE(signIn.phase(), DeviceSignIn::Phase::idle());
        QVERIFY(find<QAbstractButton>(&layer, QStringLiteral("startSignIn"))->isVisible());
        // Ends the unanswered request before the server goes away with the fixture.
        fx.harness.server.releaseHangs();
    }

    void appsPaneRemovesAnApp()
    {
        Fixture fx { QByteArray() };
        fx.harness.signIn();
        bool removed = false;
        int actions = 0;
        QByteArray lastBody;
        // The overview follows the flag that the second removal sets. The row can therefore
        // disappear through a real reload and not through a guess of the pane.
        fx.harness.server.on("GET", "/api/v1/mac/overview", [&](const RecordedRequest &) {
            return FakeReply::json(removed ? kOverviewWithoutFirst : kOverview);
        });
        fx.harness.server.on("POST", "/api/v1/mac/actions", [&](const RecordedRequest &request) {
            lastBody = request.body;
            // The first request is refused and the second succeeds, so one test covers the
            // message, the retry and the removal.
            if (++actions == 1) {
                // Answered a little later, so that the row is seen busy whatever the machine's load.
                FakeReply refusal = FakeReply::json(R"({"error":"Nope."})", 500);
                refusal.delay = std::chrono::milliseconds(300);
                return refusal;
            }
            removed = true;
            return FakeReply::json(R"({"data":null})");
        });
        fx.make();
        QVERIFY(finishes(fx.store->loadApps(true)));
        SettingsLayer &layer = fx.open(SettingsPane::Apps);
        QCOMPARE(textOf(&layer, QStringLiteral("competitorCount")), QStringLiteral("1 tracked"));
        auto *check = find<QAbstractButton>(&layer, QStringLiteral("checkRanks"));
        QCOMPARE(check->text(), QStringLiteral("Check ranks now"));
        QVERIFY(!check->isEnabled()); // no key stored

        // The row is deleted once the reloaded apps no longer contain it, so it is held by a
        // QPointer that can be waited on.
        QPointer<AppSettingsRow> row = find<AppSettingsRow>(&layer, QStringLiteral("appRow_a1"));
        QVERIFY(row && find<AppSettingsRow>(&layer, QStringLiteral("appRow_a2")));
        // The first click sends nothing; it opens the question inside the row, and the confirm
        // button there sends the request.
        find<QAbstractButton>(row, QStringLiteral("removeApp"))->click();
        QVERIFY(row->confirming());
        QVERIFY(showsText(row, QStringLiteral("Its searches, ranks and competitors are deleted. This can't be undone.")));
        auto *confirm = find<QAbstractButton>(row, QStringLiteral("confirmRemove"));
        confirm->click();
        // Disabled at once, so a second click cannot send the removal twice. The delayed refusal
        // leaves time to see it.
        QVERIFY(!confirm->isEnabled());
        QVERIFY(waitFor([&] { return !row->working(); }));
        // The service's own message is shown, and the row goes on asking, so the user can confirm
        // again without starting over.
        QCOMPARE(row->error(), QStringLiteral("Nope."));
        QVERIFY(row->confirming());
        // Looks at the body that was really sent: the app is named by its id in the overview, not
        // by its App Store number.
        const QJsonObject sent = QJsonDocument::fromJson(lastBody).object();
        QCOMPARE(sent.value(QStringLiteral("action")).toString(), QStringLiteral("removeApp"));
        QCOMPARE(sent.value(QStringLiteral("appId")).toString(), QStringLiteral("a1"));

        // A second confirm clears the message before it sends; success reloads and the row goes.
        confirm->click();
        QCOMPARE(row->error(), std::nullopt);
        QVERIFY(waitFor([&] { return !row; }));
        QVERIFY(find<AppSettingsRow>(&layer, QStringLiteral("appRow_a2")));
        // The competitor belonged to the removed app, so its count goes down with the same reload.
        QCOMPARE(textOf(&layer, QStringLiteral("competitorCount")), QStringLiteral("0 tracked"));

        // Both buttons work the same way: they close settings and leave a wish in the store for
        // the window behind to carry out. Settings are opened again in between, so that the second
        // closing is seen for itself.
        find<QAbstractButton>(&layer, QStringLiteral("addApp"))->click();
        QVERIFY(!fx.store->settingsOpen());
        QVERIFY(fx.store->addAppRequested());
        fx.store->setSettingsOpen(true);
        find<QAbstractButton>(&layer, QStringLiteral("openCompetitors"))->click();
        QVERIFY(!fx.store->settingsOpen());
        QCOMPARE(fx.store->openSectionRequested(), QStringLiteral("competitors"));
    }

    void appsPaneWithoutApps()
    {
        // The one entry is a competitor, which does not count as an app, so the pane has to show
        // its empty state. The answer also has no account, and the load must still finish.
        Fixture fx { R"({"apps":[{"id":"c1","name":"Rival","app_store_id":333,"country":"us","is_competitor":true}]})" };
        fx.harness.signIn();
        fx.make();
        QVERIFY(finishes(fx.store->loadApps(true)));
        SettingsLayer &layer = fx.open(SettingsPane::Apps);
        QVERIFY(find<QWidget>(&layer, QStringLiteral("noApps"))->isVisible());
        QVERIFY(!find<QWidget>(&layer, QStringLiteral("competitorsCard"))->isVisible());

        // Without a view store nothing can be added.
        SettingsView bare(*fx.state, nullptr, nullptr, {});
        bare.setPane(SettingsPane::Apps);
        QVERIFY(!find<QAbstractButton>(&bare, QStringLiteral("addApp"))->isEnabled());
        QVERIFY(find<QWidget>(&bare, QStringLiteral("noApps")));
    }

    void syncPaneKeepsItsTimeCurrent()
    {
        Fixture fx;
        fx.harness.signIn();
        fx.harness.storeKey();
        // Stored relative to the harness's clock, so the age is 30 seconds whenever the test runs.
        fx.harness.settings.setValue(SettingKey::lastSuccessfulSync, fx.harness.clock.now().addSecs(-30));
        fx.make();
        SettingsLayer &layer = fx.open(SettingsPane::Sync);
        auto *pane = layer.findChild<SyncSection *>();
        QCOMPARE(pane->statusText(), QStringLiteral("Synced 30 seconds ago"));

        // Only the minute tick redraws it.
        fx.timers.advance(59s);
        QCOMPARE(pane->statusText(), QStringLiteral("Synced 30 seconds ago"));
        fx.timers.advance(1s);
        QCOMPARE(pane->statusText(), QStringLiteral("Synced 1 minute ago"));
        fx.timers.advance(60s);
        QCOMPARE(pane->statusText(), QStringLiteral("Synced 2 minutes ago"));
        // One timer is pending after two ticks, so each tick arms one successor and they do not
        // pile up.
        QCOMPARE(fx.timers.pendingCount(), 1);

        // A running sync shows its progress at once.
        fx.harness.sync->waitForStop = true;
        fx.harness.sync->progressTexts = { QStringLiteral("Reading Sales…") };
        auto *syncNow = find<QAbstractButton>(&layer, QStringLiteral("syncNow"));
        QVERIFY(syncNow->isEnabled());
        syncNow->click();
        QVERIFY(waitFor([&] { return pane->statusText() == QStringLiteral("Reading Sales…"); }));
        QCOMPARE(syncNow->text(), QStringLiteral("Syncing…"));
        QVERIFY(!syncNow->isEnabled());
        // Removing the key also ends the running sync. The button gets its title back but stays
        // disabled, because a sync needs a key.
        fx.state->removeKey();
        QVERIFY(settle(*fx.state));
        QCOMPARE(syncNow->text(), QStringLiteral("Sync now"));
        QVERIFY(!syncNow->isEnabled());

        // No installed copy: the toggle cannot change anything.
        QVERIFY(!find<QWidget>(&layer, QStringLiteral("openAtLogin"))->isEnabled());
        // The disabled toggle has to give its reason in a tooltip.
        QVERIFY(!find<QWidget>(&layer, QStringLiteral("openAtLogin"))->toolTip().isEmpty());

        // Leaving the pane leaves no tick behind.
        fx.store->setSettingsPane(SettingsPane::Account);
        flush();
        QCOMPARE(fx.timers.pendingCount(), 0);
    }

    // The updates row offers a check only where an updater can check, and says where updates come from
    // otherwise; either way it names this copy's version and build.
    void updatesRowFollowsTheUpdater()
    {
        // The version is a value of the whole process, so it is set before the panes that read it
        // are built.
        QCoreApplication::setApplicationVersion(QStringLiteral("1.4"));
        // The build may be absent, depending on how the tests were built, and then the row shows
        // "?" in its place. With a build of 52 the text would be "Version 1.4 (52)".
        const std::optional<QString> build = buildNumber();
        const QString versionRow = QStringLiteral("Version 1.4 (%1)").arg(build.value_or(QStringLiteral("?")));
        for (const bool checks : { true, false }) {
            Fixture fx;
            fx.make();
            int asked = 0;
            SettingsLayer::Actions actions;
            // Whether this action is set is the only difference between the two passes. An empty
            // one stands for a copy without an updater.
            if (checks)
                actions.checkForUpdates = [&asked] { ++asked; };
            SettingsLayer &layer = fx.open(SettingsPane::Sync, actions);
            QVERIFY2(showsText(&layer, versionRow), qPrintable(versionRow));
            auto *check = layer.findChild<QAbstractButton *>(QStringLiteral("checkForUpdates"));
            // The unused variant must not exist at all, hidden or not, so each pass looks for both
            // widgets and expects exactly one.
            QCOMPARE(check != nullptr, checks);
            QCOMPARE(layer.findChild<QWidget *>(QStringLiteral("updatesFromPackages")) != nullptr, !checks);
            if (check) {
                check->click();
                QCOMPARE(asked, 1);
            } else {
                QVERIFY(showsText(&layer, QStringLiteral("Updates come from your package manager.")));
            }
        }
    }

    // Each pane row shows its symbol; the open row sits on the selected fill and the row under the
    // pointer on the hover fill, which follows the pointer from row to row.
    void paneRowsShowSymbolsAndFollowThePointer()
    {
        // Asks for the code point first, because a pane whose symbol is unknown would otherwise
        // show up only as a blank spot in its row.
        for (SettingsPane pane : SettingsPanes::all())
            QVERIFY2(symbolCodepoint(SettingsPanes::symbol(pane)), qPrintable(SettingsPanes::symbol(pane)));
        Fixture fx;
        fx.make();
        SettingsLayer &layer = fx.open(SettingsPane::Account);
        layer.resize(1000, 720);
        layer.show();
        // Pointer events and hover painting need a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&layer));
        flush();
        auto *account = find<QWidget>(&layer, QStringLiteral("pane_account"));
        auto *apps = find<QWidget>(&layer, QStringLiteral("pane_apps"));
        auto *sync = find<QWidget>(&layer, QStringLiteral("pane_sync"));
        // Reads the row's fill near its left edge, at half its height. The sampled point has to
        // stay clear of the symbol and the title, or their colours would be compared instead.
        const auto fillOf = [](QWidget *row) { return QColor(row->grab().toImage().pixel(4, row->height() / 2)); };
        // The sync row is neither open nor under the pointer, so it gives the plain background to
        // compare with.
        const QColor chrome = fillOf(sync);
        QCOMPARE(fillOf(account), QColor(0xDFDFE8));
        QCOMPARE(fillOf(apps), chrome);
        QTest::mouseMove(apps, QPoint(20, apps->height() / 2));
        // The repaint after the move comes later, so the colour is polled until it matches.
        QTRY_COMPARE(fillOf(apps), QColor(0xE6E6EE));
        QTest::mouseMove(sync, QPoint(20, sync->height() / 2));
        QTRY_COMPARE(fillOf(sync), QColor(0xE6E6EE));
        // The fill has to leave the former row, not just appear on the new one.
        QCOMPARE(fillOf(apps), chrome);
    }

    // The Theme card: the stored choice is the ringed one; a click stores and applies its option at
    // once, and an unknown stored text reads as Automatic.
    void themeCardStoresAndAppliesTheChoice()
    {
        Fixture fx;
        // A text that is none of the known options. It has to be read as Automatic and, as the
        // check further down shows, must stay stored as it is until the user chooses.
        fx.harness.settings.setValue(SettingKey::appearance, QStringLiteral("sepia"));
        fx.make();
        SettingsLayer &layer = fx.open(SettingsPane::Appearance);
        flush();
        QVERIFY(find<QWidget>(&layer, QStringLiteral("themeCard")));
        const QList<AppearanceChoice *> choices = layer.findChildren<AppearanceChoice *>();
        QCOMPARE(choices.size(), 3);
        // Each choice carries the stored text of its option as its object name, so the same
        // function gives the text to look for and the text to expect in the settings.
        const auto choice = [&](AppAppearance option) {
            return find<AppearanceChoice>(&layer, appAppearanceText(option));
        };
        QVERIFY(choice(AppAppearance::system)->isChecked());
        QCOMPARE(fx.harness.settings.string(SettingKey::appearance), std::optional<QString>(QStringLiteral("sepia"))); // nothing written yet

        QTest::mouseClick(choice(AppAppearance::dark), Qt::LeftButton);
        QCOMPARE(fx.harness.settings.string(SettingKey::appearance), std::optional<QString>(QStringLiteral("dark")));
        // The manager is shared by the whole process, so the choice applies there as soon as it is
        // clicked and outlives this fixture.
        QCOMPARE(AppearanceManager::instance().choice(), AppAppearance::dark);
        QVERIFY(choice(AppAppearance::dark)->isChecked() && !choice(AppAppearance::system)->isChecked());

        // Assistive tools read the label and which one is chosen.
        QAccessibleInterface *dark = QAccessible::queryAccessibleInterface(choice(AppAppearance::dark));
        QCOMPARE(dark->text(QAccessible::Name), QStringLiteral("Dark"));
        QVERIFY(dark->state().checked);
        QVERIFY(!QAccessible::queryAccessibleInterface(choice(AppAppearance::light))->state().checked);

        // The thumbnails keep their own colours in either appearance.
        const QImage inDark = choice(AppAppearance::light)->grab().toImage();
        QTest::mouseClick(choice(AppAppearance::system), Qt::LeftButton);
        QCOMPARE(fx.harness.settings.string(SettingKey::appearance), std::optional<QString>(QStringLiteral("system")));
        QCOMPARE(QColor(inDark.pixel(100, 48)), QColor(0xF6F6F9)); // the light content area
        // Puts the shared manager back, so that the tests that follow do not inherit the choice.
        AppearanceManager::instance().setChoice(AppAppearance::system);
    }

    // Controls at a row's start and end share one line while it holds them at their own widths, the end
    // at the far edge; one pixel less and the end goes below, at the leading edge; narrower than the
    // start's own line and the start wraps too. The row is as high as what it holds, nothing overlaps.
    void splitRowPutsItsEndBelowWhereItDoesNotFit_data()
    {
        // The width: the start's own line or the whole row's one line, and what is added to it.
        QTest::addColumn<bool>("fromStartsLine");
        // Added to the chosen line's width, so each row sits a known number of pixels from a
        // limit. The rows with 0 and -1 test both sides of the two limits.
        QTest::addColumn<int>("added");
        QTest::addColumn<bool>("endBeside");
        QTest::addColumn<int>("startLines");
        QTest::newRow("room to spare") << false << 120 << true << 1;
        QTest::newRow("exact fit") << false << 0 << true << 1;
        QTest::newRow("one short") << false << -1 << false << 1;
        QTest::newRow("the start's line exactly") << true << 0 << false << 1;
        QTest::newRow("narrower than the start's line") << true << -1 << false << 2;
    }
    void splitRowPutsItsEndBelowWhereItDoesNotFit()
    {
        QFETCH(bool, fromStartsLine);
        QFETCH(int, added);
        QFETCH(bool, endBeside);
        QFETCH(int, startLines);
        QWidget host;
        auto *open = new QPushButton(QStringLiteral("Open in Claude"));
        auto *copy = new QPushButton(QStringLiteral("Copy address"));
        auto *pictures = new QPushButton(QStringLiteral("Pictures of each step…"));
        SplitRow *row = SplitRow::ofControls({ open, copy }, { pictures }, 10, nullptr);
        // The widths come from the buttons' own hints, so the test holds for any font. With hints
        // of 100, 90 and 140 the start's line is 200 and the whole row 350; "one short" then gives
        // 349 and "narrower than the start's line" 199.
        const int startsLine = open->sizeHint().width() + 10 + copy->sizeHint().width();
        const int oneLine = startsLine + 10 + pictures->sizeHint().width();
        QCOMPARE(row->sizeHint().width(), oneLine);
        const int width = (fromStartsLine ? startsLine : oneLine) + added;
        // A minimum above the width would keep the row from ever getting that narrow, and the
        // check below would measure another width.
        QVERIFY(row->minimumSizeHint().width() <= width);
        QVERIFY(showAtWidth(host, row, width));
        QCOMPARE(row->besideAt(width), endBeside);
        QCOMPARE(row->height(), row->heightForWidth(width));
        const QList<QWidget *> buttons { open, copy, pictures };
        for (QWidget *button : buttons) {
            // Each button has to lie fully inside the row, at its own size and clear of the
            // others, so a layout that squeezes or covers one to save space fails.
            QVERIFY(row->rect().contains(rectIn(row, button)));
            QCOMPARE(button->size(), button->sizeHint());
            for (QWidget *other : buttons)
                QVERIFY(button == other || !rectIn(row, button).intersects(rectIn(row, other)));
        }
        QCOMPARE(rectIn(row, open).topLeft(), QPoint(0, 0));
        // Two lines in the start mean that the second button stands under the first.
        QCOMPARE(rectIn(row, copy).top() > rectIn(row, open).top(), startLines == 2);
        if (endBeside) {
            // The last pixel inside a row of this width is width - 1, so the end touches the far
            // edge exactly.
            QCOMPARE(rectIn(row, pictures).right(), width - 1);
            QCOMPARE(rectIn(row, pictures).center().y(), rectIn(row, open).center().y());
        } else {
            QCOMPARE(rectIn(row, pictures).left(), 0);
            // Compared with the start's last button, because the start itself may have taken two
            // lines.
            QVERIFY(rectIn(row, pictures).top() > rectIn(row, copy).bottom());
        }
    }

    // A start whose title grows after the row was made moves the end below at a width where it had fit.
    void splitRowFollowsItsStartsTitles()
    {
        QWidget host;
        auto *check = new QPushButton(QStringLiteral("Check again"));
        auto *remove = new QPushButton(QStringLiteral("Remove key"));
        SplitRow *row = SplitRow::ofControls({ check }, { remove }, 8, nullptr);
        // Exactly the width of one line, with nothing to spare, so the longer title cannot fit
        // beside the other button.
        const int width = row->sizeHint().width();
        QVERIFY(showAtWidth(host, row, width));
        QCOMPARE(rectIn(row, remove).top(), rectIn(row, check).top());
        check->setText(QStringLiteral("Checking with Apple…"));
        // The new title asks for a layout through a posted event, so the move is waited for.
        QVERIFY(QTest::qWaitFor([&] { return rectIn(row, remove).top() > rectIn(row, check).bottom(); }));
        QVERIFY(!row->besideAt(width));
        QCOMPARE(row->height(), row->heightForWidth(width));
    }

    // An app's row and the stored key's row keep their texts whole beside their buttons while they fit,
    // and put the buttons under the texts in a narrow pane instead of cutting the storefront or the note.
    void rowsKeepTheirTextsWholeBesideTheirButtons_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("beside");
        for (const QString &row : { QStringLiteral("app"), QStringLiteral("app confirming"), QStringLiteral("key") }) {
            QTest::addRow("%s, wide", qPrintable(row)) << row << 600 << true;
            // The key's section is a whole pane and gets the pane's 372 pixels. An app's row lies
            // inside a card and gets the 340 that are left there.
            QTest::addRow("%s, narrow", qPrintable(row)) << row << (row == QStringLiteral("key") ? kNarrowPane : kNarrowCardRow) << false;
        }
    }
    void rowsKeepTheirTextsWholeBesideTheirButtons()
    {
        QFETCH(QString, row);
        QFETCH(int, width);
        QFETCH(bool, beside);
        Fixture fx;
        // Without a stored key the section would show no key card and there would be nothing to
        // measure. The app rows do not depend on it.
        fx.harness.storeKey();
        fx.make();
        QWidget host;
        QWidget *content = nullptr;
        QString text;
        QString button;
        if (row == QStringLiteral("key")) {
            content = new KeySection(*fx.state, {}, &fx.picker);
            text = QStringLiteral("keyKept");
            button = QStringLiteral("replaceKey");
        } else {
            const TrackedApp app { .id = QStringLiteral("a1"), .name = QStringLiteral("Fieldnotes"), .appStoreId = 6444000001,
                                   .country = QStringLiteral("us") };
            auto *appRow = new AppSettingsRow(app, 36, fx.store.get());
            content = appRow;
            text = QStringLiteral("storefront");
            button = QStringLiteral("removeApp");
            if (row == QStringLiteral("app confirming")) {
                // Clicked before the row is shown, so the row is laid out in its confirming form
                // from the start. The button to measure is then the one that confirms.
                find<QAbstractButton>(appRow, button)->click();
                button = QStringLiteral("confirmRemove");
            }
        }
        QVERIFY(showAtWidth(host, content, width));
        QVERIFY(content->minimumSizeHint().width() <= width);
        const std::optional<QString> cut = cutText(content);
        QVERIFY2(!cut, qPrintable(cut.value_or(QString())));
        const QRect texts = rectIn(content, find<QWidget>(content, text));
        const QRect controls = rectIn(content, find<QWidget>(content, button));
        QVERIFY(content->rect().contains(controls));
        // The buttons count as beside the texts when they begin above the measured text's lower
        // edge; below it they have a line of their own.
        QCOMPARE(controls.top() < texts.bottom(), beside);
        if (!beside)
            QCOMPARE(controls.left() >= texts.left(), true);
    }

    // The Theme card's three choices stand on one line where they fit and wrap onto further lines, at
    // their own size, in a narrower card, which holds all its lines.
    void themeChoicesWrapInANarrowCard_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("lines");
        QTest::newRow("wide") << 600 << 1;
        QTest::newRow("narrow window") << kNarrowPane << 2;
        QTest::newRow("one choice a line") << 200 << 3;
    }
    void themeChoicesWrapInANarrowCard()
    {
        QFETCH(int, width);
        QFETCH(int, lines);
        Fixture fx;
        fx.make();
        QWidget host;
        QWidget *card = appearancePane(*fx.state, nullptr);
        QVERIFY(showAtWidth(host, card, width));
        QVERIFY(card->minimumSizeHint().width() <= width);
        // Choices on one line share their top edge, so the number of different tops is the number
        // of lines.
        QSet<int> tops;
        const QList<AppearanceChoice *> choices = card->findChildren<AppearanceChoice *>();
        QCOMPARE(choices.size(), 3);
        for (AppearanceChoice *choice : choices) {
            // Wrapping has to be the answer to a lack of space; a choice that shrank to fit would
            // pass the line count but fail here.
            QCOMPARE(choice->size(), choice->sizeHint());
            QVERIFY(card->rect().contains(rectIn(card, choice)));
            tops.insert(rectIn(card, choice).top());
            for (AppearanceChoice *other : choices)
                QVERIFY(choice == other || !rectIn(card, choice).intersects(rectIn(card, other)));
        }
        QCOMPARE(tops.size(), lines);
    }

    // Where the package manager brings the updates, its sentence wraps beside the version in a narrow
    // card instead of being cut; the version stays whole.
    void updatesSentenceWrapsBesideTheVersion_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("oneLine");
        QTest::newRow("wide") << 600 << true;
        QTest::newRow("narrow window") << kNarrowPane << false;
    }
    void updatesSentenceWrapsBesideTheVersion()
    {
        QFETCH(int, width);
        QFETCH(bool, oneLine);
        QCoreApplication::setApplicationVersion(QStringLiteral("0.1.0"));
        Fixture fx;
        fx.make();
        QWidget host;
        // No action is given, so there is no updater and the section shows the sentence about the
        // package manager.
        auto *pane = new SyncSection(*fx.state, {}, &fx.timers);
        QVERIFY(showAtWidth(host, pane, width));
        QVERIFY(pane->minimumSizeHint().width() <= width);
        // The whole section is searched, so a shortened version text would be found as well as a
        // clipped sentence.
        const std::optional<QString> cut = cutText(pane);
        QVERIFY2(!cut, qPrintable(cut.value_or(QString())));
        auto *note = find<TextLabel>(pane, QStringLiteral("updatesFromPackages"));
        // A label lower than two line spacings holds one line. The font is the one the label uses
        // at its present width, since a fitted font may differ from its plain one.
        QCOMPARE(note->height() < 2 * QFontMetrics(note->fittedFont(note->width())).lineSpacing(), oneLine);
        QVERIFY(pane->rect().contains(rectIn(pane, note)));
    }

    void gallery_data() { addAppearanceRows(); }
    void gallery()
    {
        // Decides which appearance the pictures are taken in. The returned suffix goes into each
        // file name, so the rows do not overwrite each other's pictures.
        QFETCH(bool, dark);
        const QString suffix = useAppearance(dark);
        // Opens a pane, lets it settle and saves it. Each call builds a new layer in the fixture,
        // so the pointer it returns is valid only until the next one.
        const auto shot = [&](Fixture &fx, SettingsPane pane, const QString &name, DeviceSignIn *signIn = nullptr) {
            SettingsLayer &layer = fx.open(pane, {}, signIn);
            flush();
            saveToGallery(layer, QStringLiteral("pane-") + name + suffix);
            return &layer;
        };
        {
            // The first group shows a computer that is signed in, has a key and has synced 300
            // seconds ago. The block ends the fixture before the group without any of this begins.
            Fixture fx;
            fx.harness.signIn();
            fx.harness.storeKey();
            fx.harness.settings.setValue(SettingKey::lastSuccessfulSync, fx.harness.clock.now().addSecs(-300));
            fx.make();
            QVERIFY(finishes(fx.store->loadApps(true)));
            // Analytics that needs an Admin key, with apps to name, brings the switch into the key
            // pane's pictures.
            fx.state->recordAccess(KeyAccess { true, false, AnalyticsAccess::NeedsAdmin }, {},
                                   { { 111, QStringLiteral("First") }, { 222, QStringLiteral("Second") } });
            shot(fx, SettingsPane::Account, QStringLiteral("account"));
            shot(fx, SettingsPane::Apps, QStringLiteral("apps"));
            // Fetched again from the fixture, because this picture goes on with the layer the last
            // shot left open.
            SettingsLayer *apps = fx.layer.get();
            find<QAbstractButton>(apps, QStringLiteral("removeApp"))->click();
            flush();
            saveToGallery(*apps, QStringLiteral("pane-apps-confirming") + suffix);
            shot(fx, SettingsPane::AppStoreConnect, QStringLiteral("key"));
            // The scroll bar limits the value to its maximum, so a number that is far too large
            // simply means the end of the pane, where the analytics card is.
            fx.layer->findChild<QScrollArea *>(QStringLiteral("paneDetail"))->verticalScrollBar()->setValue(10000);
            flush();
            saveToGallery(*fx.layer, QStringLiteral("pane-key-analytics") + suffix);
            shot(fx, SettingsPane::Sync, QStringLiteral("sync"));
            shot(fx, SettingsPane::Appearance, QStringLiteral("appearance"));
        }
        {
            Fixture fx;
            fx.harness.server.on("POST", "/api/v1/device/code", FakeReply::json(kDeviceCode));
            FakeReply hang;
            // Keeps the sign-in at the stage where the code is shown, so that it can be
            // photographed.
            hang.hang = true;
            fx.harness.server.on("POST", "/api/v1/device/token", hang);
            fx.make();
            DeviceSignIn signIn({ fx.harness.transport, fx.harness.sleeper, fx.harness.clock, QStringLiteral("1.0 (1); Test"),
                                  [](const QUrl &) {} });
            SettingsLayer *layer = shot(fx, SettingsPane::Account, QStringLiteral("account-signin"), &signIn);
            find<QAbstractButton>(layer, QStringLiteral("startSignIn"))->click();
            QVERIFY(waitFor([&] { return textOf(layer, QStringLiteral("userCode")) == QStringLiteral("WXYZ-1234"); }));
            flush();
            saveToGallery(*layer, QStringLiteral("pane-account-waiting") + suffix);
            // The order counts: the sign-in is stopped, then the layer that was given a pointer to
            // it goes, and only then is the open request answered. The shots that follow are made
            // without a sign-in.
            signIn.cancel();
            fx.layer.reset();
            fx.harness.server.releaseHangs();
            shot(fx, SettingsPane::AppStoreConnect, QStringLiteral("key-invitation"));
            find<QAbstractButton>(fx.layer.get(), QStringLiteral("showKeyForm"))->click();
            flush();
            saveToGallery(*fx.layer, QStringLiteral("pane-key-form") + suffix);
            shot(fx, SettingsPane::Apps, QStringLiteral("apps-empty"));
            shot(fx, SettingsPane::Sync, QStringLiteral("sync-never"));
        }
        // Both data rows change the shared appearance, so it is put back for whatever runs next.
        AppearanceManager::instance().setChoice(AppAppearance::system);
    }
};

// Widgets need a full QApplication, so this does not use the main without a GUI that suffices for
// plain text functions. The moc output included below again has to follow the class.
VELMORA_TEST_MAIN(TestSettingsPanes)
#include "tst_SettingsPanes.moc"
