#include "pages/ratings/RatingsHeadline.h"

#include "design/Fonts.h"
#include "design/TextLabel.h"
#include "pages/ratings/RatingsModel.h"
#include "pages/ratings/RatingsTexts.h"
#include "pages/ratings/Stars.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace velmora::ratings {

RatingsHeadline::RatingsHeadline(const Payload &data, std::size_t appCount, OverviewPeriod period, QWidget *parent)
    : QWidget(parent)
{
    const RatingsHeadlineTexts texts = ratingsHeadlineTexts(data, appCount, period);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(new TextLabel(QStringLiteral("Ratings"), uiFont(17, QFont::DemiBold), RDColor::ink, this), 0, Qt::AlignBaseline);
    titleRow->addStretch();
    auto *title = new TextLabel(texts.title, uiFont(11), RDColor::muted, this);
    title->setKeepsIdealWidth(true);
    titleRow->addWidget(title, 0, Qt::AlignBaseline);
    column->addLayout(titleRow);
    column->addSpacing(6);

    auto *averageRow = new QHBoxLayout;
    averageRow->setSpacing(14);
    auto *average = new TextLabel(ratingsAverageText(texts.average), uiFont(56, QFont::Bold, -1.2, true), RDColor::ink, this);
    average->setKeepsIdealWidth(true);
    averageRow->addWidget(average, 0, Qt::AlignVCenter);
    if (texts.average)
        averageRow->addWidget(new Stars(*texts.average, 24, this), 0, Qt::AlignVCenter);
    averageRow->addStretch();
    column->addLayout(averageRow);
    column->addSpacing(2);
    auto *basis = new TextLabel(texts.basis, uiFont(15), RDColor::secondary, this);
    basis->setLines(TextLabel::Lines::wrap);
    column->addWidget(basis);
    if (texts.change) {
        column->addSpacing(4);
        auto *changeRow = new QHBoxLayout;
        changeRow->setSpacing(0);
        auto *change = new TextLabel(*texts.change, uiFont(13, QFont::Medium, 0, true), toneDynamicColor(texts.changeGood), this);
        change->setKeepsIdealWidth(true);
        changeRow->addWidget(change);
        if (!texts.changeTail.isEmpty())
            changeRow->addWidget(new TextLabel(texts.changeTail, uiFont(13, QFont::Medium, 0, true), RDColor::muted, this), 1);
        changeRow->addStretch();
        column->addLayout(changeRow);
    }
}

} // namespace velmora::ratings
