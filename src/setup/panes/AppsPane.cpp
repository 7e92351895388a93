/*
 * Lists the account's own apps with their two-step removal, and leads on to the competitors page.
 * The store's list drives AppsSection::followApps, which makes, updates or drops one
 * AppSettingsRow per own app and sets what the card below shows. A row keeps its state in a
 * confirming flag and an optional error; handlers change those first and then call refresh, which
 * shows them. Removal runs through the row's ActionRunner, and the answer comes back to the row.
 * The rank check button follows AppState instead of the store. Add and Open Competitors open
 * nothing themselves but leave requests on the store.
 */
#include "setup/panes/AppsPane.h"

#include "app/AppState.h"
#include "design/AppIdentity.h"
#include "design/AppViews.h"
#include "design/DistinctKey.h"
#include "design/Fonts.h"
#include "design/Symbols.h"
#include "design/TabOrder.h"
#include "design/TextLabel.h"
#include "design/WebAddress.h"
#include "design/WidgetColours.h"
#include "platform/SystemInfo.h"
#include "setup/SettingsBlocks.h"
#include "setup/SettingsPaneModel.h"
#include "setup/panes/PaneKit.h"
#include "store/ActionRunner.h"
#include "store/MainStore.h"
#include "store/StoreError.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

namespace {

// The competitors page's symbol on a soft accent tile.
class IconTile final : public QWidget
{
public:
    // The tile is 36 pixels square, the same size followApps gives the app icons, so the text
    // columns of both cards begin at the same distance from their picture.
    IconTile(QString symbol, QWidget *parent) : QWidget(parent), m_symbol(std::move(symbol)) { setFixedSize(36, 36); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(RDColor::accentSoft.color());
        painter.drawRoundedRect(QRectF(rect()), 9, 9);
        drawSymbol(painter, m_symbol, QRectF(rect()), 14, RDColor::accent.color());
    }

private:
    QString m_symbol;
};

const QString kRemoveTitle = QStringLiteral("Remove app");

} // namespace

// Both sets of buttons, idle and confirming, are built here and share one container; refresh shows
// one and hides the other, so switching between them makes no widgets.
AppSettingsRow::AppSettingsRow(const TrackedApp &app, int size, MainStore *store, QWidget *parent)
    : QWidget(parent)
    , m_app(app)
    , m_store(store)
    , m_actions(new ActionRunner(store, this))
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // Every row is built with its divider. Whether it shows is not known here, as that depends on
    // the row's place in the list, so followApps tells it through setFirst.
    m_divider = horizontalRule(this);
    outer->addWidget(m_divider);
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 6, 0, 6);
    column->setSpacing(4);
    outer->addLayout(column);
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    m_icon = new AppIconView(appIconUrl(app.iconUrl), size, this);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);
    // The name and storefront beside the link and the trash button while both lines fit there whole; in
    // a narrow pane the buttons go under them. Beside, the texts' margin and the row's spacing keep the
    // gap of 12 and the flexible space of at least 8 before the buttons.
    auto *texts = new QWidget(this);
    auto *textColumn = new QVBoxLayout(texts);
    textColumn->setContentsMargins(0, 0, 12, 0);
    textColumn->setSpacing(2);
    m_name = paneText(app.name, 13, QFont::Medium, RDColor::ink, texts);
    textColumn->addWidget(m_name);
    m_storefront = paneText(AppsTexts::storefrontLine(app), 12, QFont::Normal, RDColor::muted, texts);
    m_storefront->setObjectName(QStringLiteral("storefront"));
    textColumn->addWidget(m_storefront);

    auto *controls = new QWidget(this);
    auto *controlsRow = new QHBoxLayout(controls);
    controlsRow->setContentsMargins(0, 0, 0, 0);
    controlsRow->setSpacing(0);
    m_idleControls = new QWidget(controls);
    auto *idle = new QHBoxLayout(m_idleControls);
    idle->setContentsMargins(0, 0, 0, 0);
    idle->setSpacing(6);
    auto *link = linkButton(QStringLiteral("App Store"), m_idleControls, QStringLiteral("arrow.up.right.square"));
    // The address is taken from m_app at the click and not captured now, so the link follows a
    // later setApp.
    connect(link, &QPushButton::clicked, this, [this] { openWebAddress(m_app.appStoreURL()); });
    link->setToolTip(QStringLiteral("See the listing as people see it"));
    idle->addWidget(link);
    auto *trash = new QPushButton(m_idleControls);
    trash->setObjectName(QStringLiteral("removeApp"));
    trash->setFlat(true);
    trash->setFixedSize(26, 26);
    setSymbolIcon(trash, QStringLiteral("trash"), 12.5, RDColor::bad);
    trash->setIconSize(QSize(16, 16));
    trash->setStyleSheet(QStringLiteral("QPushButton{border:none;}"));
    trash->setToolTip(QStringLiteral("Stop tracking it and delete its searches, ranks and competitors. App Store Connect "
                                     "data comes back on this ")
                     + machineNoun() + QStringLiteral("'s next sync."));
    trash->setAccessibleName(kRemoveTitle);
    // The trash button deletes nothing. It only swaps in Cancel and the confirm button, and remove
    // is connected to the latter alone.
    connect(trash, &QPushButton::clicked, this, [this] { setConfirming(true); });
    idle->addWidget(trash);
    controlsRow->addWidget(m_idleControls, 0, Qt::AlignVCenter);

    m_confirmControls = new QWidget(controls);
    auto *confirm = new QHBoxLayout(m_confirmControls);
    confirm->setContentsMargins(0, 0, 0, 0);
    confirm->setSpacing(6);
    auto *cancel = smallButton(QStringLiteral("Cancel"), m_confirmControls);
    connect(cancel, &QPushButton::clicked, this, [this] { setConfirming(false); });
    confirm->addWidget(cancel);
    m_confirm = destructiveProminentButton(kRemoveTitle, m_confirmControls);
    m_confirm->setObjectName(QStringLiteral("confirmRemove"));
    connect(m_confirm, &QAbstractButton::clicked, this, &AppSettingsRow::remove);
    confirm->addWidget(m_confirm);
    controlsRow->addWidget(m_confirmControls, 0, Qt::AlignVCenter);
    row->addWidget(new SplitRow(texts, controls, 8, this), 1);
    column->addLayout(row);

    m_explanation = paneText(QStringLiteral("Its searches, ranks and competitors are deleted. This can't be undone."), 12,
                             QFont::Normal, RDColor::bad, this, true);
    column->addWidget(m_explanation);
    m_note = new ErrorNote(this);
    column->addWidget(m_note);
    // This has to stay last: refresh uses the control groups, the confirm button, the explanation
    // and the note without testing them for null.
    refresh();
}

