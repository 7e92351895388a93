/*
 * Builds the retention table once from the rows it is given, with no way to feed it afterwards.
 * Each row becomes a rule and a line of cells, and each day's cell pairs the rate as text with a
 * RateBar drawn relative to that day's scale. Without rows an explanation takes the table's place,
 * while the line with the first download day follows in both cases when that day is known.
 */
#include "pages/usage/RetentionCard.h"

#include "design/CapsuleTag.h"
#include "design/DayText.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/RunsLabel.h"
#include "design/TextLabel.h"
#include "pages/shared/DownloadsDays.h"
#include "pages/shared/overview/OverviewMarks.h"
#include "pages/usage/UsageModel.h"
#include "pages/usage/UsageTexts.h"
#include "store/TextFormats.h"

#include <QGridLayout>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace velmora::usage {

namespace {

// Headings, rates and scales are matched by position in this list. The loops to 3, the scales
// array and the rules' span of 5 columns all count on exactly three days.
constexpr int kRetentionDays[] = {1, 7, 30};

TextLabel *retentionCaption(const QString &text, QWidget *parent, Qt::Alignment alignment = Qt::AlignLeft)
{
    auto *label = new TextLabel(text, uiFont(11), RDColor::secondary, parent);
    label->setAlignment(alignment | Qt::AlignVCenter);
    // The fixed columns keep their width in a narrow card; the words go on more lines instead.
    label->setLines(TextLabel::Lines::wrap);
    return label;
}

// "Day 7: people who found you in search come back 2.0× as often as browse.", the ratio in bold.
RunsLabel *comparisonSentence(const RetentionComparison &c, QWidget *parent)
{
    // One decimal at least and at most, so a ratio of 2 reads "2.0×"; if there is no text for the
    // number, a dash stands in for it.
    const QString ratio = localeDecimalText(c.ratio, 1, 1).value_or(text::dash);
    auto *label = new RunsLabel(uiFont(13), parent);
    label->setRuns({{QStringLiteral("Day 7: ") + c.first + QStringLiteral(" come back "), RDColor::ink},
                    {ratio + QStringLiteral("×"), RDColor::ink, QFont::Bold},
                    {QStringLiteral(" as often as ") + c.second + QLatin1Char('.'), RDColor::ink}});
    return label;
}

} // namespace

RateBar::RateBar(std::optional<double> fraction, QWidget *parent)
    : QWidget(parent)
    , m_fraction(fraction)
{
    // The size is fixed, so a full bar is 70 points long in every row and the bars of a column can
    // be compared by eye.
    setFixedSize(70, 4);
}

void RateBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track(0, 0, width(), height());
    paintCapsule(painter, track, RDColor::ink.color(0.08));
    // A missing fraction leaves just the pale track, and so does a share of 0 further down.
    if (!m_fraction)
        return;
    // The finite test has to come first because std::clamp hands NaN back unchanged. NaN and
    // infinity count as 0, and a fraction of 1.4 is cut to 1, so the fill can't run past the
    // track.
    const double share = std::clamp(std::isfinite(*m_fraction) ? *m_fraction : 0.0, 0.0, 1.0);
    if (share <= 0)
        return;
    paintCapsule(painter, QRectF(0, 0, track.width() * share, track.height()), usageColour().color());
}

RetentionCard::RetentionCard(const std::vector<UsageRetention> &rows, const std::optional<QString> &from, QWidget *parent)
    : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *card = new GrowthCard(QStringLiteral("Day 1, 7 and 30"), std::nullopt,
                                QStringLiteral("Of the devices that opened the app on download day, the share that opened it again "
                                               "exactly 1, 7 or 30 days later. A dash means fewer than 10 devices."),
                                this);
    outer->addWidget(card);
    QVBoxLayout *body = card->bodyLayout();
    body->setSpacing(12);
    if (rows.empty()) {
        auto *empty = new TextLabel(QStringLiteral("Retention fills in once the sync brings App Analytics' download-day split."),
                                    uiFont(13), RDColor::secondary, card);
        empty->setLines(TextLabel::Lines::wrap);
        body->addWidget(empty);
    } else {
        auto *grid = new QGridLayout;
        grid->setHorizontalSpacing(22);
        grid->setVerticalSpacing(7);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->addWidget(retentionCaption(QStringLiteral("Found you through"), card), 0, 0);
        grid->addWidget(retentionCaption(QStringLiteral("New"), card, Qt::AlignRight), 0, 1);
        for (int c = 0; c < 3; ++c)
            grid->addWidget(retentionCaption(QStringLiteral("Day %1").arg(kRetentionDays[c]), card, Qt::AlignRight), 0, 2 + c);
        grid->setColumnStretch(0, 1);
        // One scale per day, worked out over all the rows, so the lower rates of day 30 are not
        // flattened by those of day 1. The order has to match kRetentionDays, as both are read
        // with the same index.
        const double scales[] = {retentionDayScale(rows, 1), retentionDayScale(rows, 7), retentionDayScale(rows, 30)};
        int line = 1;
        for (const UsageRetention &row : rows) {
            grid->addWidget(new overview::HorizontalRule(card), line++, 0, 1, 5);
            // The row of the "all" group is set in semibold to stand out from the single sources.
            const bool all = row.group == QLatin1String("all");
            auto *label = new TextLabel(row.label, uiFont(13, all ? QFont::DemiBold : QFont::Normal), RDColor::ink, card);
            label->setLines(TextLabel::Lines::wrap);
            grid->addWidget(label, line, 0);
            auto *devices = new TextLabel(usageCountText(row.newDevices), uiFont(11, QFont::Normal, 0, true), RDColor::secondary, card);
            devices->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->addWidget(devices, line, 1);
            for (int c = 0; c < 3; ++c) {
                const std::optional<double> rate = retentionRate(row, kRetentionDays[c]);
                auto *cell = new QWidget(card);
                auto *column = new QVBoxLayout(cell);
                column->setContentsMargins(0, 0, 0, 0);
                column->setSpacing(3);
                auto *value = new TextLabel(formatPercent(rate, 0), uiFont(11, QFont::Normal, 0, true), RDColor::ink, cell);
                value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                column->addWidget(value, 0, Qt::AlignRight);
                // The text shows the true rate and the bar the rate over the day's scale: a rate
                // of 0.2 on a scale of 0.4 reads as 20% and fills 35 of the 70 points. A missing
                // rate passes nullopt on, so the bar is not mistaken for a measured value.
                column->addWidget(new RateBar(rate ? std::optional<double>(*rate / scales[c]) : std::nullopt, cell), 0, Qt::AlignRight);
                grid->addWidget(cell, line, 2 + c);
            }
            ++line;
        }
        body->addLayout(grid);
        // The sentence is left out when retentionSearchComparison has nothing to compare.
        if (const std::optional<RetentionComparison> comparison = retentionSearchComparison(rows))
            body->addWidget(comparisonSentence(*comparison, card));
    }
    if (from) {
        body->addWidget(retentionCaption(QStringLiteral("Downloads since ") + localDayText(*from, DayYear::hidden) + QLatin1Char('.'), card));
    }
}

} // namespace velmora::usage
