/*
 * Builds and paints the card that shows one day's texts next to the growth chart. The constructor
 * lays out one line per text that is present and fixes the card's size at the end; nothing here
 * changes the content later, so other texts need a new card. The chart reads that size to place
 * the card, even before it is first shown.
 */
#include "pages/posts/GrowthTooltip.h"

#include "design/TextLabel.h"
#include "pages/posts/MarketingStyle.h"
#include "pages/shared/overview/OverviewMarks.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace velmora::posts {

namespace {

constexpr int kTooltipInner = 260;
constexpr int kTooltipPadding = 10;

// The small rounded square before a source row.
class TooltipSwatch final : public QWidget
{
public:
    TooltipSwatch(DynamicColor colour, QWidget *parent) : QWidget(parent), m_colour(colour) { setFixedSize(8, 8); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 2, 2);
        painter.fillPath(path, m_colour.color());
    }

private:
    DynamicColor m_colour;
};

TextLabel *tooltipLine(const QString &text, DynamicColor colour, QWidget *parent, QFont::Weight weight = QFont::Normal)
{
    auto *label = new TextLabel(text, mktSmallFont(weight), colour, parent);
    // Wrapped text makes a line's height depend on its width, which is why the card's height is
    // worked out from a fixed width below.
    label->setLines(TextLabel::Lines::wrap);
    return label;
}

} // namespace

GrowthTooltip::GrowthTooltip(const GrowthTooltipText &text, QWidget *parent) : QWidget(parent), m_text(text)
{
    // The card can lie over the bars. If it took mouse events, the bar plot would see the pointer
    // leave, clear the picked day and remove the card again, and it would flicker.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kTooltipPadding, kTooltipPadding, kTooltipPadding, kTooltipPadding);
    column->setSpacing(3);
    column->addWidget(tooltipLine(text.title, RDColor::ink, this, QFont::DemiBold));
    column->addWidget(tooltipLine(text.downloads, RDColor::ink, this));
    for (const GrowthTooltipText::SourceRow &source : text.sources) {
        auto *row = new QHBoxLayout;
        row->setSpacing(5);
        // The group index picks the same colour as the bar and the legend dot.
        row->addWidget(new TooltipSwatch(growthSeriesColour(source.group), this), 0, Qt::AlignVCenter);
        // The stretch gives the text the rest of the row, while the swatch keeps its fixed size.
        row->addWidget(tooltipLine(source.text, RDColor::secondary, this), 1);
        column->addLayout(row);
    }
    if (text.noSplit)
        column->addWidget(tooltipLine(*text.noSplit, RDColor::secondary, this));
    if (text.purchases)
        column->addWidget(tooltipLine(*text.purchases, RDColor::secondary, this));
    if (text.release)
        column->addWidget(tooltipLine(*text.release, RDColor::secondary, this));
    // The separator appears only with posts under it. The "more" line can sit inside this block
    // because it is set only when five posts are already listed.
    if (!text.posts.isEmpty()) {
        column->addWidget(new overview::HorizontalRule(this));
        for (const QString &post : text.posts) {
            TextLabel *line = tooltipLine(post, RDColor::ink, this);
            // At most two lines of a long title.
            line->setMaximumHeight(2 * QFontMetrics(mktSmallFont()).lineSpacing() + 2);
            column->addWidget(line);
        }
        if (text.morePosts)
            column->addWidget(tooltipLine(*text.morePosts, RDColor::secondary, this));
    }
    // Has to follow the last added row, or the height would miss it. The inner 260 plus 10 on both
    // sides makes a card 280 wide.
    const int width = kTooltipInner + 2 * kTooltipPadding;
    setFixedWidth(width);
    // Wrapping lines need the height for this very width; the plain size hint serves only when no
    // row's height depends on the width.
    setFixedHeight(column->hasHeightForWidth() ? column->heightForWidth(width) : column->sizeHint().height());
}

void GrowthTooltip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The one-pixel border is centred on the path. Moving the path in by half a pixel puts the
    // whole stroke inside the widget, where otherwise its outer half would be cut off.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.fillPath(path, RDColor::card.color());
    painter.setPen(QPen(RDColor::border.color(), 1));
    painter.drawPath(path);
}

} // namespace velmora::posts
