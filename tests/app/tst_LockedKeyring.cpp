#include "AppStateHarness.h"

#include "app/StatusLine.h"
#include "support/TestMain.h"

#include <QSignalSpy>
#include <QTest>

using namespace velmora;
using namespace velmora::test;

namespace {

// A state on a keyring that holds a sign-in and a key, locked or not when the state starts.
struct LockedLaunch : LockedKeyringState
{
    explicit LockedLaunch(bool lockedAtStart, qint32 status = KeychainError::kDismissed)
        : LockedKeyringState(lockedAtStart, status,
            { { SecretKey::Token, QStringLiteral("tok-123") }, { SecretKey::IssuerId, kIssuer },
                { SecretKey::KeyId, QStringLiteral("OLDKEY1234") }, { SecretKey::PrivateKey, QStringLiteral("old key text") } })
    { }

    QString trayLine() const { return statusLine(StatusFacts::of(*state), h.clock.now()); }

    // Every stored secret is where it was.
    bool keptEverything()
    {
        return keyring.stored(SecretKey::Token) == QStringLiteral("tok-123")
            && keyring.stored(SecretKey::KeyId) == QStringLiteral("OLDKEY1234")
            && keyring.stored(SecretKey::PrivateKey) == QStringLiteral("old key text")
            && keyring.stored(SecretKey::IssuerId) == kIssuer;
    }

    // Asks for every kind of work the state may start on its own or from the menu.
    void askForWork()
    {
        state->syncIfStale(0);
        state->startSync();
        bool checked = false;
        state->runChecks([&checked] { checked = true; });
        QVERIFY(checked);
    }
};

} // namespace

class TestLockedKeyring : public QObject
{
    Q_OBJECT

private slots:
    // A keyring that stays locked or doesn't answer at launch leaves the account unknown, not signed
    // out: the tray says which, nothing starts, and nothing stored is touched.
    void aLockedLaunchIsItsOwnState_data()
    {
        QTest::addColumn<qint32>("error");
        QTest::addColumn<int>("status"); // KeyringStatus
        QTest::addColumn<QString>("line");
        QTest::newRow("prompt dismissed") << KeychainError::kDismissed << int(KeyringStatus::Locked) << AppState::keyringLockedText();
        QTest::newRow("locked") << KeychainError::kLocked << int(KeyringStatus::Locked) << AppState::keyringLockedText();
        QTest::newRow("no answer") << KeychainError::kUnavailable << int(KeyringStatus::Silent) << AppState::keyringSilentText();
    }
    void aLockedLaunchIsItsOwnState()
    {
        QFETCH(qint32, error);
        QFETCH(int, status);
        QFETCH(QString, line);
        LockedLaunch l(true, error);
        QCOMPARE(int(l.state->keyringStatus()), status);
        QVERIFY(l.state->keyringLocked());
        QVERIFY(!l.state->isReady());
        QCOMPARE(l.trayLine(), line);
        QCOMPARE(int(trayIcon(StatusFacts::of(*l.state))), int(TrayIcon::Alert));

        l.askForWork();
        QVERIFY(settle(*l.state));
        QCOMPARE(l.h.sync->runs.load(), 0);
        QVERIFY(l.h.checks->ranStages().isEmpty());
        QVERIFY(!l.state->syncing());
        QVERIFY(l.keptEverything());
    }

    // Locked later (a reload, or the reads of a sync): what was read before stays, and no run starts.
    void aLockLaterKeepsWhatWasRead_data()
    {
        QTest::addColumn<bool>("bySync");
        QTest::newRow("a reload") << false;
        QTest::newRow("a sync's reads") << true;
    }
    void aLockLaterKeepsWhatWasRead()
    {
        QFETCH(bool, bySync);
        LockedLaunch l(false);
        l.h.settings.setValue(SettingKey::lastSuccessfulSync, l.h.clock.now());
        l.state->reload();
        QVERIFY(l.state->isReady());
        QVERIFY(!l.state->keyringLocked());
        QCOMPARE(l.state->token(), std::optional(QStringLiteral("tok-123")));

        l.keyring.locked = true;
        QSignalSpy lockedChanges(l.state.get(), &AppState::keyringLockedChanged);
        if (bySync)
            l.state->startSync();
        else
            l.state->reload();
        QVERIFY(settle(*l.state));
        QCOMPARE(lockedChanges.size(), 1);
        QVERIFY(l.state->keyringLocked());
        QVERIFY(l.state->signedIn());
        QVERIFY(l.state->hasKey());
        QCOMPARE(l.state->token(), std::optional(QStringLiteral("tok-123")));
        QCOMPARE(l.state->keyIdSuffix(), std::optional(QStringLiteral("1234")));
        QCOMPARE(l.trayLine(), AppState::keyringLockedText());

        l.askForWork();
        QVERIFY(settle(*l.state));
        QCOMPARE(l.h.sync->runs.load(), 0);
        QVERIFY(l.h.checks->ranStages().isEmpty());
        QVERIFY(l.keptEverything());
    }

    // Try again reads once more: still locked, it stays so; unlocked, the account comes in and the
    // sync the launch would have started runs.
    void tryAgainAsksOnceMore()
    {
        LockedLaunch l(true);
        const int firstReads = l.keyring.reads.load();
        QVERIFY(firstReads > 0);

        l.state->retryKeyring();
        QVERIFY(settle(*l.state));
        QCOMPARE(l.keyring.reads.load(), 2 * firstReads); // the launch's reads, once more
        QVERIFY(l.state->keyringLocked());
        QCOMPARE(l.h.sync->runs.load(), 0);

        l.keyring.locked = false;
        QSignalSpy lockedChanges(l.state.get(), &AppState::keyringLockedChanged);
        l.state->retryKeyring();
        QCOMPARE(lockedChanges.size(), 1);
        QVERIFY(!l.state->keyringLocked());
        QVERIFY(l.state->isReady());
        QTRY_COMPARE(l.h.sync->runs.load(), 1);
        QVERIFY(settle(*l.state));
        QVERIFY(l.state->lastSyncAt().has_value());
        QVERIFY(l.keptEverything());
    }

    // Answering the keyring is no reason to sync again when the last sync is recent.
    void tryAgainSyncsOnlyWhenDue()
    {
        LockedLaunch l(true);
        l.h.settings.setValue(SettingKey::lastSuccessfulSync, l.h.clock.now());
        l.keyring.locked = false;
        l.state->retryKeyring();
        QVERIFY(l.state->isReady());
        QVERIFY(settle(*l.state));
        QCOMPARE(l.h.sync->runs.load(), 0);
    }
};

VELMORA_TEST_GUILESS_MAIN(TestLockedKeyring)
#include "tst_LockedKeyring.moc"
