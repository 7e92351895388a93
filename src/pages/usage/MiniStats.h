#pragma once

#include "pages/usage/UsageData.h"

#include <QWidget>

#include <vector>

namespace velmora {
class TextLabel;
}

namespace velmora::usage {

// Six small figures of the headline in two rows of three: weekly and monthly devices, daily over
// monthly with what it means, sessions per device, session length and deletions per 100 installs.
class MiniStats final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MiniStats)

public:
    using Input = UsageHeadline;

    explicit MiniStats(const UsageHeadline &headline, QWidget *parent = nullptr);

    // Writes the figures into the labels there are; an equal headline returns at once.
    void setInput(const UsageHeadline &headline);

private:
    struct Figure
    {
        TextLabel *label, *value, *note;
    };

    UsageHeadline m_headline;
    std::vector<Figure> m_figures;
};

} // namespace velmora::usage
