#pragma once

#include "pages/shared/PageContext.h"
#include "store/TrackedApp.h"

#include <QToolButton>

class QMenu;

namespace velmora {
class PopupMenu;
}

namespace velmora::competitors {

// The competitor's actions: its App Store page, "Not a rival" (only for one the service picked) and
// "Remove competitor…" after a confirmation. The actions go to the service and then refresh the
// store; a failure is silent and refreshes nothing. The menu's owner is the card they are picked on.
void fillRivalMenu(PopupMenu &menu, const TrackedApp &competitor, const PageContext &context);

// Gives the widget a context menu with the competitor's actions.
void attachRivalMenu(QWidget *widget, const TrackedApp &competitor, const PageContext &context);

// The small ellipsis button that pops up the same menu.
class RivalMoreButton final : public QToolButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RivalMoreButton)

public:
    RivalMoreButton(const TrackedApp &competitor, const PageContext &context, QWidget *parent = nullptr);
    QSize sizeHint() const override { return { 24, 24 }; }
    QMenu *rivalMenu() const { return m_menu; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QMenu *m_menu = nullptr;
};

} // namespace velmora::competitors
