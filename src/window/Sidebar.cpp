#include "window/Sidebar.h"

#include "design/AppIdentity.h"
#include "design/AppViews.h"
#include "design/Fonts.h"
#include "design/PlainText.h"
#include "design/Symbols.h"
#include "design/SlimScrollBar.h"
#include "window/StageViews.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace velmora {

namespace {

QColor hoverFill()
{
    return isDarkAppearance() ? QColor(255, 255, 255, qRound(0.06 * 255)) : QColor(18, 20, 43, qRound(0.05 * 255));
}

} // namespace

DynamicColor Sidebar::stepTint(FunnelStep step)
{
    return funnelStepColor(step);
}

SidebarRow::SidebarRow(AppSection page, DynamicColor tint, DynamicColor fill, bool on, QWidget *parent)
    : QAbstractButton(parent)
    , m_page(page)
    , m_tint(tint)
    , m_fill(fill)
    , m_on(on)
{
    setObjectName(QStringLiteral("row-") + rawValue(page));
    setText(sectionTitle(page));
    setAccessibleName(sectionTitle(page));
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::NoFocus);
    setFixedHeight(28);
}

void SidebarRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    if (m_on || underMouse()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_on ? m_fill.color() : hoverFill());
        painter.drawRoundedRect(box, 7, 7);
    }
    drawSymbol(painter, sectionSymbol(m_page), QRectF(8, 4, 20, 20), 13, m_on ? QColor(Qt::white) : m_tint.color());
    painter.setPen(m_on ? QColor(Qt::white) : RDColor::ink.color());
    painter.setFont(uiFont(13, m_on ? QFont::DemiBold : QFont::Normal));
    painter.drawText(QRectF(36, 0, width() - 44, height()), Qt::AlignVCenter | Qt::AlignLeft, sectionTitle(m_page));
}

SidebarTile::SidebarTile(Kind kind, QList<std::optional<QUrl>> icons, bool on, const QString &help, QWidget *parent)
    : QAbstractButton(parent)
    , m_kind(kind)
    , m_icons(std::move(icons))
    , m_on(on)
{
    setToolTip(plainToolTip(help));
    setAccessibleName(help);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(38, 38);
}

void SidebarTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF inner(4, 4, 30, 30);
    if (m_kind == Kind::add) {
        const bool hovering = underMouse();
        if (hovering) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(hoverFill());
            painter.drawRoundedRect(inner, 7, 7);
        }
        QPen dashed(RDColor::muted.color(), 1.5);
        dashed.setDashPattern({ 3 / 1.5, 2.5 / 1.5 });
        painter.setPen(dashed);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(inner.adjusted(0.75, 0.75, -0.75, -0.75), 7, 7);
        drawSymbol(painter, QStringLiteral("plus"), inner, 13, hovering ? RDColor::ink.color() : RDColor::secondary.color());
        return;
    }
    if (m_kind == Kind::allApps) {
        // Two icons overlapping from the top left to the bottom right.
        const std::optional<QUrl> first = m_icons.value(0);
        const std::optional<QUrl> second = m_icons.value(1);
        paintAppIcon(painter, QRectF(inner.x() + 9, inner.y() + 9, 21, 21), second);
        paintAppIcon(painter, QRectF(inner.x(), inner.y(), 21, 21), first);
    } else {
        paintAppIcon(painter, inner, m_icons.value(0));
    }
    if (m_on) {
        painter.setPen(QPen(RDColor::accent.color(), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 11, 11);
    }
}

Sidebar::Sidebar(SidebarActions actions, QWidget *parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
    , m_scroll(new QScrollArea(this))
    , m_outer(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("sidebar"));
    setFocusPolicy(Qt::StrongFocus);
    setMinimumWidth(214);
    setMaximumWidth(300);
    m_outer->setContentsMargins(0, 0, 0, 0);
    m_outer->setSpacing(0);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    useSlimScrollBar(m_scroll);
    m_outer->addWidget(m_scroll, 1);
    rebuild();
}

void Sidebar::setAccountBar(QWidget *bar)
{
    m_outer->addWidget(bar);
}

void Sidebar::setModel(const SidebarModel &model)
{
    m_model = model;
    rebuild();
}

void Sidebar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), RDColor::sidebar.color());
}

void Sidebar::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up) {
        if (m_actions.move)
            m_actions.move(event->key() == Qt::Key_Down ? 1 : -1);
        event->accept(); // also at either end
        return;
    }
    QWidget::keyPressEvent(event);
}

void Sidebar::rebuild()
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    // The top margin keeps the header clear of the window's top edge, level with the page title.
    column->setContentsMargins(12, 14, 12, 12);
    column->setSpacing(0);
    fillContent(content, column);
    column->addStretch(1);
    // The content goes in whole, so the scroll area sizes it from its finished layout; the old rows go
    // later: the click that asked for this rebuild may still be on the stack.
    // A rebuild keeps the scroll position: picking a row far down must not jump the list to its top.
    const int scrolled = m_scroll->verticalScrollBar()->value();
    if (QWidget *old = m_scroll->takeWidget())
        old->deleteLater();
    m_scroll->setWidget(content);
    content->setAutoFillBackground(false); // setWidget turns it on; the sidebar paints its own colour
    m_scroll->verticalScrollBar()->setValue(scrolled);
}

