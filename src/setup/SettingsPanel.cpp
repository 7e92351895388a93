/*
 * Builds the settings card, with a searchable pane list beside a scrolled detail page, and the
 * dimmed layer that carries it over the window. Control runs in a loop: a click or a search calls
 * setPane, the open pane changes in the store or, without a store, in the view itself, and then
 * followList updates the rows and showOpenPane swaps the page. List widgets are created once and
 * only shown or hidden, while a page is built anew each time its pane is opened. The layer closes
 * by telling the store, not by hiding itself.
 */
#include "setup/SettingsPanel.h"

#include "app/AppState.h"
#include "design/Appearance.h"
#include "design/FocusRing.h"
#include "design/FocusScope.h"
#include "design/Fonts.h"
#include "design/HairlineRule.h"
#include "design/KeyedColumn.h"
#include "design/Palette.h"
#include "design/SlimScrollBar.h"
#include "design/WebAddress.h"
#include "design/WidgetColours.h"
#include "platform/Settings.h"
#include "service/DeviceSignIn.h"
#include "setup/SettingsBlocks.h"
#include "setup/SettingsModel.h"
#include "setup/SettingsPaneRow.h"
#include "setup/panes/AccountPane.h"
#include "setup/panes/AppearancePane.h"
#include "setup/panes/AppsPane.h"
#include "setup/panes/AssistantsPane.h"
#include "setup/panes/DeveloperPane.h"
#include "setup/panes/KeyPane.h"
#include "setup/panes/SyncPane.h"
#include "store/MainStore.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora {

namespace {

constexpr DynamicColor kChrome = dynamicColor(0xEDEDF3, 0x171A35);

} // namespace

// Passes default seams on to the full constructor, which does all the set-up.
SettingsView::SettingsView(AppState &state, DeviceSignIn *signIn, MainStore *store, Actions actions, QWidget *parent)
    : SettingsView(state, signIn, store, std::move(actions), PaneSeams {}, parent)
{
}

