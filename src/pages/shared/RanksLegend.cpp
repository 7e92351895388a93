/*
 * Shows rank counts in columns, each under a swatch and label, with a share of the tracked total
 * and a change mark for the bands. The constructor makes the labels empty and showCounts() fills
 * them; setCounts() takes the same path when the figures differ from m_shown. The columns, figures
 * and changes are matched by index, bands first and the tracked total last, so their orders must
 * stay in step.
 */
#include "pages/shared/RanksLegend.h"

#include "design/Fonts.h"
#include "design/Palette.h"
#include "design/PlainText.h"
#include "design/TextFormat.h"
#include "design/TextLabel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace velmora {

namespace {

// A band's swatch, in the shade the ranks bar paints it.
class LegendSwatch final : public QWidget
{
public:
    LegendSwatch(DynamicColor colour, double opacity, QWidget *parent)
        : QWidget(parent), m_colour(colour), m_opacity(opacity)
    {
        setFixedSize(10, 10);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 3, 3);
        painter.fillPath(path, m_colour.color(m_opacity));
    }

private:
    DynamicColor m_colour;
    double m_opacity;
};

} // namespace

std::optional<QString> rankChangeMark(std::optional<qint64> change)
{
    if (!change || *change == 0)
        return std::nullopt;
    // The magnitude of the most negative count does not fit; it is written from its digits.
    QString magnitude = QString::number(*change);
    if (magnitude.startsWith(QLatin1Char('-')))
        magnitude.remove(0, 1);
    // A change of 5 reads "▲ 5" and one of -3 reads "▼ 3"; zero has already returned, so whatever
    // is not at least 1 is negative.
    return (*change >= 1 ? QStringLiteral("\u25B2 ") : QStringLiteral("\u25BC ")) + magnitude;
}

RanksLegend::RanksLegend(const Counts &counts, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ranksLegend"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    const struct
    {
        const char *label;
        DynamicColor swatch;
        double opacity;
    } columns[] = { { "Top 3", RDColor::accent, 1.0 },
                    { "Top 10", RDColor::accent, 0.7 },
                    { "Top 50", RDColor::accent, 0.4 },
                    { "Tracked", RDColor::track, 1.0 } };
    for (std::size_t i = 0; i < std::size(columns); ++i) {
        // The tracked column is the total the shares are measured against, so it gets no share or
        // change label. showCounts() skips the same indices and must keep doing so, as those
        // labels are not made here.
        const bool band = i < kBands;
        auto *stack = new QVBoxLayout;
        stack->setSpacing(2);
        auto *swatchRow = new QHBoxLayout;
        swatchRow->setSpacing(6);
        swatchRow->addWidget(new LegendSwatch(columns[i].swatch, columns[i].opacity, this), 0, Qt::AlignVCenter);
        swatchRow->addWidget(new TextLabel(QLatin1String(columns[i].label), uiFont(12), RDColor::secondary, this), 0, Qt::AlignVCenter);
        swatchRow->addStretch(1);
        stack->addLayout(swatchRow);

        auto *countLine = new QHBoxLayout;
        countLine->setSpacing(5);
        m_counts[i] = new TextLabel(QString(), uiFont(22, QFont::DemiBold, 0, true), RDColor::ink, this);
        // Aligned by baseline so that the large count and the smaller share beside it stand on one
        // line of text.
        countLine->addWidget(m_counts[i], 0, Qt::AlignBaseline);
        if (band) {
            m_shares[i] = new TextLabel(QString(), uiFont(13, QFont::Medium), RDColor::muted, this);
            countLine->addWidget(m_shares[i], 0, Qt::AlignBaseline);
        }
        countLine->addStretch(1);
        stack->addLayout(countLine);

        // Made once and hidden while the band has no change to show, so a change that comes or goes
        // keeps the legend's widgets.
        if (band) {
            m_changes[i] = new TextLabel(QString(), uiFont(11, QFont::Medium), RDColor::good, this);
            m_changes[i]->setObjectName(QStringLiteral("rankChange"));
            m_changes[i]->hide();
            stack->addWidget(m_changes[i]);
        }
        // Takes up the spare height, so a column without a change line keeps its swatch and count
        // level with the others.
        stack->addStretch(1);
        row->addLayout(stack, 1);
    }
    // Called directly because setCounts() would return early if the first counts equalled the
    // initial m_shown, leaving the labels empty.
    showCounts(counts);
}

void RanksLegend::setCounts(const Counts &counts)
{
    if (counts == m_shown)
        return;
    showCounts(counts);
}

void RanksLegend::showCounts(const Counts &counts)
{
    m_shown = counts;
    // At least 1, so that with nothing tracked the shares come out as 0 / 1 instead of dividing by
    // zero. With 48 tracked, 12 in a band give 0.25.
    const qint64 denominator = std::max<qint64>(counts.tracked, 1);
    const qint64 figures[] = { counts.top3, counts.top10, counts.top50, counts.tracked };
    const std::optional<qint64> changes[] = { counts.top3Change, counts.top10Change, counts.top50Change };
    for (std::size_t i = 0; i < std::size(figures); ++i) {
        m_counts[i]->setText(groupedIntegerText(figures[i]));
        // Leaves before changes is read, since that array has entries for the bands only.
        if (i >= kBands)
            continue;
        m_shares[i]->setText(percentText(double(figures[i]) / double(denominator)));
        TextLabel *line = m_changes[i];
        const std::optional<QString> mark = rankChangeMark(changes[i]);
        if (mark) {
            line->setText(*mark);
            // A mark exists only for a present, non-zero change, so the value can be read here and
            // anything below 1 is a drop. The test matches the one that picks the triangle, which
            // keeps colour and direction in agreement.
            line->setColour(*changes[i] >= 1 ? RDColor::good : RDColor::bad);
            line->setToolTip(plainToolTip(counts.changeHelp.value_or(QString())));
        }
        // A line without a mark keeps its previous text and tooltip but is hidden, and both are
        // set again before it is next shown.
        line->setHidden(!mark);
    }
}

} // namespace velmora
