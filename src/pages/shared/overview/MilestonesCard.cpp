#include "pages/shared/overview/MilestonesCard.h"

#include "design/AppIdentity.h"
#include "design/DayText.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/PlainText.h"
#include "design/StepIcon.h"
#include "design/TextLabel.h"
#include "design/chart/ChartMarks.h"
#include "pages/shared/AppStoreIcon.h"
#include "pages/shared/SmallViews.h"
#include "pages/shared/overview/HomeWidgets.h"
#include "pages/shared/overview/LifetimeTexts.h"
#include "pages/shared/overview/WeightedColumns.h"
#include "store/TextFormats.h"

#include <QPainter>
#include <QPainterPath>

namespace velmora::overview {

namespace {

// The dashed square of a download threshold not reached yet.
class NextSquare final : public QWidget
{
public:
    explicit NextSquare(QWidget *parent) : QWidget(parent) { setFixedSize(22, 22); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(chart::makePen(funnelStepColor(FunnelStep::downloads).color(), {1.5, {3, 2.5}, Qt::FlatCap, Qt::MiterJoin, 10}));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(0.75, 0.75, 20.5, 20.5), 6.6, 6.6);
    }
};

QWidget *cardMilestoneRow(const AppLifetime::Milestone &milestone, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = bareRow(row, 10);
    layout->addWidget(new StepIcon(milestoneIcon(milestone.key, 22), row));
    auto *words = new QWidget(row);
    auto *wordsRow = bareRow(words, 6);
    wordsRow->addWidget(new TextLabel(milestone.label, uiFont(13), RDColor::ink, words), 0, Qt::AlignBaseline);
    if (milestone.search && !milestone.search->isEmpty())
        wordsRow->addWidget(new SearchChip(*milestone.search, std::nullopt, std::nullopt, words), 0, Qt::AlignVCenter);
    else if (milestone.detail)
        wordsRow->addWidget(new TextLabel(*milestone.detail, uiFont(12), RDColor::muted, words), 0, Qt::AlignBaseline);
    wordsRow->addStretch(1);
    words->setToolTip(plainToolTip(milestoneHelp(milestone)));
    layout->addWidget(words, 1);
    layout->addSpacing(8);
    auto *day = new TextLabel(dayText(milestone.date), uiFont(12), RDColor::muted, row);
    day->setKeepsIdealWidth(true);
    layout->addWidget(day);
    return row;
}

QWidget *cardNextRow(const MilestoneTexts &texts, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = bareRow(row, 10);
    layout->addWidget(new NextSquare(row), 0, Qt::AlignVCenter);
    auto *words = new QWidget(row);
    auto *column = bareColumn(words, 1);
    column->addWidget(new TextLabel(QStringLiteral("Next: ") + texts.first, uiFont(13, QFont::DemiBold), RDColor::ink, words));
    auto *detail = new TextLabel(texts.second, uiFont(12), RDColor::muted, words);
    wrapLines(detail);
    // Room for the two lines the detail may take, whatever the row's first measure of it.
    detail->setMinimumHeight(2 * QFontMetrics(uiFont(12)).height());
    column->addWidget(detail);
    layout->addWidget(words, 1);
    return row;
}

QWidget *appColumn(const LifetimeEntry &entry, bool withHeader, QWidget *parent)
{
    auto *holder = new QWidget(parent);
    auto *column = bareColumn(holder, 10);
    if (withHeader) {
        auto *header = new QWidget(holder);
        auto *row = bareRow(header, 8);
        row->addWidget(new AppStoreIcon(appIconUrl(entry.app.iconUrl), 20, header));
        row->addWidget(new TextLabel(shortAppName(entry.app.name), uiFont(13, QFont::DemiBold), RDColor::ink, header), 1);
        column->addWidget(header);
    }
    const auto years = milestonesByYear(entry.lifetime->milestones);
    bool first = true;
    for (auto year = years.cbegin(); year != years.cend(); ++year) {
        if (!first)
            column->addSpacing(4);
        first = false;
        column->addWidget(new TextLabel(year.key(), uiFont(11, QFont::DemiBold), RDColor::muted, holder));
        for (const AppLifetime::Milestone &milestone : year.value())
            column->addWidget(cardMilestoneRow(milestone, holder));
    }
    if (const auto next = nextMilestoneCardText(*entry.lifetime))
        column->addWidget(cardNextRow(*next, holder));
    column->addStretch(1);
    return holder;
}

} // namespace

MilestonesCard::MilestonesCard(const QList<LifetimeEntry> &entries, OpenAppPage open, QWidget *parent)
    : Card(16, 16, parent), m_open(std::move(open))
{
    auto *column = contentLayout();
    column->setSpacing(14);
    column->addWidget(new RDCardHeader(accentIconStyle(QStringLiteral("flag"), 30), QStringLiteral("Milestones"),
                                       longestLiveText(entries), nullptr, this));
    const QList<LifetimeEntry> withData = entriesWithLifetime(entries);
    auto *row = new QWidget(this);
    QList<WeightedColumn> columns;
    for (qsizetype i = 0; i < withData.size(); ++i)
        columns.append(WeightedColumn::flex(1));
    auto *apps = new WeightedColumns(columns, 24, true, false, row);
    for (const LifetimeEntry &entry : withData)
        apps->addWidget(appColumn(entry, withData.size() >= 2, row));
    column->addWidget(row);
}

} // namespace velmora::overview
