#include "pages/ratings/RatingsInsightRow.h"

#include "design/AppIdentity.h"
#include "design/AppViews.h"
#include "design/Bars.h"
#include "design/CapsuleTag.h"
#include "design/FlowLayout.h"
#include "design/Fonts.h"
#include "design/InsightCard.h"
#include "design/PlainText.h"
#include "design/TextLabel.h"
#include "pages/shared/AppStoreIcon.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace velmora::ratings {

namespace {

// A review word on a capsule: tinted and bold while it is not a tracked search.
class InsightWordChip final : public QWidget
{
public:
    InsightWordChip(const RatingsWordChip &chip, QWidget *parent)
        : QWidget(parent)
        , m_tracked(chip.tracked)
    {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(8, 3, 8, 3);
        auto *text = new TextLabel(chip.word, uiFont(12, chip.tracked ? QFont::Normal : QFont::DemiBold),
                                   chip.tracked ? RDColor::secondary : RDColor::ink, this);
        text->setKeepsIdealWidth(true);
        row->addWidget(text);
        setToolTip(plainToolTip(chip.help));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintCapsule(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_tracked ? RDColor::card.color() : ratingsTint().color(),
                     m_tracked ? RDColor::border.color() : ratingsColour().color(0.5));
    }

private:
    bool m_tracked;
};

QWidget *insightBarLeading(const RatingsInsightBar &bar, QWidget *parent)
{
    if (bar.app)
        return new AppTag(appIdentity(*bar.app), 16, parent);
    auto *leading = new QWidget(parent);
    auto *row = new QHBoxLayout(leading);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    row->addWidget(new AppStoreIcon(appIconUrl(bar.iconUrl), 14, leading));
    row->addWidget(new TextLabel(bar.name, uiFont(11), RDColor::secondary, leading), 1);
    return leading;
}

} // namespace

QWidget *makeRatingsInsightRow(const std::vector<RatingsInsight> &insights, QWidget *parent)
{
    auto *row = new QWidget(parent);
    QHBoxLayout *layout = makeInsightRow();
    row->setLayout(layout);
    for (const RatingsInsight &insight : insights) {
        auto *card = new InsightCard(insight.kind, insight.label, insight.headline, insight.detail, row);
        if (!insight.bars.empty()) {
            card->contentLayout()->addSpacing(6);
            for (const RatingsInsightBar &bar : insight.bars)
                card->contentLayout()->addWidget(
                    new MiniBarRow(bar.share, bar.fill, bar.value, RDColor::ink, insight.leadingWidth, insightBarLeading(bar, card), card));
        }
        if (!insight.words.empty()) {
            card->contentLayout()->addSpacing(6);
            auto *chips = new QWidget(card);
            auto *flow = new FlowLayout(5, chips);
            for (const RatingsWordChip &word : insight.words)
                flow->addWidget(new InsightWordChip(word, chips));
            card->contentLayout()->addWidget(chips);
        }
        layout->addWidget(card, 1);
    }
    return row;
}

} // namespace velmora::ratings
