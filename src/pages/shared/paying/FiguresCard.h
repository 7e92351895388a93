#pragma once

#include "pages/shared/paying/RevenueContentModel.h"

#include <QWidget>

#include <optional>
#include <vector>

namespace velmora {
class AdaptiveGridLayout;
class GrowthCard;
class TextLabel;
}

namespace velmora::paying {

// A titled card of figures side by side, each a label, a large value and a caption, with a thin rule
// between two figures. New figures are written into the labels there are; the figures are laid out
// again only when their number changes.
class FiguresCard final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FiguresCard)

public:
    using Input = std::vector<AllTimeFigure>;

    FiguresCard(const QString &title, const std::optional<QString> &help, QWidget *parent = nullptr);

    // An equal input returns at once.
    void setInput(const Input &input);

private:
    struct Figure
    {
        TextLabel *label, *value, *caption;
    };

    // Columns as wide as the widest figure's label and value, within the kit's bounds.
    void fitColumns();

    Input m_input;
    bool m_fed = false;
    AdaptiveGridLayout *m_grid = nullptr;
    GrowthCard *m_card;
    QWidget *m_row = nullptr;
    std::vector<Figure> m_figures;
};

} // namespace velmora::paying
