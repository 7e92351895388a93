#pragma once

#include <QWidget>

namespace velmora {
class TextLabel;
}

namespace velmora::rankings {

// What the moves chart's marks stand for: the ring is the earlier rank ("Then", or "Best" when each
// search is compared with its best), the triangle the rank now, the shaded band the top 10.
class CompareLegend final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CompareLegend)

public:
    enum class Mark { ring, triangle, band };

    explicit CompareLegend(QWidget *parent = nullptr);

    void setBest(bool best);
    bool best() const { return m_best; }
    // The items' texts in order.
    QStringList texts() const;

private:
    bool m_best = false;
    TextLabel *m_then;
    QList<TextLabel *> m_texts;
};

} // namespace velmora::rankings
