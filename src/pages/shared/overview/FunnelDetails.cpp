#include "pages/shared/overview/FunnelDetails.h"

#include "design/Bars.h"
#include "design/DayText.h"
#include "design/Fonts.h"
#include "design/StepIcon.h"
#include "design/Symbols.h"
#include "design/TextLabel.h"
#include "design/chart/TrendChart.h"
#include "pages/shared/AppStoreIcon.h"
#include "pages/shared/overview/FunnelGeometry.h"
#include "pages/shared/overview/OverviewMarks.h"
#include "pages/shared/overview/OverviewTexts.h"
#include "pages/shared/overview/StepMonthsView.h"

#include <QAbstractButton>
#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace velmora::overview {

namespace {

// The stage detail's width less its padding and the block's own.
constexpr int kUsingTextWidth = 340 - 2 * 16 - 2 * 10;

TextLabel *wrapped(const QString &text, QWidget *parent)
{
    auto *label = new TextLabel(text, uiFont(12), RDColor::secondary, parent);
    label->setLines(TextLabel::Lines::wrap);
    return label;
}

QWidget *shareLeading(const OverviewFunnelModel::Share &share, const QHash<QString, QUrl> &icons, QWidget *parent)
{
    auto *leading = new QWidget(parent);
    auto *layout = new QHBoxLayout(leading);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    if (icons.contains(share.id))
        layout->addWidget(new AppStoreIcon(icons.value(share.id), 16, leading));
    layout->addWidget(new TextLabel(share.name, uiFont(12), RDColor::ink, leading), 1);
    return leading;
}

// A plain button around one per-app line of a conversion.
class PerAppLine final : public QAbstractButton
{
public:
    explicit PerAppLine(QWidget *parent)
        : QAbstractButton(parent)
    {
        setCursor(Qt::PointingHandCursor);
    }
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(); }

protected:
    void paintEvent(QPaintEvent *) override { }
};

class Chevron final : public QWidget
{
public:
    explicit Chevron(QWidget *parent)
        : QWidget(parent)
    {
        setFixedSize(12, 12);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        drawSymbol(painter, QStringLiteral("chevron.right"), QRectF(rect()), 9, RDColor::muted.color());
    }
};

} // namespace

QString perAppTooltip(const QString &section)
{
    const auto page = appSectionFromRaw(section);
    return QStringLiteral("Open ") + (page ? sectionTitle(*page) : QString());
}

AppSection perAppSection(const QString &section)
{
    return appSectionFromRaw(section).value_or(AppSection::rankings);
}

UsingThisWeek::UsingThisWeek(const overview::HomeFunnel::Using &usingWeek, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(4);
    auto *top = new QHBoxLayout;
    top->addWidget(new TextLabel(QStringLiteral("Using it this week"), uiFont(13, QFont::DemiBold), RDColor::ink, this));
    top->addStretch(1);
    top->addWidget(new TextLabel(QLatin1Char('~') + formatCompactCount(usingWeek.people), uiFont(15, QFont::Bold, 0, true),
                                 RDColor::ink, this));
    layout->addLayout(top);
    auto *sentence = wrapped(funnelGeometry::usingSentence(usingWeek), this);
    // The block sits in a detail of fixed width; its sentence takes the lines that width needs.
    sentence->setMinimumHeight(sentence->heightForWidth(kUsingTextWidth));
    layout->addWidget(sentence);
}

void UsingThisWeek::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(path, RDColor::ink.color(0.05));
}

StageDetail::StageDetail(const OverviewFunnelModel::Row &row, const QHash<QString, QUrl> &icons, QWidget *parent)
    : QWidget(parent)
{
    setFixedWidth(340);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    auto *header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(new StepIcon(stepIconStyle(row.step, 30), this));
    header->addWidget(new TextLabel(funnelStepTitle(row.step), uiFont(15, QFont::DemiBold), RDColor::ink, this));
    header->addStretch(1);
    header->addSpacing(12);
    header->addWidget(new TextLabel(row.value ? funnelGeometry::valueText(*row.value, row.estimate) : QStringLiteral("?"),
                                    uiFont(20, QFont::Bold, 0, true), RDColor::ink, this));
    layout->addLayout(header);
    if (row.detail)
        layout->addWidget(wrapped(*row.detail, this));
    if (row.using_)
        layout->addWidget(new UsingThisWeek(*row.using_, this));
    if (row.shares.size() >= 2) {
        double total = 0;
        for (const auto &share : row.shares)
            total += share.value;
        for (const auto &share : row.shares) {
            layout->addWidget(new MiniBarRow(share.value / std::max(total, 1.0), funnelStepColor(row.step),
                                             funnelGeometry::valueText(share.value, row.estimate), RDColor::ink, 110,
                                             shareLeading(share, icons, this), this));
        }
    }
    if (!row.parts.isEmpty()) {
        double total = 0;
        for (const auto &part : row.parts)
            total += part.value;
        for (const auto &part : row.parts) {
            layout->addWidget(new MiniBarRow(part.value / std::max(total, 1.0), funnelStepColor(row.step).withAlpha(0.7),
                                             formatCompactCount(part.value), RDColor::ink, 110,
                                             new TextLabel(part.label, uiFont(12), RDColor::ink, this), this));
        }
    }
    if (row.daily.size() >= 2) {
        TrendChartInput input;
        input.before = row.dailyBefore;
        input.now = row.daily;
        input.color = funnelStepColor(row.step);
        if (row.dailyBefore.isEmpty() && row.dailyFrom)
            input.firstDate = dayText(*row.dailyFrom);
        if (row.dailyTo)
            input.lastDate = dayText(*row.dailyTo);
        input.height = 80;
        layout->addWidget(new TrendChart(input, this));
    }
    if (row.months) {
        layout->addWidget(new HorizontalRule(this));
        layout->addWidget(new overview::StepMonthsView(*row.months, true, this));
    }
    for (const QString &line : row.extra)
        layout->addWidget(wrapped(line, this));
}

