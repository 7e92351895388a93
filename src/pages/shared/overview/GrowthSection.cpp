#include "pages/shared/overview/GrowthSection.h"

#include "design/AppIdentity.h"
#include "design/Fonts.h"
#include "design/PlainText.h"
#include "design/Symbols.h"
#include "design/TextLabel.h"
#include "pages/shared/AppStoreIcon.h"
#include "pages/shared/overview/HomeSpark.h"
#include "pages/shared/overview/HomeWidgets.h"
#include "pages/shared/overview/LifetimeTexts.h"

#include <QPainter>
#include <QPainterPath>

namespace velmora::overview {

namespace {

QList<double> asNumbers(const QList<qint64> &values)
{
    QList<double> out;
    out.reserve(values.size());
    for (const qint64 value : values)
        out.append(double(value));
    return out;
}

QWidget *appCell(const LifetimeEntry &entry, const GrowthRowTexts &texts, QWidget *parent)
{
    auto *cell = new QWidget(parent);
    auto *row = bareRow(cell, 12);
    row->addWidget(new AppStoreIcon(appIconUrl(entry.app.iconUrl), 40, cell));
    auto *words = new QWidget(cell);
    auto *column = bareColumn(words, 2);
    column->addWidget(new TextLabel(texts.name, uiFont(14, QFont::DemiBold), RDColor::ink, words));
    column->addWidget(new TextLabel(texts.since, uiFont(11), RDColor::secondary, words));
    column->addWidget(new TextLabel(texts.lived, uiFont(11), RDColor::secondary, words));
    row->addWidget(words, 1);
    return cell;
}

// A figure, its note (or a coloured change followed by plain words) and its sparkline.
QWidget *figureCell(const QString &number, QWidget *note, HomeSparkData spark, QWidget *parent)
{
    auto *cell = new QWidget(parent);
    auto *column = bareColumn(cell, 6);
    auto *top = new QWidget(cell);
    auto *row = bareRow(top, 6);
    auto *figure = new TextLabel(number, uiFont(20, QFont::Bold), RDColor::ink, top);
    figure->setMinScale(0.75);
    row->addWidget(figure, 0, Qt::AlignBaseline);
    if (note) {
        note->setParent(top);
        row->addWidget(note, 1, Qt::AlignBaseline);
    } else {
        row->addStretch(1);
    }
    column->addWidget(top);
    column->addWidget(new HomeSpark(std::move(spark), 28, cell));
    return cell;
}

QWidget *noteLabel(const std::optional<QString> &note)
{
    if (!note)
        return nullptr;
    return new TextLabel(*note, uiFont(11.5), RDColor::secondary);
}

QWidget *top10Note(const std::optional<Top10Change> &change)
{
    if (!change)
        return nullptr;
    auto *holder = new QWidget;
    auto *row = bareRow(holder, 0);
    if (!change->styled.isEmpty())
        row->addWidget(new TextLabel(change->styled, uiFont(11.5, QFont::DemiBold), change->rise ? BrandColor::green : BrandColor::red,
                                     holder),
                       0, Qt::AlignBaseline);
    row->addWidget(new TextLabel(change->plain, uiFont(11.5), RDColor::secondary, holder), 1, Qt::AlignBaseline);
    return holder;
}

class GrowthSectionChevron final : public QWidget
{
public:
    explicit GrowthSectionChevron(QWidget *parent) : QWidget(parent) { setFixedSize(12, 16); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        drawSymbol(painter, QStringLiteral("chevron.right"), QRectF(rect()), 13, RDColor::muted.color(0.7));
    }
};

class UbeCapsule final : public QWidget
{
public:
    explicit UbeCapsule(QWidget *parent = nullptr) : QWidget(parent) { setFixedSize(14, 2); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 1, 1);
        painter.fillPath(path, BrandColor::ube.color());
    }
};

QWidget *growthLegend(QWidget *parent)
{
    auto *holder = new QWidget(parent);
    auto *row = bareRow(holder, 16);
    const auto item = [&](QWidget *mark, int gap, const char *text) {
        auto *pair = new QWidget(holder);
        auto *layout = bareRow(pair, gap);
        mark->setParent(pair);
        layout->addWidget(mark, 0, Qt::AlignVCenter);
        layout->addWidget(new TextLabel(QString::fromLatin1(text), uiFont(11), RDColor::secondary, pair));
        row->addWidget(pair);
    };
    item(new UbeCapsule, 5, "since launch");
    item(new UpdateDiamond(6), 3, "App Store update");
    row->addStretch(1);
    return holder;
}

} // namespace