void Sidebar::fillContent(QWidget *content, QVBoxLayout *column)
{
    const SidebarModel &model = m_model;
    if (model.ownApps.isEmpty())
        return;

    auto *header = new QLabel(content);
    header->setObjectName(QStringLiteral("sidebarHeader"));
    header->setTextFormat(Qt::PlainText);
    QString title = QStringLiteral("Apps");
    QString tip;
    if (model.allAppsMode) {
        title = tip = QStringLiteral("All apps");
    } else if (model.currentApp) {
        title = shortAppName(model.currentApp->name);
        tip = model.currentApp->name;
    }
    header->setText(title);
    header->setToolTip(plainToolTip(tip));
    header->setFont(uiFont(17, QFont::DemiBold));
    header->setStyleSheet(QStringLiteral("color: %1;").arg(RDColor::ink.color().name()));
    header->setContentsMargins(8, 2, 8, 10);
    header->setMinimumWidth(0);
    column->addWidget(header);

    // Tiles, five to a row.
    QList<QWidget *> tiles;
    if (model.ownApps.size() > 1) {
        QList<std::optional<QUrl>> icons;
        for (qsizetype i = 0; i < std::min<qsizetype>(2, model.ownApps.size()); ++i)
            icons.append(appIconUrl(model.ownApps.at(i).iconUrl));
        auto *all = new SidebarTile(SidebarTile::Kind::allApps, icons, model.allAppsMode, QStringLiteral("All apps"), content);
        all->setObjectName(QStringLiteral("tile-all"));
        connect(all, &QAbstractButton::clicked, this, [this] { m_actions.chooseAllApps(); });
        tiles.append(all);
    }
    for (const TrackedApp &app : model.ownApps) {
        const bool on = !model.allAppsMode && model.appId == app.id;
        auto *tile = new SidebarTile(SidebarTile::Kind::app, { appIconUrl(app.iconUrl) }, on, app.name, content);
        tile->setObjectName(QStringLiteral("tile-app"));
        connect(tile, &QAbstractButton::clicked, this, [this, id = app.id] { m_actions.chooseApp(id); });
        tiles.append(tile);
    }
    auto *add = new SidebarTile(SidebarTile::Kind::add, {}, false, QStringLiteral("Add an app"), content);
    add->setObjectName(QStringLiteral("tile-add"));
    connect(add, &QAbstractButton::clicked, this, [this] { m_actions.addApp(); });
    tiles.append(add);

    auto *grid = new QVBoxLayout;
    grid->setSpacing(8);
    grid->setContentsMargins(0, 0, 0, 14);
    for (qsizetype i = 0; i < tiles.size(); i += 5) {
        auto *row = new QHBoxLayout;
        row->setSpacing(0);
        for (qsizetype j = i; j < std::min<qsizetype>(i + 5, tiles.size()); ++j)
            row->addWidget(tiles.at(j));
        row->addStretch(1);
        grid->addLayout(row);
    }
    column->addLayout(grid);

    auto addRow = [&](QVBoxLayout *into, AppSection page, DynamicColor tint, DynamicColor fill) {
        auto *row = new SidebarRow(page, tint, fill, model.selection == page, content);
        connect(row, &QAbstractButton::clicked, this, [this, page] {
            setFocus(Qt::MouseFocusReason);
            m_actions.select(page);
        });
        into->addWidget(row);
    };
    auto *top = new QVBoxLayout;
    top->setSpacing(2);
    addRow(top, AppSection::overview, RDColor::accent, RDColor::brandPurple);
    addRow(top, AppSection::releases, RDColor::accent, RDColor::brandPurple);
    column->addLayout(top);

    for (const SidebarGroup &group : sidebarGroups()) {
        auto *stack = new QVBoxLayout;
        stack->setSpacing(2);
        stack->setContentsMargins(0, 16, 0, 0);
        std::optional<QString> value;
        if (model.numbers)
            value = stageValueText(*model.numbers, group.stage);
        const AppSection stage = stagePage(group.stage);
        auto *head = new StageHeader(group.stage, value, model.selection == stage, content);
        head->setObjectName(QStringLiteral("row-") + rawValue(stage));
        // Headers keep their height; a long list scrolls instead of squeezing them.
        head->setFixedHeight(head->sizeHint().height());
        connect(head, &QAbstractButton::clicked, this, [this, stage] {
            setFocus(Qt::MouseFocusReason);
            m_actions.select(stage);
        });
        stack->addWidget(head);
        stack->addSpacing(2);
        for (AppSection page : group.pages)
            addRow(stack, page, stepTint(group.stage), stageSolidFill(group.stage));
        column->addLayout(stack);
    }
}

} // namespace velmora