SettingsView::SettingsView(AppState &state, DeviceSignIn *signIn, MainStore *store, Actions actions, PaneSeams seams,
                           QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_signIn(signIn)
    , m_store(store)
    , m_actions(std::move(actions))
    , m_seams(seams)
{
    setObjectName(QStringLiteral("settingsCard"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *header = new QWidget(this);
    // This height of 50 and the list width of 210 below are repeated as plain numbers in
    // paintEvent, which draws the backgrounds and dividing lines; a change here has to be made
    // there too.
    header->setFixedHeight(50);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(20, 0, 12, 0);
    auto *title = plainLabel(QStringLiteral("Settings"), header, false);
    title->setFont(uiFont(14, QFont::DemiBold));
    headerRow->addWidget(title);
    headerRow->addStretch(1);
    auto *close = new QPushButton(QStringLiteral("✕"), header);
    close->setObjectName(QStringLiteral("closeSettings"));
    close->setFlat(true);
    close->setFixedSize(28, 28);
    close->setToolTip(QStringLiteral("Close (Esc)"));
    close->setAccessibleName(QStringLiteral("Close"));
    FocusRingOverlay::whileFocused(close, 6);
    connect(close, &QPushButton::clicked, this, [this] {
        if (m_actions.close)
            m_actions.close();
    });
    headerRow->addWidget(close);
    outer->addWidget(header);
    auto *body = new QHBoxLayout;
    body->setSpacing(0);
    auto *listColumn = new QWidget(this);
    listColumn->setObjectName(QStringLiteral("paneList"));
    listColumn->setFixedWidth(210);
    auto *listLayout = new QVBoxLayout(listColumn);
    listLayout->setContentsMargins(12, 12, 12, 12);
    m_search = new QLineEdit(listColumn);
    m_search->setObjectName(QStringLiteral("settingsSearch"));
    m_search->setPlaceholderText(QStringLiteral("Search"));
    m_search->setAccessibleName(QStringLiteral("Search settings"));
    m_search->setClearButtonEnabled(true);
    // The list is updated first, then the open pane is checked against it. With Account open,
    // typing "theme" leaves only Appearance listed, so Appearance opens. When nothing matches,
    // keepVisible gives no value and the open page stays beside the "No settings match" text.
    connect(m_search, &QLineEdit::textChanged, this, [this] {
        followList();
        // Keep the open pane among those listed.
        QList<QList<SettingsPane>> groups = SettingsPanes::visible(m_search->text(), m_state.showDeveloper());
        if (const auto next = SettingsPanes::keepVisible(groups, pane()))
            setPane(*next);
    });
    listLayout->addWidget(m_search);
    auto *list = new QVBoxLayout;
    list->setSpacing(2);
    makeList(list);
    listLayout->addLayout(list);
    listLayout->addStretch(1);
    auto *web = new QPushButton(QStringLiteral("Web settings ↗"), listColumn);
    web->setFlat(true);
    web->setToolTip(QStringLiteral("Email and account on the web"));
    FocusRingOverlay::whileFocused(web, 6);
    connect(web, &QPushButton::clicked, this, [this] {
        // Starts from the base address in the application state, unlike webHost, which reads the
        // built-in one.
        openWebAddress(ServiceAddresses::appending(m_state.baseURL(), QStringLiteral("dashboard/settings")));
    });
    listLayout->addWidget(web);
    body->addWidget(listColumn);
    m_detail = new QScrollArea(this);
    m_detail->setObjectName(QStringLiteral("paneDetail"));
    FocusRingOverlay::whileFocused(m_detail, 0);
    m_detail->setWidgetResizable(true);
    m_detail->setFrameShape(QFrame::NoFrame);
    useSlimScrollBar(m_detail);
    body->addWidget(m_detail, 1);
    outer->addLayout(body, 1);

    // With a store, the refresh hangs on its signal and not on setPane, so a pane change made
    // elsewhere through the store also reaches the list and the page.
    if (m_store)
        connect(m_store, &MainStore::settingsPaneChanged, this, [this] {
            followList();
            showOpenPane();
            emit paneChanged();
        });
    // Hiding the developer pane while it is open moves to Account first. The list is then updated
    // in any case, because its contents depend on this setting even when the open pane stays the
    // same.
    connect(&m_state, &AppState::showDeveloperChanged, this, [this] {
        if (!m_state.showDeveloper() && pane() == SettingsPane::Developer)
            setPane(SettingsPane::Account);
        followList();
    });
    // These calls come last because they use the search field, rows, rules and scroll area created
    // above.
    followList();
    showOpenPane();
}

SettingsPane SettingsView::pane() const
{
    return m_store ? m_store->settingsPane() : m_localPane;
}

// With a store this only writes the value, and the list, page and paneChanged follow from the
// store's signal. Without one the same three steps run here, and asking for the pane already open
// does nothing.
void SettingsView::setPane(SettingsPane pane)
{
    if (m_store) {
        m_store->setSettingsPane(pane);
        return;
    }
    if (m_localPane == pane)
        return;
    m_localPane = pane;
    followList();
    showOpenPane();
    emit paneChanged();
}

void SettingsView::setQuery(const QString &query)
{
    // Setting a different text fires textChanged, so a query set from code filters the list and
    // may switch the pane just as typing does.
    m_search->setText(query);
}

QString SettingsView::query() const
{
    return m_search->text();
}

// The panes in list order as followList last worked them out, independent of whether the widgets
// are on screen.
QList<SettingsPane> SettingsView::listedPanes() const
{
    return m_listed;
}

// Runs once, before followList. The layout isn't attached to a widget yet, so the children get
// this view as parent for now; adding the layout to the list column later moves them there. One
// rule holder is stored for each group, including the first, so that a group's index is also its
// index in m_groupRules.
void SettingsView::makeList(QVBoxLayout *list)
{
    auto *none = plainLabel(QStringLiteral("No settings match"), this, false);
    none->setObjectName(QStringLiteral("noMatch"));
    none->setContentsMargins(10, 8, 10, 8);
    setWidgetColour(none, QPalette::WindowText, RDColor::muted);
    list->addWidget(none);
    m_noMatch = none;
    for (const QList<SettingsPane> &group : SettingsPanes::groups()) {
        // The rule before a group shows unless the group comes first in the list.
        auto *holder = new QWidget(this);
        auto *around = new QVBoxLayout(holder);
        around->setContentsMargins(0, 8, 0, 8);
        QWidget *rule = horizontalRule(holder);
        rule->setContentsMargins(10, 0, 10, 0);
        around->addWidget(rule);
        list->addWidget(holder);
        m_groupRules.append(holder);
        for (SettingsPane pane : group) {
            auto *row = new SettingsPaneRow(SettingsPanes::symbol(pane), SettingsPanes::title(pane), this);
            row->setObjectName(QStringLiteral("pane_") + settingsPaneRawValue(pane));
            connect(row, &QAbstractButton::clicked, this, [this, pane] { setPane(pane); });
            list->addWidget(row);
            m_rows.append({ pane, row });
        }
    }
}

// Brings the rows, rules and checked states in line with the search text, the developer setting
// and the open pane. It changes no pane itself, so callers can run it before or after a switch.
void SettingsView::followList()
{
    const QList<QList<SettingsPane>> visible = SettingsPanes::visible(m_search->text(), m_state.showDeveloper());
    m_listed.clear();
    for (const QList<SettingsPane> &group : visible)
        m_listed.append(group);
    m_noMatch->setVisible(visible.isEmpty());
    const QList<QList<SettingsPane>> groups = SettingsPanes::groups();
    bool first = true;
    for (qsizetype g = 0; g < groups.size(); ++g) {
        const bool listed = std::any_of(groups[g].begin(), groups[g].end(),
                                        [this](SettingsPane pane) { return m_listed.contains(pane); });
        // A rule shows only if its group is listed and an earlier one is too. Searching "connect"
        // lists App Store Connect and the assistants: the first of these groups gets no rule, the
        // second gets one.
        m_groupRules[g]->setVisible(listed && !first);
        first = first && !listed;
    }
    const SettingsPane open = pane();
    for (const auto &[pane, row] : std::as_const(m_rows)) {
        row->setVisible(m_listed.contains(pane));
        row->setChecked(pane == open);
    }
}

// The new widget belongs to the given parent and goes away with the page. A value outside the
// listed panes gives an empty widget, so the caller always has something to add to its layout.
QWidget *SettingsView::makePane(SettingsPane pane, QWidget *parent)
{
    switch (pane) {
    case SettingsPane::Account:
        return new AccountSection(m_state, m_signIn, m_store, parent);
    case SettingsPane::Apps:
        return new AppsSection(m_state, m_store, parent);
    case SettingsPane::AppStoreConnect:
        return new KeySection(m_state, m_actions.openSetup, m_seams.picker, parent);
    case SettingsPane::Sync:
        return new SyncSection(m_state, m_actions.checkForUpdates, m_seams.timers, parent);
    case SettingsPane::Appearance:
        return appearancePane(m_state, parent);
    case SettingsPane::Assistants:
        return assistantPane(m_state, parent);
    case SettingsPane::Developer:
        return developerPane(m_state, parent);
    }
    return new QWidget(parent);
}

void SettingsView::showOpenPane()
{
    const SettingsPane open = pane();
    // Returning early keeps the existing page, and with it whatever is typed or scrolled there,
    // when the open pane hasn't changed.
    if (m_shownPane == open)
        return;
    m_shownPane = open;
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("pane_detail_") + settingsPaneRawValue(open));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(28, 20, 28, 28);
    column->setSpacing(14);
    auto *title = plainLabel(SettingsPanes::title(open), page, false);
    title->setObjectName(QStringLiteral("paneTitle"));
    title->setFont(uiFont(17, QFont::DemiBold));
    column->addWidget(title);
    column->addWidget(makePane(open, page));
    column->addStretch(1);
    // A control of the pane that goes may be sending the signal that led here: it is deleted later.
    QWidget *previous = m_detail->takeWidget();
    // QScrollArea deletes the widget it holds as soon as another is set, so the old page has to be
    // taken out before this line. The new page has no parent until here, where the scroll area
    // takes ownership.
    m_detail->setWidget(page);
    m_detail->setAccessibleName(SettingsPanes::title(open));
    retireWidget(previous);
}

void SettingsView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The half-pixel inset puts the one-pixel border on pixel centres, so it is drawn sharp and
    // stays inside the widget.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 22, 22);
    painter.setClipPath(shape);
    painter.fillRect(rect(), RDColor::page.color());
    painter.fillRect(QRect(0, 0, width(), 50), kChrome.color());
    painter.fillRect(QRect(0, 50, 210, height() - 50), kChrome.color());
    painter.setPen(QPen(RDColor::border.color(), 1));
    painter.drawLine(0, 50, width(), 50);
    painter.drawLine(210, 50, 210, height());
    // The clip follows the middle of the border line and would cut off its outer half, so it is
    // lifted before the outline is drawn.
    painter.setClipping(false);
    painter.drawPath(shape);
}

SettingsLayer::SettingsLayer(AppState &state, MainStore &store, DeviceSignIn *signIn, double cornerRadius, Actions actions,
                             QWidget *parent)
    : SettingsLayer(state, store, signIn, cornerRadius, std::move(actions), PaneSeams {}, parent)
{
}

SettingsLayer::SettingsLayer(AppState &state, MainStore &store, DeviceSignIn *signIn, double cornerRadius, Actions actions,
                             PaneSeams seams, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
    , m_cornerRadius(cornerRadius)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // The layer holds the focus when it opens (its Escape works from there), but Tab never stops on it:
    // it walks the card's controls only.
    setFocusPolicy(Qt::ClickFocus);
    // The callback below is kept by the view and may run later, so it holds a guarded pointer that
    // becomes null if the store is destroyed, and its own copy of openSetup. It closes the
    // settings before setup opens.
    QPointer<MainStore> guarded(&store);
    auto openSetup = actions.openSetup;
    m_view = new SettingsView(state, signIn, &store,
                              SettingsView::Actions {
                                  actions.checkForUpdates,
                                  [guarded, openSetup](bool replacing) {
                                      if (guarded)
                                          guarded->setSettingsOpen(false);
                                      if (openSetup)
                                          openSetup(replacing);
                                  },
                                  [this] { dismiss(); },
                              },
                              seams, this);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // The shortcut works while the focus is on the layer or on a control inside it, not elsewhere
    // in the window.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &SettingsLayer::dismiss);
}

bool SettingsLayer::focusNextPrevChild(bool next)
{
    // Focus moves among the controls inside the layer first; the default handling runs only when
    // that finds no target.
    return focusNextInside(this, next) || QWidget::focusNextPrevChild(next);
}

void SettingsLayer::dismiss()
{
    m_store.setSettingsOpen(false);
}

void SettingsLayer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath scrim;
    scrim.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
    // Black at half strength in the dark appearance and about a third in the light one: the alpha
    // is 127 or 81 of 255.
    painter.fillPath(scrim, QColor(0, 0, 0, int(255 * (isDarkAppearance() ? 0.5 : 0.32))));
}

void SettingsLayer::mousePressEvent(QMouseEvent *event)
{
    // A press on the card that none of its controls takes also arrives here and must not close the
    // settings, hence the test against the card's area.
    if (!m_view->geometry().contains(event->position().toPoint()))
        dismiss();
}

void SettingsLayer::keyPressEvent(QKeyEvent *event)
{
    // Handles an Escape that arrives as an ordinary key press and not through the shortcut.
    if (event->key() == Qt::Key_Escape) {
        dismiss();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SettingsLayer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The card is at most 860 by 640 and otherwise leaves 40 at each side and 36 above and below.
    // A layer of 1000 by 700 gives a card of 860 by 628 at 70, 36. In a very small layer the size
    // would turn negative, so it is held at zero.
    const int w = std::min(860, width() - 80);
    const int h = std::min(640, height() - 72);
    m_view->setGeometry((width() - w) / 2, (height() - h) / 2, std::max(0, w), std::max(0, h));
}

} // namespace velmora
