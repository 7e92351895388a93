#include "pages/competitors/RivalMenu.h"

#include "design/Palette.h"
#include "design/PlainText.h"
#include "design/Symbols.h"
#include "store/ActionRunner.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>

namespace velmora::competitors {

namespace {

void runRivalAction(const QString &action, const TrackedApp &competitor, const PageContext &context, QWidget *owner)
{
    auto *runner = new ActionRunner(context.store, owner);
    const bool started = runner->run({ action, competitor.id, {}, AfterAction::refreshAll() }, [runner](const ActionAnswer &) {
        runner->deleteLater(); // a failure is dropped: nothing is shown and nothing refreshed
    });
    if (!started)
        runner->deleteLater();
}

} // namespace

bool confirmStopTracking(QWidget *parent, const QString &name)
{
    QMessageBox box(parent);
    box.setIcon(QMessageBox::Warning);
    box.setTextFormat(Qt::PlainText);
    box.setText(QStringLiteral("Stop tracking ") + name + QLatin1Char('?'));
    QPushButton *remove = box.addButton(QStringLiteral("Remove"), QMessageBox::DestructiveRole);
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Cancel);
    box.exec();
    return box.clickedButton() == remove;
}

void fillRivalMenu(QMenu *menu, const TrackedApp &competitor, const PageContext &context, QWidget *owner)
{
    menu->addAction(QStringLiteral("Open in the App Store"), owner, [context, url = competitor.appStoreURL()] {
        if (context.openWebAddress)
            context.openWebAddress(url);
    });
    menu->addSeparator();
    if (competitor.autoPicked.value_or(false)) {
        menu->addAction(QStringLiteral("Not a rival"), owner,
                        [competitor, context, owner] { runRivalAction(QStringLiteral("dismissRival"), competitor, context, owner); });
    }
    menu->addAction(QStringLiteral("Remove competitor…"), owner, [competitor, context, owner] {
        if (confirmStopTracking(owner, competitor.name))
            runRivalAction(QStringLiteral("removeCompetitor"), competitor, context, owner);
    });
}

void attachRivalMenu(QWidget *widget, const TrackedApp &competitor, const PageContext &context)
{
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(widget, &QWidget::customContextMenuRequested, widget, [widget, competitor, context](const QPoint &at) {
        QMenu menu(widget);
        fillRivalMenu(&menu, competitor, context, widget);
        menu.exec(widget->mapToGlobal(at));
    });
}

RivalMoreButton::RivalMoreButton(const TrackedApp &competitor, const PageContext &context, QWidget *parent) : QToolButton(parent)
{
    setToolTip(QStringLiteral("App Store page, Not a rival, Remove"));
    setAccessibleName(competitor.name + QStringLiteral(" options"));
    setCursor(Qt::PointingHandCursor);
    setPopupMode(QToolButton::InstantPopup);
    setAutoRaise(true);
    auto *menu = new QMenu(this);
    fillRivalMenu(menu, competitor, context, this);
    setMenu(menu);
    setFixedSize(24, 24);
}

void RivalMoreButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    drawSymbol(painter, QStringLiteral("ellipsis"), rect(), 14, RDColor::secondary.color());
}

} // namespace velmora::competitors
