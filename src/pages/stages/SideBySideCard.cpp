#include "pages/stages/SideBySideCard.h"

#include "design/AppIdentity.h"
#include "design/BareBoxes.h"
#include "design/Card.h"
#include "design/CardButton.h"
#include "design/DistinctKey.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/PlainText.h"
#include "design/TextLabel.h"
#include "pages/shared/AppStoreIcon.h"
#include "pages/stages/StageWidgets.h"
#include "store/FutureHelpers.h"

#include <QPushButton>
#include <QResizeEvent>
#include <QStackedLayout>

namespace velmora::stages {

namespace {

constexpr int sideColumnWidth = 250;
// The compact table: its header row's height (8 points of it below the names), each metric row's
// height, and the gap before each app's column.
constexpr int kSideTableHeader = 38;
constexpr int kSideTableRow = 34;
constexpr int kSideTableGap = 14;

std::optional<SideBySideData> decodedScorecard(const QByteArray &bytes)
{
    auto data = decodeJson<SideBySideData>(bytes);
    if (!data)
        return std::nullopt;
    return std::move(*data);
}

std::optional<QUrl> sideIconUrl(const TrackedApp &app)
{
    if (!app.iconUrl)
        return std::nullopt;
    const QUrl url(*app.iconUrl);
    return url.isValid() && !url.isEmpty() ? std::optional<QUrl>(url) : std::nullopt;
}

DynamicColor sideToneColour(SideTone tone)
{
    return tone == SideTone::good ? RDColor::good : tone == SideTone::bad ? RDColor::bad : RDColor::muted;
}

// The value of a metric: bold ink for the leader, medium otherwise, muted without a value.
void feedValue(TextLabel *label, SideMetric metric, const SideBySideData::App &app, const QList<SideBySideData::App> &shown, qreal size)
{
    const auto now = sideMetricCompared(metric, app).now;
    const bool leader = sidebyside::leads(metric, app, shown);
    label->setText(sideMetricValueText(metric, now));
    label->setTextFont(uiFont(size, leader ? QFont::Bold : QFont::Medium, 0, true));
    label->setColour(!now ? RDColor::muted : leader ? RDColor::ink : RDColor::secondary);
}

TextLabel *valueLabel(qreal size, QWidget *parent)
{
    auto *label = new TextLabel(QString(), uiFont(size, QFont::Medium, 0, true), RDColor::secondary, parent);
    // A long figure shrinks, then elides, in its cell: it never widens the page past the window.
    label->setMinScale(0.6);
    return label;
}

TextLabel *changeLabel(QWidget *parent)
{
    auto *label = new TextLabel(QString(), uiFont(11.5, QFont::DemiBold, 0, true), RDColor::muted, parent);
    label->setKeepsIdealWidth(true);
    return label;
}

// The change against the previous period; hidden for the period without one.
void feedChange(TextLabel *label, SideMetric metric, const SideBySideData::App &app, bool changes)
{
    label->setVisible(changes);
    if (!changes)
        return;
    const SideChange change = sideMetricChangeText(metric, sideMetricCompared(metric, app));
    label->setText(change.text);
    label->setColour(sideToneColour(change.tone));
}

TextLabel *sideMetricName(SideMetric metric, QWidget *parent)
{
    auto *label = new TextLabel(sideMetricLabel(metric), uiFont(12.5), RDColor::secondary, parent);
    label->setToolTip(sideMetricHelp(metric));
    return label;
}

} // namespace

// One app's column: its icon, name, lead badge and chevron over the seven metrics, each with its
// value, change and bar. The whole column is a button that opens the app's page views.
class SideColumn final : public QWidget
{
public:
    SideColumn(const SideBySideCard *card, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_button(new RDCardButton(16, 16, this))
    {
        bareColumn(this, 0)->addWidget(m_button);
        m_button->setMinimumWidth(sideColumnWidth);
        QVBoxLayout *label = m_button->contentLayout();
        label->setSpacing(10);
        auto *header = new QHBoxLayout;
        header->setSpacing(10);
        m_icon = new AppStoreIcon(std::nullopt, 28);
        header->addWidget(m_icon);
        m_name = new TextLabel(QString(), uiFont(14, QFont::DemiBold), RDColor::ink);
        header->addWidget(m_name, 1);
        header->addSpacing(6);
        m_badge = new StageChip(FactChip {}, StageChip::Colours { RDColor::accent, RDColor::accentSoft });
        m_badge->setObjectName(QStringLiteral("leadBadge"));
        header->addWidget(m_badge);
        header->addWidget(new RDCardChevron);
        label->addLayout(header);
        auto *metrics = new QVBoxLayout;
        metrics->setSpacing(0);
        for (SideMetric metric : allSideMetrics) {
            if (metric != allSideMetrics.front())
                metrics->addWidget(new StageMeter(std::nullopt, RDColor::border, 1, 1));
            auto *cell = new QWidget;
            cell->setFixedHeight(46);
            auto *cellLayout = bareColumn(cell, 6);
            cellLayout->setContentsMargins(0, 6, 0, 0);
            auto *top = new QHBoxLayout;
            top->setSpacing(6);
            top->addWidget(sideMetricName(metric, cell), 1, Qt::AlignBaseline);
            Cell parts { valueLabel(15, cell), changeLabel(cell), nullptr };
            top->addWidget(parts.value, 0, Qt::AlignBaseline);
            parts.change->setMinimumWidth(64); // point changes ("▼ 0.2 pts") are wider than the frame
            parts.change->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            top->addWidget(parts.change, 0, Qt::AlignBaseline);
            cellLayout->addLayout(top);
            parts.bar = new StageMeter(std::nullopt, fixedColor(0xA43FC2), 0.4, 5, cell);
            cellLayout->addWidget(parts.bar);
            m_cells.append(parts);
            metrics->addWidget(cell);
        }
        label->addLayout(metrics);
        connect(m_button, &QAbstractButton::clicked, this, [this, card] { card->open(m_app); });
    }

    void feed(const TrackedApp &tracked, const SideBySideData::App &app, const QList<SideBySideData::App> &shown, bool changes)
    {
        m_app = app;
        m_button->setObjectName(QStringLiteral("side-") + tracked.id);
        m_button->setToolTip(plainToolTip(QStringLiteral("Open ") + tracked.name + QStringLiteral("'s Page views")));
        m_icon->setUrl(sideIconUrl(tracked));
        m_name->setText(shortAppName(tracked.name));
        const int leadCount = sidebyside::leadCount(app, shown);
        m_badge->setVisible(leadCount >= 1);
        m_badge->setChip(FactChip { QString::number(leadCount) + QStringLiteral("/7"), std::nullopt });
        m_badge->setToolTip(QStringLiteral("Leads on ") + QString::number(leadCount) + QStringLiteral(" of 7"));
        for (qsizetype i = 0; i < m_cells.size(); ++i) {
            const SideMetric metric = allSideMetrics.at(size_t(i));
            const Cell &cell = m_cells.at(i);
            feedValue(cell.value, metric, app, shown, 15);
            feedChange(cell.change, metric, app, changes);
            cell.bar->setFraction(sidebyside::barFraction(metric, app, shown));
            cell.bar->setOpacity(sidebyside::leads(metric, app, shown) ? 1.0 : 0.4);
        }
    }

private:
    struct Cell
    {
        TextLabel *value;
        TextLabel *change;
        StageMeter *bar;
    };
    RDCardButton *m_button;
    AppStoreIcon *m_icon;
    TextLabel *m_name;
    StageChip *m_badge;
    QList<Cell> m_cells;
    SideBySideData::App m_app;
};

// One app's column of the compact table: a plain button with its icon and name, then a value and
// change per metric. Each row starts with a divider as wide as the column, so the rows of all columns
// read as one line.
class SideTableColumn final : public QWidget
{
public:
    SideTableColumn(const SideBySideCard *card, QWidget *parent = nullptr)
        : QWidget(parent)
    {
        auto *column = bareColumn(this, 0);
        m_button = new QPushButton(this);
        m_button->setFlat(true);
        m_button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; padding: 0; text-align: left; }"));
        m_button->setCursor(Qt::PointingHandCursor);
        m_button->setMinimumWidth(120);
        m_button->setFixedHeight(kSideTableHeader - 8);
        auto *head = bareRow(m_button, 6);
        head->setContentsMargins(kSideTableGap, 0, 0, 0);
        m_icon = new AppStoreIcon(std::nullopt, 22, m_button);
        head->addWidget(m_icon);
        m_name = new TextLabel(QString(), uiFont(12.5, QFont::DemiBold), RDColor::ink, m_button);
        head->addWidget(m_name, 1);
        column->addWidget(m_button);
        column->addSpacing(8);
        for (qsizetype i = 0; i < qsizetype(allSideMetrics.size()); ++i) {
            column->addWidget(new StageMeter(std::nullopt, RDColor::border, 1, 1, this));
            auto *cell = new QWidget(this);
            cell->setMinimumWidth(120 + kSideTableGap);
            cell->setFixedHeight(kSideTableRow);
            auto *row = bareRow(cell, 6);
            row->setContentsMargins(kSideTableGap, 0, 0, 0);
            Cell parts { valueLabel(13, cell), changeLabel(cell) };
            row->addWidget(parts.value, 0, Qt::AlignVCenter);
            row->addWidget(parts.change, 0, Qt::AlignVCenter);
            row->addStretch(1);
            m_cells.append(parts);
            column->addWidget(cell);
        }
        column->addStretch(1); // any height to spare goes below, so the rows of all columns line up
        connect(m_button, &QAbstractButton::clicked, this, [this, card] { card->open(m_app); });
    }

