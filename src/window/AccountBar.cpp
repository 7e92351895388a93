/*
 * Draws the account bar and turns its clicks into the actions handed to the constructor. setModel
 * stores the facts, passes the name to the row, refreshes the sync button and rebuilds the menu.
 * The look of the sync button always comes from updateSync, which reads m_model and m_overSync;
 * hovering and a minute timer call it too. The row chooses between its full and compact form by
 * its current width, and sizing, painting and hit testing share that choice.
 */
#include "window/AccountBar.h"

#include "design/Fonts.h"
#include "design/LinkPointer.h"
#include "design/Palette.h"
#include "design/PlainText.h"
#include "design/Symbols.h"
#include "design/WidgetColours.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

namespace velmora {

namespace {

// Used both to compute widths and to paint, so a part added in paintEvent must be added to
// compactWidth or fullWidth as well.
constexpr int kBadge = 22;
constexpr int kMenuChevron = 12;
constexpr int kGap = 8;
constexpr int kPadX = 6;
constexpr int kPadY = 4;

// The plain look of the bar's small buttons: no bevel, only their symbol.
const QString kBareButton = QStringLiteral("QToolButton { border: none; background: transparent; }");

} // namespace

AccountRow::AccountRow(QWidget *parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("accountRow"));
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::NoFocus);
    linkPointer(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// The size hint depends on the name, hence updateGeometry; without it the layout would keep the
// width of the old name.
void AccountRow::setDisplayName(const QString &name)
{
    m_name = name;
    setAccessibleName(name);
    setToolTip(showsName() ? QString() : plainToolTip(m_name));
    updateGeometry();
    update();
}

// 6 + 22 + 8 + 12 + 6 = 54 pixels.
int AccountRow::compactWidth() const
{
    return kPadX + kBadge + kGap + kMenuChevron + kPadX;
}

// Measures with the same font that paintEvent draws with. A name 100 pixels wide gives 54 + 100 +
// 8 = 162.
int AccountRow::fullWidth() const
{
    const int name = QFontMetrics(uiFont(13, QFont::DemiBold)).horizontalAdvance(m_name);
    return compactWidth() + name + kGap;
}

QSize AccountRow::sizeHint() const
{
    return { fullWidth(), kBadge + 2 * kPadY };
}

// Smaller than the size hint, which lets the layout squeeze the row until the name is hidden.
QSize AccountRow::minimumSizeHint() const
{
    return { compactWidth(), kBadge + 2 * kPadY };
}

bool AccountRow::showsName() const
{
    return width() >= fullWidth();
}

// The widget may be wider than its content, so this is the part that is drawn and can be clicked:
// at the left edge, 30 pixels high and centred vertically.
QRectF AccountRow::rowRect() const
{
    const int w = showsName() ? fullWidth() : compactWidth();
    return { 0, (height() - (kBadge + 2 * kPadY)) / 2.0, qreal(w), qreal(kBadge + 2 * kPadY) };
}

// Keeps a click on the empty stretch to the right of the content from opening the menu.
bool AccountRow::hitButton(const QPoint &pos) const
{
    return rowRect().contains(pos);
}

void AccountRow::resizeEvent(QResizeEvent *event)
{
    // A resize can cross the limit of showsName in either direction, so the tooltip is set or
    // cleared again here.
    QAbstractButton::resizeEvent(event);
    setToolTip(showsName() ? QString() : plainToolTip(m_name));
}

void AccountRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rowRect();
    if (underMouse() || isDown()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(RDColor::ink.color(0.07));
        painter.drawRoundedRect(box, 7, 7);
    }
    qreal x = box.left() + kPadX;
    const qreal mid = box.center().y();
    const QRectF badge(x, mid - kBadge / 2.0, kBadge, kBadge);
    painter.setPen(Qt::NoPen);
    painter.setBrush(BrandColor::purple.color());
    painter.drawEllipse(badge);
    painter.setFont(uiFont(11, QFont::DemiBold));
    painter.setPen(Qt::white);
    painter.drawText(badge, Qt::AlignCenter, accountInitial(m_name));
    x += kBadge + kGap;
    if (showsName()) {
        const QFont font = uiFont(13, QFont::DemiBold);
        const int w = QFontMetrics(font).horizontalAdvance(m_name);
        painter.setFont(font);
        painter.setPen(RDColor::ink.color());
        // The measured advance is a whole number, so one spare pixel keeps rounding from cutting
        // the last letter.
        painter.drawText(QRectF(x, box.top(), w + 1, box.height()), Qt::AlignVCenter | Qt::AlignLeft, m_name);
        x += w + kGap;
    }
    drawSymbol(painter, QStringLiteral("chevron.up.chevron.down"), QRectF(x, mid - kMenuChevron / 2.0, kMenuChevron, kMenuChevron), 12,
               RDColor::secondary.color());
}

