/*
 * Shows the state of syncing and lets the user start a sync, switch opening at login and check for
 * updates. The constructor builds two cards, connects them to the application state and then fills
 * in the changing parts once, since signals report only later changes. After that, state signals
 * and a repeating one-shot timer refresh the status line, while signals alone refresh the sync
 * button. A click on that button goes straight to the state, and the pane learns of the result
 * through the same signals. The login switch is read back after each attempt to change it.
 */
#include "setup/panes/SyncPane.h"

#include "app/AppState.h"
#include "app/BuildNumber.h"
#include "app/LaunchAtLogin.h"
#include "design/Fonts.h"
#include "design/TextLabel.h"
#include "platform/Clock.h"
#include "setup/SettingsBlocks.h"
#include "setup/SettingsPaneModel.h"
#include "setup/panes/PaneKit.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

namespace {

constexpr std::chrono::seconds kStatusRefresh { 60 };

// Turns an unset application version into nullopt, so that the version text is built from a
// missing value and not from an empty one.
std::optional<QString> nonEmpty(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

SettingsValue::SettingsValue(const QString &text, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
{
    // Set on the widget itself because both the size hint and the painting measure and draw with
    // the widget's own font.
    setFont(uiFont(12.5));
    setAccessibleName(text);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize SettingsValue::sizeHint() const
{
    // The extra 20 pixels are the 10 left free on each side when the text is painted: a text 90
    // pixels wide asks for 110 by 28.
    return QSize(QFontMetrics(font()).horizontalAdvance(m_text) + 20, 28);
}

void SettingsValue::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(RDColor::border.color(), 1));
    painter.setBrush(Qt::NoBrush);
    // The half-pixel inset centres the one-pixel pen on whole pixels, so the frame stays sharp and
    // its outer edge is not cut off.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.setPen(RDColor::ink.color());
    painter.drawText(rect().adjusted(10, 0, -10, 0), Qt::AlignCenter, m_text);
}

SyncSection::SyncSection(AppState &state, std::function<void()> checkForUpdates, Timers *timers, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_checkForUpdates(std::move(checkForUpdates))
    , m_timers(timers)
{
    // From here on m_timers is never null. Timers passed in stay the caller's and must outlive the
    // pane, whose destructor may still cancel through them.
    if (!m_timers) {
        m_ownTimers = std::make_unique<QtTimers>();
        m_timers = m_ownTimers.get();
    }
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    m_status = paneText(QString(), 12.5, QFont::Normal, RDColor::muted, nullptr);
    m_status->setObjectName(QStringLiteral("syncStatus"));
    auto *schedule = new SettingsCard(QStringLiteral("Schedule"), m_status, this);
    schedule->setObjectName(QStringLiteral("scheduleCard"));
    schedule->content()->setSpacing(0);
    // Both intervals are plain texts written here; they are not read from the state.
    schedule->content()->addWidget(makeSettingsRow(QStringLiteral("App Store numbers"),
                                                   new SettingsValue(QStringLiteral("Every 6 hours"), schedule), schedule));
    schedule->content()->addWidget(makeSettingsRow(QStringLiteral("Rank checks"),
                                                   new SettingsValue(QStringLiteral("Every 3 hours"), schedule), schedule));
    m_openAtLogin = new QCheckBox(schedule);
    m_openAtLogin->setObjectName(QStringLiteral("openAtLogin"));
    m_openAtLogin->setAccessibleName(QStringLiteral("Open at login"));
    LaunchAtLogin *login = m_state.launchAtLogin();
    // Set before toggled is connected, so showing the present setting does not count as a request
    // to change it. Without a LaunchAtLogin the box is unchecked, disabled and explained by the
    // tooltip.
    m_openAtLogin->setChecked(login && login->isEnabled());
    const bool installed = login && login->isInstalled();
    m_openAtLogin->setEnabled(installed);
    m_openAtLogin->setToolTip(installed ? QString() : QStringLiteral("Open at login works from the installed copy."));
    connect(m_openAtLogin, &QCheckBox::toggled, this, &SyncSection::setOpenAtLogin);
    schedule->content()->addWidget(makeSettingsRow(QStringLiteral("Open at login"), m_openAtLogin, schedule));
    m_note = new ErrorNote(schedule);
    schedule->content()->addWidget(m_note);
    // The card's own spacing is 0, so the gap above the button has to be added by hand.
    schedule->content()->addSpacing(6 + 8);
    m_syncNow = new QPushButton(schedule);
    m_syncNow->setObjectName(QStringLiteral("syncNow"));
    connect(m_syncNow, &QPushButton::clicked, &m_state, &AppState::startSync);
    schedule->content()->addWidget(m_syncNow, 0, Qt::AlignLeft);
    column->addWidget(schedule);

    auto *updates = new SettingsCard(QStringLiteral("Updates"), nullptr, this);
    // Where the package manager brings the updates, a button that could only do nothing gives way to a
    // sentence saying so.
    QWidget *updateControl = nullptr;
    if (m_checkForUpdates) {
        auto *check = new QPushButton(QStringLiteral("Check for updates…"), updates);
        check->setObjectName(QStringLiteral("checkForUpdates"));
        // Goes through the member, which lives as long as the pane; the pane is the context, so
        // the click cannot reach it after its destruction.
        connect(check, &QPushButton::clicked, this, [this] { m_checkForUpdates(); });
        updateControl = check;
    } else {
        // It wraps at the row's end in a narrow pane.
        TextLabel *note = paneText(QStringLiteral("Updates come from your package manager."), 12.5, QFont::Normal, RDColor::muted,
                                   updates, true);
        note->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        note->setObjectName(QStringLiteral("updatesFromPackages"));
        updateControl = note;
    }
    const QString version = SyncTexts::appVersionText(nonEmpty(QCoreApplication::applicationVersion()), buildNumber());
    updates->content()->addWidget(makeSettingsRow(QStringLiteral("Version ") + version, updateControl, updates));
    column->addWidget(updates);

    // syncingChanged is in both lists because it alters the status line as well as the button. A
    // list deduces a single pointer type, so a signal of another signature needs its own connect.
    for (auto signal : { &AppState::syncingChanged, &AppState::statusChanged, &AppState::lastSyncAtChanged })
        connect(&m_state, signal, this, &SyncSection::updateStatus);
    for (auto signal : { &AppState::syncingChanged, &AppState::signedInChanged, &AppState::hasKeyChanged })
        connect(&m_state, signal, this, &SyncSection::updateSyncButton);
    updateStatus();
    updateSyncButton();
    scheduleTick();
}

SyncSection::~SyncSection()
{
    // The waiting callback captures this pane, so it must not fire after the pane is gone. Timers
    // owned by the pane still exist here, as members are destroyed after this body.
    if (m_tick)
        m_timers->cancel(*m_tick);
}

QString SyncSection::statusText() const
{
    return m_status->text();
}

void SyncSection::updateStatus()
{
    // The present time comes from the state's clock, so the relative time follows that clock and
    // not a direct system call.
    m_status->setText(SyncTexts::statusText(m_state.syncing(), m_state.status(), m_state.lastSyncAt(), m_state.clock().now()));
}

void SyncSection::scheduleTick()
{
    // One-shot timers, re-armed after each tick, so a destroyed pane leaves none behind.
    m_tick = m_timers->start(kStatusRefresh, [this] {
        // The timer has fired, so its id is dropped first; m_tick therefore names only a timer
        // still waiting, until scheduleTick stores the next one.
        m_tick.reset();
        updateStatus();
        scheduleTick();
    });
}

void SyncSection::updateSyncButton()
{
    m_syncNow->setText(m_state.syncing() ? QStringLiteral("Syncing…") : QStringLiteral("Sync now"));
    // Depends on syncing, sign-in and key together, which is why a change of any of the three
    // leads here.
    m_syncNow->setEnabled(SyncTexts::canStartSync(m_state.syncing(), m_state.signedIn(), m_state.hasKey()));
}

void SyncSection::setOpenAtLogin(bool on)
{
    LaunchAtLogin *login = m_state.launchAtLogin();
    // A missing LaunchAtLogin counts as a failure, just like a call that returns no value.
    const bool changed = login && login->setEnabled(on, m_state.settings()).hasValue();
    m_error = changed ? std::nullopt
                      : std::optional<QString>(QStringLiteral("Couldn't change that. Check the autostart entries in your "
                                                              "desktop's settings."));
    // A success passes nullopt, which replaces the message of an earlier failure.
    m_note->setMessage(m_error);
    // The toggle shows what the desktop holds now, not the wish.
    const QSignalBlocker block(m_openAtLogin);
    // Signals are blocked so that correcting the box does not run this slot again. If switching on
    // fails, the box goes back to off; an unblocked toggled(false) would start a second change,
    // whose success would wipe the message just shown.
    m_openAtLogin->setChecked(login && login->isEnabled());
}

} // namespace velmora
