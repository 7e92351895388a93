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
    return (*change >= 1 ? QStringLiteral("\u25B2 ") : QStringLiteral("\u25BC ")) + magnitude;
}

RanksLegend::RanksLegend(const Counts &counts, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ranksLegend"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    const qint64 denominator = std::max<qint64>(counts.tracked, 1);
    const struct
    {
        const char *label;
        qint64 count;
        std::optional<qint64> change;
        DynamicColor swatch;
        double opacity;
        bool band;
    } columns[] = { { "Top 3", counts.top3, counts.top3Change, RDColor::accent, 1.0, true },
                    { "Top 10", counts.top10, counts.top10Change, RDColor::accent, 0.7, true },
                    { "Top 50", counts.top50, counts.top50Change, RDColor::accent, 0.4, true },
                    { "Tracked", counts.tracked, std::nullopt, RDColor::track, 1.0, false } };
    for (const auto &column : columns) {
        auto *stack = new QVBoxLayout;
        stack->setSpacing(2);
        auto *swatchRow = new QHBoxLayout;
        swatchRow->setSpacing(6);
        swatchRow->addWidget(new LegendSwatch(column.swatch, column.opacity, this), 0, Qt::AlignVCenter);
        swatchRow->addWidget(new TextLabel(QLatin1String(column.label), uiFont(12), RDColor::secondary, this), 0, Qt::AlignVCenter);
        swatchRow->addStretch(1);
        stack->addLayout(swatchRow);

        auto *countLine = new QHBoxLayout;
        countLine->setSpacing(5);
        countLine->addWidget(new TextLabel(groupedIntegerText(column.count), uiFont(22, QFont::DemiBold, 0, true), RDColor::ink, this), 0,
                             Qt::AlignBaseline);
        if (column.band)
            countLine->addWidget(new TextLabel(percentText(double(column.count) / double(denominator)), uiFont(13, QFont::Medium), RDColor::muted, this),
                                 0, Qt::AlignBaseline);
        countLine->addStretch(1);
        stack->addLayout(countLine);

        if (const auto mark = column.band ? rankChangeMark(column.change) : std::nullopt) {
            auto *line = new TextLabel(*mark, uiFont(11, QFont::Medium), *column.change >= 1 ? RDColor::good : RDColor::bad, this);
            line->setObjectName(QStringLiteral("rankChange"));
            line->setToolTip(plainToolTip(counts.changeHelp.value_or(QString())));
            stack->addWidget(line);
        }
        stack->addStretch(1);
        row->addLayout(stack, 1);
    }
}

} // namespace velmora