void AppSettingsRow::setApp(const TrackedApp &app)
{
    // followApps calls this for every own app each time the list changes, also straight after
    // making a row, so an app that compares equal leaves the labels and the icon alone.
    if (app == m_app)
        return;
    m_app = app;
    m_icon->setUrl(appIconUrl(app.iconUrl));
    m_name->setText(app.name);
    m_storefront->setText(AppsTexts::storefrontLine(app));
}

void AppSettingsRow::setFirst(bool first)
{
    m_divider->setVisible(!first);
}

bool AppSettingsRow::working() const
{
    return m_actions->busy() > 0;
}

// The error is not touched in either direction: the message of a failed removal stays after
// Cancel, until remove starts the next attempt.
void AppSettingsRow::setConfirming(bool confirming)
{
    m_confirming = confirming;
    refresh();
}

void AppSettingsRow::refresh()
{
    m_idleControls->setVisible(!m_confirming);
    m_confirmControls->setVisible(m_confirming);
    m_explanation->setVisible(m_confirming);
    // The button is off while the runner has an action going, which prevents a second removal of
    // the same app, and also once the store no longer exists.
    m_confirm->setEnabled(!working() && m_store);
    m_note->setMessage(m_error);
}

// Starts the removal and returns before it is answered. The row does not take itself out of the
// list: that happens in followApps when the store's apps no longer include it.
void AppSettingsRow::remove()
{
    if (!m_store)
        return;
    // Cleared before the run, so that an old failure is not read as the answer to the new attempt.
    m_error.reset();
    // The action outlives the row: leaving the pane cancels neither it nor the store's refresh after it.
    m_actions->run({ .action = QStringLiteral("removeApp"), .appId = m_app.id }, [this](const ActionAnswer &answer) {
        // Success folds the row back to its idle buttons. A failure leaves it confirming, with the
        // message below, so the user can press the button again or cancel.
        if (answer)
            m_confirming = false;
        else
            m_error = actionErrorMessage(*answer.error);
        refresh();
    });
    // Takes the old message off the screen at once and sets the confirm button by working()
    // without waiting for the answer.
    refresh();
}