AccountBar::AccountBar(Actions actions, QWidget *parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
    , m_account(new AccountRow(this))
    , m_sync(new QToolButton(this))
    , m_settings(new QToolButton(this))
    , m_tipDelay(new QTimer(this))
{
    setObjectName(QStringLiteral("accountBar"));
    setFixedHeight(53);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 10, 0);
    row->setSpacing(2);

    // The menu opens without a nested event loop, above the row at the bottom of the window.
    connect(m_account, &QAbstractButton::clicked, this, [this] {
        // Puts the menu's lower edge 4 pixels above the row: a menu 120 pixels high opens at y =
        // -124. There is no menu before the first setModel.
        if (m_menu)
            m_menu->popup(m_account->mapToGlobal(QPoint(0, -m_menu->sizeHint().height() - 4)));
    });
    row->addWidget(m_account, 1);
    row->addSpacing(4);

    m_sync->setObjectName(QStringLiteral("syncButton"));
    m_sync->setStyleSheet(kBareButton);
    m_sync->setIconSize(QSize(18, 18));
    linkPointer(m_sync);
    m_sync->setFixedSize(24, 24);
    m_sync->setShortcut(refreshKey());
    m_sync->setFocusPolicy(Qt::NoFocus);
    // Brings the button's Enter and Leave events to eventFilter, which keeps m_overSync.
    m_sync->installEventFilter(this);
    connect(m_sync, &QToolButton::clicked, this, [this] {
        QToolTip::hideText();
        // Otherwise a tip still waiting from the hover would pop up after the click.
        m_tipDelay->stop();
        // The order decides: settings come first, then the keyring, then a plain refresh.
        // retryKeyring may be left empty, in which case the click refreshes; the other two actions
        // are called without a test and must be set.
        if (syncClickOpensSettings(m_model.sync))
            m_actions.openSettings();
        else if (syncClickRetriesKeyring(m_model.sync) && m_actions.retryKeyring)
            m_actions.retryKeyring();
        else
            m_actions.refresh();
    });
    row->addWidget(m_sync);

    m_settings->setObjectName(QStringLiteral("settingsButton"));
    m_settings->setStyleSheet(kBareButton);
    m_settings->setIconSize(QSize(18, 18));
    linkPointer(m_settings);
    m_settings->setFixedSize(24, 24);
    setNameAndTip(m_settings, QStringLiteral("Settings"));
    m_settings->setFocusPolicy(Qt::NoFocus);
    connect(m_settings, &QToolButton::clicked, this, [this] { m_actions.openSettings(); });
    row->addWidget(m_settings);

    m_tipDelay->setSingleShot(true);
    m_tipDelay->setInterval(350);
    // The text is built when the timer fires and with the current time, since m_model.now can be
    // up to a minute old.
    connect(m_tipDelay, &QTimer::timeout, this, [this] {
        if (m_overSync)
            QToolTip::showText(m_sync->mapToGlobal(QPoint(m_sync->width(), -30)),
                               plainToolTip(syncStatusText(m_model.sync, QDateTime::currentDateTimeUtc())), m_sync);
    });
    // The relative time of the sentence moves on by itself.
    auto *minute = new QTimer(this);
    minute->setInterval(60 * 1000);
    connect(minute, &QTimer::timeout, this, [this] {
        // Only the time moves; the sync facts stay those of the last setModel.
        m_model.now = QDateTime::currentDateTimeUtc();
        updateSync();
    });
    minute->start();
}

// The row and the sync button are updated before the early return, so they stay current even while
// the menu is open. The menu is built anew each time because its first line depends on the email.
void AccountBar::setModel(const AccountBarModel &model)
{
    m_model = model;
    m_account->setDisplayName(model.displayName);
    setSymbolIcon(m_settings, QStringLiteral("gearshape"), 14, RDColor::secondary);
    updateSync();
    // An open menu stays as it is; the next render after it closes brings it up to date.
    if (m_menu && m_menu->isVisible())
        return;

    auto *menu = new QMenu(m_account);
    if (model.email) {
        auto *line = menu->addAction(plainButtonText(*model.email));
        // Disabled, so it reads as a caption and cannot be chosen.
        line->setEnabled(false);
    }
    QAction *browser = menu->addAction(QStringLiteral("Open in browser"), this, [this] { m_actions.openInBrowser(); });
    browser->setObjectName(QStringLiteral("openInBrowser"));
    setSymbolIcon(browser, QStringLiteral("safari"), 14, RDColor::ink);
    menu->addSeparator();
    QAction *settings = menu->addAction(QStringLiteral("Settings\u2026"), this, [this] { m_actions.openSettings(); });
    settings->setObjectName(QStringLiteral("openSettings"));
    setSymbolIcon(settings, QStringLiteral("gearshape"), 14, RDColor::ink);
    // Deleted later and not at once, as this call may have been started by one of the old menu's
    // own actions.
    if (m_menu)
        m_menu->deleteLater();
    m_menu = menu;
}

// Needs m_model and m_overSync to be set first. A state not named below keeps the secondary
// colour.
void AccountBar::updateSync()
{
    const SyncSymbolState state = syncSymbolState(m_model.sync, m_overSync);
    DynamicColor colour = RDColor::secondary;
    if (state == SyncSymbolState::busy)
        colour = BrandColor::ube;
    else if (state == SyncSymbolState::alert)
        colour = fixedColor(0xFF9500);
    else if (state == SyncSymbolState::hover)
        colour = RDColor::ink;
    setSymbolIcon(m_sync, syncSymbolName(state), 14, colour);
    // While a refresh runs, this blocks both the click and the shortcut, so no second one starts
    // from here.
    m_sync->setEnabled(!m_model.sync.refreshing);
    m_sync->setAccessibleName(syncStatusText(m_model.sync, m_model.now));
}

// Only watches: the event is passed on to the base class, so the button still handles it.
bool AccountBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_sync && (event->type() == QEvent::Enter || event->type() == QEvent::Leave)) {
        m_overSync = event->type() == QEvent::Enter;
        QToolTip::hideText();
        if (m_overSync)
            m_tipDelay->start();
        else
            m_tipDelay->stop();
        updateSync();
    }
    return QWidget::eventFilter(watched, event);
}

void AccountBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), RDColor::sidebar.color());
    // A one-pixel line along the top, inset by 8 on both sides: 224 wide in a bar of 240.
    painter.fillRect(QRect(8, 0, width() - 16, 1), RDColor::border.color());
}

} // namespace velmora