const QList<WeightedColumn> &growthColumns()
{
    static const QList<WeightedColumn> columns{WeightedColumn::flex(1.35), WeightedColumn::flex(1), WeightedColumn::flex(1),
                                               WeightedColumn::flex(0.9), WeightedColumn::flex(1), WeightedColumn::fixed(12)};
    return columns;
}

GrowthRow::GrowthRow(const LifetimeEntry &entry, const QList<WeightedColumn> &columns, QWidget *parent)
    : QAbstractButton(parent)
{
    const GrowthRowTexts texts = growthRowTexts(entry);
    setToolTip(plainToolTip(texts.help));
    setAccessibleName(texts.help);
    setCursor(Qt::PointingHandCursor);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    auto *cells = new WeightedColumns(columns, 18, false, false, this);
    cells->setContentsMargins(20, 14, 20, 14);
    const AppLifetime &lifetime = *entry.lifetime;
    QList<QString> runningDays;
    QList<qint64> downloads;
    QList<double> proceeds;
    for (const AppLifetime::RunningDay &day : lifetime.running) {
        runningDays.append(day.date);
        downloads.append(day.downloads);
        proceeds.append(day.proceeds);
    }
    const QList<int> runningMarks = releaseDayIndices(runningDays, lifetime.releases);
    QList<qint64> ratingCounts;
    if (lifetime.ratings) {
        for (const AppLifetime::DayCount &reading : lifetime.ratings->series)
            ratingCounts.append(reading.count);
    }
    QList<QString> top10Days;
    QList<qint64> top10Counts;
    for (const AppLifetime::DayCount &day : lifetime.top10) {
        top10Days.append(day.date);
        top10Counts.append(day.count);
    }
    cells->addWidget(appCell(entry, texts, this));
    cells->addWidget(figureCell(texts.downloads, noteLabel(texts.downloadsNote),
                                HomeSparkData::split(asNumbers(downloads), std::nullopt, runningMarks), this));
    cells->addWidget(figureCell(texts.earned, noteLabel(texts.earnedNote), HomeSparkData::split(proceeds, std::nullopt, runningMarks),
                                this));
    cells->addWidget(figureCell(texts.ratings, noteLabel(texts.ratingsNote), HomeSparkData::split(asNumbers(ratingCounts), std::nullopt, {}),
                                this));
    cells->addWidget(figureCell(texts.top10, top10Note(texts.top10Note),
                                HomeSparkData::split(asNumbers(top10Counts), std::nullopt,
                                                     releaseDayIndices(top10Days, lifetime.releases)),
                                this));
    cells->addWidget(new GrowthSectionChevron(this));
}

QSize GrowthRow::sizeHint() const
{
    return layout()->sizeHint();
}

int GrowthRow::heightForWidth(int width) const
{
    return layout()->heightForWidth(width);
}

void GrowthRow::paintEvent(QPaintEvent *)
{
    if (!underMouse())
        return;
    QPainter painter(this);
    painter.fillRect(rect(), RDColor::ink.color(0.03));
}

GrowthSection::GrowthSection(const QList<LifetimeEntry> &entries, OpenAppPage openApp, const QList<WeightedColumn> &columns,
                             QWidget *parent)
    : QWidget(parent)
{
    auto *column = bareColumn(this, 14);
    column->addWidget(new SectionHeading(QStringLiteral("How has each app grown?"), growthAnswer(entries), growthInfo(entries), this));
    column->addWidget(growthLegend(this));

    auto *table = new HomeCard(14, this);
    auto *header = new QWidget(table);
    auto *headerCells = new WeightedColumns(columns, 18, false, false, header);
    headerCells->setContentsMargins(20, 12, 20, 12);
    for (const char *title : {"App", "Downloads", "Earned", "Ratings", "Top 10 searches"})
        headerCells->addWidget(monoLabel(QString::fromLatin1(title), false, header));
    auto *filler = new QWidget(header);
    filler->setFixedHeight(1);
    headerCells->addWidget(filler);
    table->contentLayout()->addWidget(header);
    for (const LifetimeEntry &entry : entries) {
        if (!entry.lifetime)
            continue;
        table->contentLayout()->addWidget(new HomeDivider(Qt::Horizontal, table));
        auto *row = new GrowthRow(entry, columns, table);
        const QString appId = entry.app.id;
        connect(row, &QAbstractButton::clicked, this, [openApp, appId] {
            if (openApp)
                openApp(appId, AppSection::downloads);
        });
        m_rows.append(row);
        table->contentLayout()->addWidget(row);
    }
    column->addWidget(table);
}

} // namespace velmora::overview
