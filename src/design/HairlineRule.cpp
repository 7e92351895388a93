/*
 * Provides a one-pixel-high widget that fills its contents rectangle with the border colour,
 * handed out as a plain QWidget so that callers depend on no class of its own.
 */
#include "design/HairlineRule.h"

#include "design/Palette.h"

#include <QPainter>
#include <QWidget>

namespace velmora {

namespace {

class HairlineRule final : public QWidget
{
public:
    explicit HairlineRule(QWidget *parent)
        : QWidget(parent)
    {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // Contents margins set on the widget shorten the line.
        painter.fillRect(contentsRect(), RDColor::border.color());
    }
};

} // namespace

QWidget *horizontalRule(QWidget *parent)
{
    return new HairlineRule(parent);
}

} // namespace velmora
