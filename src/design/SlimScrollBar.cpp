#include "design/SlimScrollBar.h"

#include "design/Palette.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QScrollBar>

namespace velmora {

namespace {

void applyStyle(QScrollBar *bar, int endInset)
{
    bar->setStyleSheet(QStringLiteral("QScrollBar:vertical { background: transparent; width: 10px; margin: 4px 2px %1px 2px; }"
                                      "QScrollBar::handle:vertical { background: %2; border-radius: 3px; min-height: 28px; }"
                                      "QScrollBar::handle:vertical:hover { background: %3; }"
                                      "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }"
                                      "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
                           .arg(endInset)
                           .arg(RDColor::muted.color(0.45).name(QColor::HexArgb), RDColor::muted.color(0.7).name(QColor::HexArgb)));
}

// Restyles the bar when the area's palette follows a change of appearance. The style sheet goes on the
// bar, not on the watched area, so restyling does not report another change here.
class SlimBarRestyler final : public QObject
{
public:
    SlimBarRestyler(QAbstractScrollArea *area, int endInset)
        : QObject(area)
        , m_area(area)
        , m_endInset(endInset)
    {
        area->installEventFilter(this);
        applyStyle(area->verticalScrollBar(), endInset);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_area && event->type() == QEvent::PaletteChange)
            applyStyle(m_area->verticalScrollBar(), m_endInset);
        return QObject::eventFilter(watched, event);
    }

private:
    QAbstractScrollArea *m_area;
    int m_endInset;
};

} // namespace

void useSlimScrollBar(QAbstractScrollArea *area, int endInset)
{
    new SlimBarRestyler(area, endInset);
}

} // namespace velmora