// A null store is accepted: the list then stays empty and the buttons that need the store are
// disabled, while the rank check depends on AppState alone.
AppsSection::AppsSection(AppState &state, MainStore *store, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_store(store)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    auto *trailing = new QWidget;
    auto *buttons = new QHBoxLayout(trailing);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(8);
    m_check = smallButton(QString(), trailing, QStringLiteral("arrow.triangle.2.circlepath"));
    m_check->setObjectName(QStringLiteral("checkRanks"));
    m_check->setToolTip(QStringLiteral("Check today's ranks for every app's searches now"));
    connect(m_check, &QPushButton::clicked, &m_state, &AppState::startSync);
    buttons->addWidget(m_check);
    auto *add = smallButton(QStringLiteral("Add an app"), trailing, QStringLiteral("plus"));
    add->setObjectName(QStringLiteral("addApp"));
    add->setEnabled(store != nullptr);
    connect(add, &QPushButton::clicked, this, &AppsSection::requestAddApp);
    buttons->addWidget(add);

    auto *card = new SettingsCard(QStringLiteral("Your apps"), trailing, this);
    card->setObjectName(QStringLiteral("appsCard"));
    auto *list = new QVBoxLayout;
    list->setSpacing(0);
    m_noApps = paneText(QStringLiteral("No apps yet"), 13, QFont::Normal, RDColor::muted, card);
    m_noApps->setObjectName(QStringLiteral("noApps"));
    list->addWidget(m_noApps);
    // The "No apps yet" label already holds place 0 of this layout, so the rows go in from place
    // 1.
    m_rows.setPlacer(boxPlacer(list, 1));
    card->content()->addLayout(list);
    column->addWidget(card);
    // The card must exist before followApps runs below, because that call sets the card's
    // visibility and its count.
    column->addWidget(makeCompetitorsCard());

    // These are the three values updateCheckButton reads. A further condition for starting a sync
    // needs its signal here too, or the button would go stale.
    for (auto signal : { &AppState::syncingChanged, &AppState::signedInChanged, &AppState::hasKeyChanged })
        connect(&m_state, signal, this, &AppsSection::updateCheckButton);
    if (store)
        connect(store, &MainStore::appsChanged, this, &AppsSection::followApps);
    // The signals report changes only, so the first state has to be read by hand.
    updateCheckButton();
    followApps();
}

QWidget *AppsSection::makeCompetitorsCard()
{
    auto *card = new SettingsCard(QString(), nullptr, this);
    card->setObjectName(QStringLiteral("competitorsCard"));
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(12);
    row->addWidget(new IconTile(QStringLiteral("person.2"), card));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(paneText(QStringLiteral("Competitors"), 13, QFont::Medium, RDColor::ink, card));
    m_competitorCount = paneText(QString(), 12, QFont::Normal, RDColor::muted, card);
    m_competitorCount->setObjectName(QStringLiteral("competitorCount"));
    texts->addWidget(m_competitorCount);
    row->addLayout(texts, 1);
    row->addSpacing(8);
    auto *open = smallButton(QStringLiteral("Open Competitors"), card, QStringLiteral("arrow.right"));
    open->setObjectName(QStringLiteral("openCompetitors"));
    open->setEnabled(m_store != nullptr);
    connect(open, &QPushButton::clicked, this, &AppsSection::openCompetitors);
    row->addWidget(open, 0, Qt::AlignVCenter);
    card->content()->addLayout(row);
    m_competitors = card;
    return card;
}

void AppsSection::updateCheckButton()
{
    m_check->setText(AppsTexts::checkRanksTitle(m_state.syncing()));
    m_check->setEnabled(SyncTexts::canStartSync(m_state.syncing(), m_state.signedIn(), m_state.hasKey()));
}

// Brings rows, dividers, Tab order and the competitors card in line with the store's list. It
// starts from the whole list each time, so it can run at any moment and repeatedly.
void AppsSection::followApps()
{
    const QList<TrackedApp> apps = m_store ? m_store->apps() : QList<TrackedApp>();
    // A row that stays keeps its removal state and its focus; only rows of apps that went away go.
    DistinctKeys keys;
    for (const TrackedApp &app : apps) {
        // Competitors come in the same list. They get no row and take no key, but competitorCount
        // below still receives the full list.
        if (app.isCompetitor)
            continue;
        const QString key = keys.take(app.id);
        // The lambda runs only for a key without a row; otherwise the existing row comes back and
        // setApp brings it up to date.
        AppSettingsRow *row = m_rows.ensure(key, [&] {
            auto *made = new AppSettingsRow(app, 36, m_store, this);
            made->setObjectName(QStringLiteral("appRow_") + key);
            return made;
        });
        row->setApp(app);
        // The size is 1 just after the first own app took its key. With a list of competitor, A,
        // B, the competitor is skipped, A sees 1 and has no divider, and B sees 2 and gets one.
        row->setFirst(keys.size() == 1);
    }
    m_rows.reconcile(keys.list());
    // Rows made after the card below them come before its button in the Tab chain all the same.
    orderTabStops(layout());
    // This counts own apps, not list entries. A list of two competitors and nothing else gives
    // none as true: "No apps yet" shows and the competitors card is hidden.
    const bool none = keys.size() == 0;
    m_noApps->setVisible(none);
    m_competitors->setVisible(!none);
    m_competitorCount->setText(QString::number(AppsTexts::competitorCount(apps)) + QStringLiteral(" tracked"));
}

// Closes the settings first and then raises the request, so that whatever answers it is not asked
// while the settings are still marked as open.
void AppsSection::requestAddApp()
{
    if (!m_store)
        return;
    m_store->setSettingsOpen(false);
    m_store->setAddAppRequested(true);
}

void AppsSection::openCompetitors()
{
    if (!m_store)
        return;
    m_store->setSettingsOpen(false);
    // The section is named by a plain string, which has to match the name used by whoever handles
    // the request.
    m_store->setOpenSectionRequested(QStringLiteral("competitors"));
}

} // namespace velmora
