#include "window/AccountBar.h"

#include "design/Palette.h"
#include "design/Symbols.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

namespace velmora {

namespace {

QIcon symbolIcon(const QString &name, const QColor &colour, int size = 18)
{
    QPixmap pixmap(size * 2, size * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    drawSymbol(painter, name, QRectF(0, 0, size, size), size * 0.8, colour);
    return QIcon(pixmap);
}

// The initial on a purple circle.
QIcon badgeIcon(const QString &initial)
{
    QPixmap pixmap(44, 44);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(BrandColor::purple.color());
    painter.drawEllipse(QRectF(0, 0, 22, 22));
    QFont font;
    font.setPixelSize(11);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(0, 0, 22, 22), Qt::AlignCenter, initial);
    return QIcon(pixmap);
}

} // namespace

AccountBar::AccountBar(Actions actions, QWidget *parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
    , m_account(new QToolButton(this))
    , m_sync(new QToolButton(this))
    , m_settings(new QToolButton(this))
    , m_tipDelay(new QTimer(this))
{
    setObjectName(QStringLiteral("accountBar"));
    setFixedHeight(53);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 10, 0);
    row->setSpacing(2);

    m_account->setObjectName(QStringLiteral("accountRow"));
    m_account->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_account->setPopupMode(QToolButton::InstantPopup);
    m_account->setAutoRaise(true);
    m_account->setIconSize(QSize(22, 22));
    m_account->setFocusPolicy(Qt::NoFocus);
    row->addWidget(m_account, 0);
    row->addStretch(1);

    m_sync->setObjectName(QStringLiteral("syncButton"));
    m_sync->setAutoRaise(true);
    m_sync->setFixedSize(24, 24);
    m_sync->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    m_sync->setFocusPolicy(Qt::NoFocus);
    m_sync->installEventFilter(this);
    connect(m_sync, &QToolButton::clicked, this, [this] {
        QToolTip::hideText();
        m_tipDelay->stop();
        if (syncClickOpensSettings(m_model.sync))
            m_actions.openSettings();
        else
            m_actions.refresh();
    });
    row->addWidget(m_sync);

    m_settings->setObjectName(QStringLiteral("settingsButton"));
    m_settings->setAutoRaise(true);
    m_settings->setFixedSize(24, 24);
    m_settings->setToolTip(QStringLiteral("Settings"));
    m_settings->setFocusPolicy(Qt::NoFocus);
    connect(m_settings, &QToolButton::clicked, this, [this] { m_actions.openSettings(); });
    row->addWidget(m_settings);

    m_tipDelay->setSingleShot(true);
    m_tipDelay->setInterval(350);
    connect(m_tipDelay, &QTimer::timeout, this, [this] {
        if (m_overSync)
            QToolTip::showText(m_sync->mapToGlobal(QPoint(m_sync->width(), -30)),
                               syncStatusText(m_model.sync, QDateTime::currentDateTimeUtc()), m_sync);
    });
    // The relative time of the sentence moves on by itself.
    auto *minute = new QTimer(this);
    minute->setInterval(60 * 1000);
    connect(minute, &QTimer::timeout, this, [this] {
        m_model.now = QDateTime::currentDateTimeUtc();
        updateSync();
    });
    minute->start();
}

void AccountBar::setModel(const AccountBarModel &model)
{
    m_model = model;
    const QString initial = accountInitial(model.displayName);
    m_account->setIcon(badgeIcon(initial));
    m_account->setText(model.displayName + QStringLiteral("  \u2195"));
    m_account->setToolTip(model.displayName);
    m_account->setAccessibleName(model.displayName);

    auto *menu = new QMenu(m_account);
    if (model.email) {
        auto *line = menu->addAction(QString(*model.email).replace(QLatin1Char('&'), QStringLiteral("&&")));
        line->setEnabled(false);
    }
    menu->addAction(symbolIcon(QStringLiteral("safari"), RDColor::ink.color()), QStringLiteral("Open in browser"), this,
                    [this] { m_actions.openInBrowser(); });
    menu->addSeparator();
    menu->addAction(symbolIcon(QStringLiteral("gearshape"), RDColor::ink.color()), QStringLiteral("Settings\u2026"), this,
                    [this] { m_actions.openSettings(); });
    if (QMenu *old = m_account->menu())
        old->deleteLater();
    m_account->setMenu(menu);
    m_settings->setIcon(symbolIcon(QStringLiteral("gearshape"), RDColor::secondary.color()));
    updateSync();
}

void AccountBar::updateSync()
{
    const SyncSymbolState state = syncSymbolState(m_model.sync, m_overSync);
    QColor colour = RDColor::secondary.color();
    if (state == SyncSymbolState::busy)
        colour = BrandColor::ube.color();
    else if (state == SyncSymbolState::alert)
        colour = QColor(0xFF, 0x95, 0x00);
    else if (state == SyncSymbolState::hover)
        colour = RDColor::ink.color();
    m_sync->setIcon(symbolIcon(syncSymbolName(state), colour));
    m_sync->setEnabled(!m_model.sync.refreshing);
    m_sync->setAccessibleName(syncStatusText(m_model.sync, m_model.now));
}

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
    painter.fillRect(QRect(8, 0, width() - 16, 1), RDColor::border.color());
}

} // namespace velmora
