#include "../app/AppStateHarness.h"
#include "SetupWidgetTesting.h"

#include "design/Appearance.h"
#include "setup/KeyringLockedView.h"
#include "support/HeldSecretStore.h"
#include "support/TestMain.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

using namespace velmora;
using namespace velmora::test;

namespace {

QStringList shownTexts(const QWidget &view)
{
    QStringList texts;
    for (const QLabel *label : view.findChildren<QLabel *>()) {
        if (label->isVisibleTo(&view) && !label->text().isEmpty())
            texts.append(label->text());
    }
    return texts;
}

} // namespace

class TestKeyringLockedView : public QObject
{
    Q_OBJECT

private slots:
    // The view says how the keyring holds back (locked, or not answering), follows it when that
    // changes, and Try again reads the keyring once more.
    void tryAgainReadsTheKeyringOnceMore_data()
    {
        QTest::addColumn<qint32>("error");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("saidAfter"); // after Try again meets the other way of holding back
        QTest::newRow("locked") << KeychainError::kDismissed << AppState::keyringLockedText() << AppState::keyringSilentText();
        QTest::newRow("no answer") << KeychainError::kUnavailable << AppState::keyringSilentText() << AppState::keyringLockedText();
    }
    void tryAgainReadsTheKeyringOnceMore()
    {
        QFETCH(qint32, error);
        QFETCH(QString, said);
        QFETCH(QString, saidAfter);
        LockedKeyringState l(true, error, { { SecretKey::Token, QStringLiteral("tok-123") } });
        AppState *state = l.state.get();
        LockedSecretStore &keyring = l.keyring;
        QVERIFY(state->keyringLocked());

        KeyringLockedView view(*state);
        view.show();
        QVERIFY(shownTexts(view).contains(said));
        QVERIFY(!shownTexts(view).contains(saidAfter));
        keyring.status = error == KeychainError::kUnavailable ? KeychainError::kDismissed : KeychainError::kUnavailable;
        const int reads = keyring.reads.load();
        view.tryAgainButton()->click();
        QCOMPARE(keyring.reads.load(), 2 * reads);
        QVERIFY(state->keyringLocked());
        QVERIFY(shownTexts(view).contains(saidAfter));
        QVERIFY(!state->signedIn());

        keyring.locked = false;
        view.tryAgainButton()->click();
        QVERIFY(!state->keyringLocked());
        QVERIFY(state->signedIn());
    }

    // While the keyring is being asked, the button rests and the wait is said under it.
    void restsWhileTheKeyringIsAsked()
    {
        AppStateHarness h;
        HeldSecretStore held;
        h.otherSecrets = &held;
        std::unique_ptr<AppState> state = h.make();
        KeyringLockedView view(*state);
        view.show();
        QVERIFY(!view.tryAgainButton()->isEnabled());
        QVERIFY(shownTexts(view).contains(AppState::keyringWaitingText()));
        held.release();
        QTRY_VERIFY(view.tryAgainButton()->isEnabled());
        QVERIFY(!shownTexts(view).contains(AppState::keyringWaitingText()));
    }

    void gallery_data() { addAppearanceRows(); }
    void gallery()
    {
        QFETCH(bool, dark);
        const QString suffix = useAppearance(dark);
        LockedKeyringState l(true);
        KeyringLockedView view(*l.state);
        view.resize(480, 320);
        view.show();
        saveToGallery(view, QStringLiteral("keyring-locked") + suffix);
        AppearanceManager::instance().setChoice(AppAppearance::system);
    }
};

VELMORA_TEST_MAIN(TestKeyringLockedView)
#include "tst_KeyringLockedView.moc"
