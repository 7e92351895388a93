#include "design/TrailingScroll.h"

#include <QScrollBar>

namespace velmora {

namespace {

class EndFollower final : public QObject
{
public:
    explicit EndFollower(QScrollBar &bar) : QObject(&bar)
    {
        connect(&bar, &QScrollBar::valueChanged, this, [this, &bar](int value) { m_atEnd = value == bar.maximum(); });
        // A range change is told before the value is bound to it: the old value still says where the bar was.
        connect(&bar, &QScrollBar::rangeChanged, this, [this, &bar](int, int maximum) {
            if (m_atEnd)
                bar.setValue(maximum);
        });
    }

private:
    bool m_atEnd = true;
};

} // namespace

void keepAtTheEnd(QScrollBar &bar)
{
    if (bar.findChild<EndFollower *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    new EndFollower(bar);
    bar.setValue(bar.maximum());
}

} // namespace velmora
