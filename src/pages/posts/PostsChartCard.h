#pragma once

#include "design/Card.h"
#include "pages/posts/PostsPageModel.h"

class QSpacerItem;

namespace velmora {
class GrowthLegend;
class GrowthTimeChart;
class LeadBlockLayout;
class RDCardHeader;
class TextLabel;
} // namespace velmora

namespace velmora::posts {

// The metric's bars over the period with the downloads strip below them. The card is made once; a new
// model or metric goes to the same charts, which repaint.
class PostsChartCard final : public Card
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PostsChartCard)

public:
    // The model and page are the page's own and outlive the card's use of them in setInput; a model is
    // made again whenever `generation` moves.
    struct Input
    {
        quint64 generation = 0;
        QString metric;
        const PostsModel *model = nullptr;
        const PostsPageData *page = nullptr;
        friend bool operator==(const Input &a, const Input &b) { return a.generation == b.generation && a.metric == b.metric; }
    };

    explicit PostsChartCard(const Input &input, QWidget *parent = nullptr);

    // An equal input does nothing.
    void setInput(const Input &input);
    GrowthTimeChart *chart() const { return m_chart; }
    GrowthTimeChart *strip() const { return m_strip; }

private:
    void showInput();

    Input m_input;
    RDCardHeader *m_header;
    LeadBlockLayout *m_top = nullptr;
    GrowthLegend *m_legend = nullptr;
    QSpacerItem *m_markerGap;
    GrowthTimeChart *m_chart;
    TextLabel *m_caption;
    GrowthTimeChart *m_strip;
};

} // namespace velmora::posts
