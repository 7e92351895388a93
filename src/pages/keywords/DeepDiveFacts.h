#pragma once

#include "design/KeyedColumn.h"
#include "pages/keywords/DeepDiveContent.h"

#include <QWidget>

#include <vector>

class QHBoxLayout;

namespace velmora {
class TextLabel;
}

namespace velmora::keywords {

class DeepDiveTileCard;

// The headline of the deep dive over its tiles ("Best", "In the top 10", ...). Made once and fed: the
// labels and each tile (kept by its title) change in place.
class DeepDiveFacts final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DeepDiveFacts)

public:
    struct Input
    {
        DeepDiveHeadline headline;
        std::vector<DeepDiveTile> tiles;
        friend bool operator==(const Input &, const Input &) = default;
    };

    explicit DeepDiveFacts(QWidget *parent = nullptr);

    void setInput(const Input &input);
    const Input &input() const { return m_input; }

private:
    void showHeadline();

    Input m_input;
    bool m_fed = false;
    TextLabel *m_figure;
    TextLabel *m_sentence;
    TextLabel *m_change;
    TextLabel *m_dot;
    TextLabel *m_since;
    KeyedColumn<DeepDiveTileCard> m_tiles;
};

} // namespace velmora::keywords
