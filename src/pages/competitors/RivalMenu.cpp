#include "pages/competitors/RivalMenu.h"

#include "design/FocusRing.h"
#include "design/Palette.h"
#include "design/PlainText.h"
#include "design/Popups.h"
#include "design/Symbols.h"
#include "store/ActionRunner.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>

namespace velmora::competitors {

namespace {

// The runner is the window's: a refresh that retires the card the action came from still gets its answer.
void runRivalAction(const QString &action, const TrackedApp &competitor, MainStore *store, QWidget *window)
{
    auto *runner = new ActionRunner(store, window);
    const bool started = runner->run({ action, competitor.id, {}, AfterAction::refreshAll() }, [runner](const ActionAnswer &) {
        runner->deleteLater(); // a failure is dropped: nothing is shown and nothing refreshed
    });
    if (!started)
        runner->deleteLater();
}

} // namespace

void fillRivalMenu(PopupMenu &menu, const TrackedApp &competitor, const PageContext &context)
{
    QWidget *owner = &menu.owner();
    MainStore *store = context.store;
    menu.addAction(QStringLiteral("Open in the App Store"), [open = context.openWebAddress, url = competitor.appStoreURL()] {
        if (open)
            open(url);
    });
    menu.addSeparator();
    // An action picked after a refresh retired the card does nothing: its connection went with the card.
    if (competitor.autoPicked.value_or(false)) {
        menu.addAction(QStringLiteral("Not a rival"),
                       [competitor, store, owner] { runRivalAction(QStringLiteral("dismissRival"), competitor, store, owner->window()); });
    }
    menu.addAction(QStringLiteral("Remove competitor…"), [competitor, store, owner] {
        // Once asked, the question is the window's: a confirmed removal goes out whatever became of the
        // card or its page, and reads nothing of either.
        QWidget *window = owner->window();
        askToConfirm(*window, { QStringLiteral("Stop tracking ") + competitor.name + QLatin1Char('?') },
                     [competitor, store, window] { runRivalAction(QStringLiteral("removeCompetitor"), competitor, store, window); });
    });
}

void attachRivalMenu(QWidget *widget, const TrackedApp &competitor, const PageContext &context)
{
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(widget, &QWidget::customContextMenuRequested, widget, [widget, competitor, context](const QPoint &at) {
        PopupMenu menu(*widget);
        fillRivalMenu(menu, competitor, context);
        menu.popUp(widget->mapToGlobal(at));
    });
}

RivalMoreButton::RivalMoreButton(const TrackedApp &competitor, const PageContext &context, QWidget *parent) : QToolButton(parent)
{
    setToolTip(QStringLiteral("App Store page, Not a rival, Remove"));
    setAccessibleName(competitor.name + QStringLiteral(" options"));
    setCursor(Qt::PointingHandCursor);
    setAutoRaise(true);
    // Popped up rather than run as the tool button's own menu, whose loop a refresh could retire the
    // button under.
    PopupMenu menu(*this);
    fillRivalMenu(menu, competitor, context);
    m_menu = menu.takeInto(this);
    connect(this, &QToolButton::clicked, this, [this] { m_menu->popup(mapToGlobal(QPoint(0, height()))); });
    setFixedSize(24, 24);
    FocusRingOverlay::onceFocused(this, 6);
}

void RivalMoreButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    drawSymbol(painter, QStringLiteral("ellipsis"), rect(), 14, RDColor::secondary.color());
}

} // namespace velmora::competitors