ChipDetail::ChipDetail(const OverviewFunnelModel::Chip &chip, const QHash<QString, QString> &names,
                       const QHash<QString, QUrl> &icons, AppOpener open, QWidget *parent)
    : QWidget(parent)
{
    setFixedWidth(380);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(new StepPair(chip.from, chip.to, this));
    header->addWidget(new TextLabel(chip.label, uiFont(15, QFont::DemiBold), RDColor::ink, this));
    header->addStretch(1);
    header->addSpacing(12);
    header->addWidget(new TextLabel(chip.text, uiFont(20, QFont::Bold, 0, true), RDColor::ink, this));
    layout->addLayout(header);
    layout->addWidget(new TextLabel(chip.counts, uiFont(12), RDColor::secondary, this));
    if (chip.serverStep)
        addServerStep(layout, *chip.serverStep, names, icons, open);
    if (chip.months) {
        layout->addWidget(new HorizontalRule(this));
        layout->addWidget(new overview::StepMonthsView(*chip.months, true, this));
    }
}

void ChipDetail::addServerStep(QVBoxLayout *layout, const overview::HomeFunnel::Step &step, const QHash<QString, QString> &names,
                               const QHash<QString, QUrl> &icons, const AppOpener &open)
{
    layout->addWidget(new HorizontalRule(this));
    layout->addWidget(new TextLabel(step.from + QStringLiteral(" \u2192 ") + step.to, uiFont(11, QFont::DemiBold), RDColor::muted, this));
    auto *rate = new QHBoxLayout;
    rate->setSpacing(6);
    rate->addWidget(new TextLabel(step.rate.value_or(QStringLiteral("None yet")), uiFont(15, QFont::DemiBold, 0, true), RDColor::ink, this));
    if (!step.note.isEmpty()) {
        const DynamicColor tone = step.direction == QLatin1String("up")     ? RDColor::good
                                  : step.direction == QLatin1String("down") ? RDColor::bad
                                                                            : RDColor::muted;
        rate->addWidget(new TextLabel(step.note, uiFont(12), tone, this), 1);
    }
    rate->addStretch(1);
    layout->addLayout(rate);
    if (step.best) {
        QString best = QStringLiteral("Best ") + *step.best;
        if (step.bestEnds)
            best += QStringLiteral(", 30 days to ") + dayText(*step.bestEnds);
        layout->addWidget(new TextLabel(best, uiFont(12), RDColor::secondary, this));
    }
    for (const auto &entry : step.perApp) {
        auto *line = new PerAppLine(this);
        auto *lineLayout = new QHBoxLayout(line);
        lineLayout->setContentsMargins(0, 3, 0, 3);
        lineLayout->setSpacing(8);
        if (icons.contains(entry.appId))
            lineLayout->addWidget(new AppStoreIcon(icons.value(entry.appId), 18, line));
        lineLayout->addWidget(new TextLabel(names.value(entry.appId, QStringLiteral("App")), uiFont(12.5), RDColor::ink, line));
        lineLayout->addStretch(1);
        lineLayout->addSpacing(8);
        lineLayout->addWidget(new TextLabel(entry.text, uiFont(12.5, entry.judged ? QFont::DemiBold : QFont::Normal, 0, true),
                                            entry.judged ? RDColor::ink : RDColor::muted, line));
        lineLayout->addWidget(new Chevron(line));
        for (QWidget *child : line->findChildren<QWidget *>())
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->setToolTip(perAppTooltip(entry.section));
        line->setEnabled(bool(open));
        connect(line, &QAbstractButton::clicked, this, [open, appId = entry.appId, section = entry.section] {
            if (open)
                open(appId, perAppSection(section));
        });
        layout->addWidget(line);
    }
}

} // namespace velmora::overview