    void feed(const TrackedApp &tracked, const SideBySideData::App &app, const QList<SideBySideData::App> &shown, bool changes)
    {
        m_app = app;
        m_button->setObjectName(QStringLiteral("sideTable-") + tracked.id);
        m_icon->setUrl(sideIconUrl(tracked));
        m_name->setText(shortAppName(tracked.name));
        for (qsizetype i = 0; i < m_cells.size(); ++i) {
            const SideMetric metric = allSideMetrics.at(size_t(i));
            feedValue(m_cells.at(i).value, metric, app, shown, 13);
            feedChange(m_cells.at(i).change, metric, app, changes);
        }
    }

private:
    struct Cell
    {
        TextLabel *value;
        TextLabel *change;
    };
    QPushButton *m_button;
    AppStoreIcon *m_icon;
    TextLabel *m_name;
    QList<Cell> m_cells;
    SideBySideData::App m_app;
};

SideBySideCard::SideBySideCard(MainStore *store, QList<TrackedApp> apps, OverviewPeriod period,
                               std::function<void(const QString &appId)> openApp, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
    , m_apps(std::move(apps))
    , m_period(period)
    , m_openApp(std::move(openApp))
{
    setObjectName(QStringLiteral("sideBySide"));
    auto *column = bareColumn(this, 12);
    column->addWidget(new RDSectionTitle(QStringLiteral("Side by side"), std::nullopt, this));
    auto *choice = new QWidget(this);
    m_layouts = new QStackedLayout(choice);
    // A stacked layout is as wide as its widest page; neither the columns nor the table may set the
    // card's minimum, or the page would scroll sideways where another layout fits. pickLayout shows
    // each only where it fits, and sets both pages' size policies to that end.
    auto *columns = new QWidget;
    m_columnsRow = bareRow(columns, 12);
    m_columns.setPlacer(boxPlacer(m_columnsRow, 0, 1, Qt::AlignTop));
    m_layouts->addWidget(columns);
    auto *table = new Card(16, 16);
    auto *tableRows = new QWidget(table);
    m_tableRow = bareRow(tableRows, 0);
    auto *names = new QWidget(tableRows);
    auto *nameColumn = bareColumn(names, 0);
    nameColumn->addSpacing(kSideTableHeader);
    for (SideMetric metric : allSideMetrics) {
        nameColumn->addWidget(new StageMeter(std::nullopt, RDColor::border, 1, 1, names));
        auto *name = sideMetricName(metric, names);
        name->setFixedHeight(kSideTableRow);
        nameColumn->addWidget(name);
    }
    nameColumn->addStretch(1);
    m_tableRow->addWidget(names);
    m_tableColumns.setPlacer(boxPlacer(m_tableRow, 1));
    table->contentLayout()->addWidget(tableRows);
    m_layouts->addWidget(table);
    column->addWidget(choice);
    render();
}

void SideBySideCard::setPeriod(OverviewPeriod period)
{
    if (period == m_period)
        return;
    m_period = period;
    render();
}

void SideBySideCard::setApps(const QList<TrackedApp> &apps)
{
    if (apps == m_apps)
        return;
    m_apps = apps;
    render();
}

void SideBySideCard::setData(const SideBySideData &data)
{
    if (m_data == data)
        return;
    m_data = data;
    render();
}

void SideBySideCard::load(qint64 generation)
{
    if (!m_store)
        return;
    const LoadIdentity identity { m_period, generation };
    if (identity == m_loadIdentity)
        return;
    m_loadIdentity = identity;
    const QString period = overviewPeriodRawValue(m_period);
    const quint64 serial = ++m_serial;
    MainStore &store = *m_store;
    const auto fetch = [this, serial, period] {
        if (!m_store || serial != m_serial)
            return;
        continueOn(m_store->scorecard(period), this, [this, serial](const ViewAnswer &answer) {
            if (!answer || !m_store || serial != m_serial)
                return;
            const QByteArray bytes = answer.data;
            continueOn(m_store->runOnPool<std::optional<SideBySideData>>([bytes] { return decodedScorecard(bytes); }), this,
                       [this, serial](const std::optional<SideBySideData> &data) {
                           if (data && serial == m_serial)
                               setData(*data);
                       });
        });
    };
    const auto cached = m_data ? std::nullopt : store.cachedData(QStringLiteral("scorecard|") + period);
    if (!cached) {
        fetch();
        return;
    }
    const QByteArray bytes = *cached;
    continueOn(store.runOnPool<std::optional<SideBySideData>>([bytes] { return decodedScorecard(bytes); }), this,
               [this, serial, fetch](const std::optional<SideBySideData> &data) {
                   if (serial != m_serial)
                       return;
                   if (data && !m_data)
                       setData(*data);
                   fetch();
               });
}

void SideBySideCard::open(const SideBySideData::App &app) const
{
    if (const auto tracked = sidebyside::trackedApp(app, m_apps); tracked && m_openApp)
        m_openApp(tracked->id);
}

bool SideBySideCard::showsTable() const
{
    return m_layouts && m_layouts->currentIndex() == 1;
}

void SideBySideCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    pickLayout();
}

void SideBySideCard::pickLayout()
{
    if (!m_layouts)
        return;
    // Narrower than the table's least, the columns go one under another rather than the table widening
    // the page.
    const bool stacked = width() < m_columnsWidth && width() < m_layouts->widget(1)->minimumSizeHint().width();
    const int shown = width() >= m_columnsWidth || stacked ? 0 : 1;
    m_columnsRow->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    m_layouts->setCurrentIndex(shown);
    // The card is as tall as the layout it shows, not as the taller of the two. Neither layout sets its
    // width (see the constructor): the card takes the page's, and the layout is chosen for it.
    for (int i = 0; i < m_layouts->count(); ++i) {
        QWidget *page = m_layouts->widget(i);
        page->setSizePolicy(QSizePolicy::Ignored, i == shown ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    }
}

void SideBySideCard::render()
{
    m_filled = m_data && m_data->apps.size() >= 2;
    const QList<SideBySideData::App> shown = m_filled ? sidebyside::shownApps(*m_data, m_apps) : QList<SideBySideData::App> {};
    const bool changes = m_period != OverviewPeriod::all;
    DistinctKeys keys;
    for (const SideBySideData::App &app : shown) {
        const QString key = keys.take(app.app);
        const TrackedApp tracked = *sidebyside::trackedApp(app, m_apps);
        m_columns.ensure(key, [this] { return new SideColumn(this); })->feed(tracked, app, shown, changes);
        m_tableColumns.ensure(key, [this] { return new SideTableColumn(this); })->feed(tracked, app, shown, changes);
    }
    m_columns.reconcile(keys.list());
    m_tableColumns.reconcile(keys.list());
    m_columnsWidth = int(sideColumnWidth * shown.size() + 12 * std::max<qsizetype>(shown.size() - 1, 0));
    pickLayout();
    showWhenFilled();
}

void SideBySideCard::showWhenFilled()
{
    // Hidden, the card takes no place and no spacing in the page. A card not yet placed in the page
    // is shown once it is: shown without a parent, it would open as a window of its own.
    if (!m_filled)
        hide();
    else if (parentWidget())
        show();
}

void SideBySideCard::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ParentChange)
        showWhenFilled();
}

} // namespace velmora::stages
