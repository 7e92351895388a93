/*
 * Turns one funnel step's months into shapes and texts, in fixed drawing units and without
 * touching a widget. `layout` goes over the months twice: first for the highest rate and the
 * number of full months, then to place each bar, its letter and the best month's label. The
 * remaining functions word the footnote and the spoken summary, choose the verdict's symbol and
 * colour, and build the stripe pattern.
 */
#include "pages/shared/overview/StepMonthsModel.h"

#include "pages/shared/overview/OverviewTexts.h"

#include <QStringList>

#include <algorithm>

namespace velmora::overview::StepMonths {

namespace {

// Horizontal measures of the slanted stripes: at 45° a stripe 2 across is 2·√2 ≈ 2.83 wide along
// x, and a step of 4 is 4·√2 ≈ 5.66.
constexpr double kStripeWidth = 2.8284271247461903;
constexpr double kStripePeriod = 5.656854249492381;

// Takes two code units when the text opens with a surrogate pair, so such a character is not cut
// in half.
QString firstCharacter(const QString &text)
{
    if (text.isEmpty())
        return {};
    return text.left(text.at(0).isHighSurrogate() ? 2 : 1);
}

} // namespace

std::optional<QString> trendSymbol(const std::optional<QString> &verdict)
{
    // An empty optional equals none of these texts and falls through to no symbol.
    if (verdict == QLatin1String("improving"))
        return QStringLiteral("arrow.up.right");
    if (verdict == QLatin1String("steady"))
        return QStringLiteral("arrow.right");
    if (verdict == QLatin1String("slipping"))
        return QStringLiteral("arrow.down.right");
    return std::nullopt;
}

DynamicColor trendColour(const std::optional<QString> &verdict)
{
    if (verdict == QLatin1String("improving"))
        return BrandColor::green;
    if (verdict == QLatin1String("slipping"))
        return BrandColor::red;
    return RDColor::ink;
}

QString footnote(const overview::Funnel::Words &words)
{
    QStringList parts;
    for (const std::optional<QString> &part : {words.best, words.partial}) {
        if (part && !part->isEmpty())
            parts.append(*part);
    }
    if (parts.isEmpty())
        return QStringLiteral("No full month with enough people yet");
    return parts.join(QStringLiteral(" \u00B7 "));
}

Layout layout(const overview::Funnel::StepMonths &step)
{
    double maxRate = 0;
    qsizetype full = 0;
    for (const overview::Funnel::Month &month : step.months) {
        // Partial months count towards the highest rate too, so no bar outgrows the scale.
        if (month.rate)
            maxRate = std::max(maxRate, *month.rate);
        if (!month.partial)
            ++full;
    }
    // With 5 full months this is 2, so bars 0 and 1 are earlier and 2 to 4 recent; with 3 or fewer
    // none is earlier. It is compared with positions, so full months have to come before the
    // partial one.
    const qsizetype firstRecent = full - 3;
    Layout out;
    for (qsizetype i = 0; i < step.months.size(); ++i) {
        const overview::Funnel::Month &month = step.months.at(i);
        Bar bar;
        // Bars are 16 wide with gaps of 9; a twelfth starts at 279 and ends at 295, inside the
        // 300.
        bar.x = 4 + 25 * double(i);
        double h = 0;
        if (!month.rate) {
            bar.unknownCentre = QPointF(bar.x + 8, 79);
        } else {
            // The highest rate gets 66 units and half of it 33. A rate of zero still shows 2,
            // unless all known rates are zero and the bars have no height.
            h = maxRate > 0 ? std::max(2.0, 66 * *month.rate / maxRate) : 0;
            bar.rect = QRectF(bar.x, kBaseline - h, 16, h);
            bar.radius = std::min(h / 2, 2.5);
        }
        bar.look = month.partial ? Bar::Look::partial : (i < firstRecent ? Bar::Look::earlier : Bar::Look::recent);
        bar.letter = firstCharacter(month.label);
        bar.letterPrimary = month.partial || i >= firstRecent;
        bar.letterCentre = QPointF(bar.x + 8, 100);
        if (step.best == i && step.text.bestBar) {
            const double bottom = kBaseline - h - 3;
            // Labels near either end are aligned to the bar's outer edge, so that they grow
            // towards the middle.
            if (i <= 1)
                out.best = BestLabel{*step.text.bestBar, QPointF(bar.x, bottom), Qt::AlignLeft};
            else if (i <= 9)
                out.best = BestLabel{*step.text.bestBar, QPointF(bar.x + 8, bottom), Qt::AlignHCenter};
            else
                out.best = BestLabel{*step.text.bestBar, QPointF(bar.x + 16, bottom), Qt::AlignRight};
        }
        out.bars.append(bar);
    }
    return out;
}

QString accessibleText(const overview::Funnel::StepMonths &step)
{
    QStringList months;
    for (const overview::Funnel::Month &month : step.months)
        months.append(month.label + QLatin1Char(' ')
                      + (month.rate ? overview::formatStepRate(step.unit, month.rate) : QStringLiteral("not known")));
    return step.name + QStringLiteral(" by month: ") + months.join(QStringLiteral(", "));
}

QPainterPath stripes(const QRectF &rect)
{
    QPainterPath path;
    const double h = rect.height();
    // Starts one height left of `rect`, because each stripe leans right by that height and the
    // upper left corner would stay bare otherwise.
    for (double x = rect.left() - h; rect.right() > x; x += kStripePeriod) {
        QPolygonF stripe;
        stripe << QPointF(x, rect.bottom()) << QPointF(x + h, rect.top()) << QPointF(x + h + kStripeWidth, rect.top())
               << QPointF(x + kStripeWidth, rect.bottom());
        path.addPolygon(stripe);
        path.closeSubpath();
    }
    return path;
}

} // namespace velmora::overview::StepMonths
