#include "pages/stages/SideBySideCard.h"

#include "design/AppIdentity.h"
#include "design/BareBoxes.h"
#include "design/Card.h"
#include "design/CardButton.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/PlainText.h"
#include "design/TextLabel.h"
#include "pages/shared/AppStoreIcon.h"
#include "pages/stages/StageWidgets.h"
#include "store/FutureHelpers.h"

#include <QGridLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedLayout>

namespace velmora::stages {

namespace {

constexpr int sideColumnWidth = 250;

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

TextLabel *sideValueLabel(SideMetric metric, const SideBySideData::App &app, const QList<SideBySideData::App> &shown, qreal size)
{
    const auto now = sideMetricCompared(metric, app).now;
    const bool leader = sidebyside::leads(metric, app, shown);
    auto *label = new TextLabel(sideMetricValueText(metric, now), uiFont(size, leader ? QFont::Bold : QFont::Medium, 0, true),
                                !now ? RDColor::muted : leader ? RDColor::ink : RDColor::secondary);
    // A long figure shrinks, then elides, in its cell: it never widens the page past the window.
    label->setMinScale(0.6);
    return label;
}

TextLabel *sideChangeLabel(SideMetric metric, const SideBySideData::App &app)
{
    const SideChange change = sideMetricChangeText(metric, sideMetricCompared(metric, app));
    auto *label = new TextLabel(change.text, uiFont(11.5, QFont::DemiBold, 0, true), sideToneColour(change.tone));
    label->setKeepsIdealWidth(true);
    return label;
}

TextLabel *sideMetricName(SideMetric metric)
{
    auto *label = new TextLabel(sideMetricLabel(metric), uiFont(12.5), RDColor::secondary);
    label->setToolTip(sideMetricHelp(metric));
    return label;
}

} // namespace

SideBySideCard::SideBySideCard(MainStore *store, QList<TrackedApp> apps, OverviewPeriod period,
                               std::function<void(const QString &appId)> openApp, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
    , m_apps(std::move(apps))
    , m_period(period)
    , m_openApp(std::move(openApp))
    , m_layout(bareColumn(this, 0))
{
    setObjectName(QStringLiteral("sideBySide"));
    rebuild();
}

void SideBySideCard::setPeriod(OverviewPeriod period)
{
    m_period = period;
    rebuild();
}

void SideBySideCard::setApps(const QList<TrackedApp> &apps)
{
    m_apps = apps;
    rebuild();
}

void SideBySideCard::setData(const SideBySideData &data)
{
    m_data = data;
    rebuild();
}

void SideBySideCard::load(qint64 generation)
{
    if (!m_store)
        return;
    const QString period = overviewPeriodRawValue(m_period);
    const QString identity = period + QLatin1Char('|') + QString::number(generation);
    if (identity == m_loadIdentity)
        return;
    m_loadIdentity = identity;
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
    const int shown = width() >= m_columnsWidth ? 0 : 1;
    m_layouts->setCurrentIndex(shown);
    // The card is as tall as the layout it shows, not as the taller of the two. The columns never
    // set its width (see rebuild).
    for (int i = 0; i < m_layouts->count(); ++i) {
        QWidget *page = m_layouts->widget(i);
        const QSizePolicy::Policy across = i == 0 ? QSizePolicy::Ignored : QSizePolicy::Preferred;
        page->setSizePolicy(across, i == shown ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    }
}

void SideBySideCard::rebuild()
{
    delete m_content;
    m_content = nullptr;
    m_layouts = nullptr;
    if (!m_data || m_data->apps.size() < 2) {
        setFixedHeight(0);
        return;
    }
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
    const QList<SideBySideData::App> shown = sidebyside::shownApps(*m_data, m_apps);
    m_content = new QWidget;
    auto *column = bareColumn(m_content, 12);
    column->addWidget(new RDSectionTitle(QStringLiteral("Side by side")));
    auto *choice = new QWidget;
    m_layouts = new QStackedLayout(choice);
    // A stacked layout is as wide as its widest page; the columns must not set the card's minimum, or
    // the page would scroll sideways where the table fits. pickLayout shows them only where they fit,
    // and sets both pages' size policies to that end.
    m_layouts->addWidget(columnsLayout(shown));
    m_layouts->addWidget(tableLayout(shown));
    column->addWidget(choice);
    m_layout->addWidget(m_content);
    m_columnsWidth = int(sideColumnWidth * shown.size() + 12 * std::max<qsizetype>(shown.size() - 1, 0));
    pickLayout();
}

QWidget *SideBySideCard::columnsLayout(const QList<SideBySideData::App> &shown)
{
    auto *row = new QWidget;
    auto *layout = bareRow(row, 12);
    const bool changes = m_period != OverviewPeriod::all;
    for (const SideBySideData::App &app : shown) {
        const TrackedApp tracked = *sidebyside::trackedApp(app, m_apps);
        auto *button = new RDCardButton(16, 16);
        button->setObjectName(QStringLiteral("side-") + tracked.id);
        button->setToolTip(plainToolTip(QStringLiteral("Open ") + tracked.name + QStringLiteral("'s Page views")));
        button->setMinimumWidth(sideColumnWidth);
        QVBoxLayout *label = button->contentLayout();
        label->setSpacing(10);
        auto *header = new QHBoxLayout;
        header->setSpacing(10);
        header->addWidget(new AppStoreIcon(sideIconUrl(tracked), 28));
        header->addWidget(new TextLabel(shortAppName(tracked.name), uiFont(14, QFont::DemiBold), RDColor::ink), 1);
        header->addSpacing(6);
        const int leadCount = sidebyside::leadCount(app, shown);
        if (leadCount >= 1) {
            auto *badge = new StageChip(FactChip { QString::number(leadCount) + QStringLiteral("/7"), std::nullopt },
                                        StageChip::Colours { RDColor::accent, RDColor::accentSoft });
            badge->setToolTip(QStringLiteral("Leads on ") + QString::number(leadCount) + QStringLiteral(" of 7"));
            badge->setObjectName(QStringLiteral("leadBadge"));
            header->addWidget(badge);
        }
        header->addWidget(new RDCardChevron);
        label->addLayout(header);
        auto *metrics = new QVBoxLayout;
        metrics->setSpacing(0);
        for (SideMetric metric : allSideMetrics) {
            if (metric != allSideMetrics.front()) {
                auto *line = new StageMeter(std::nullopt, RDColor::border, 1, 1);
                metrics->addWidget(line);
            }
            auto *cell = new QWidget;
            cell->setFixedHeight(46);
            auto *cellLayout = bareColumn(cell, 6);
            cellLayout->setContentsMargins(0, 6, 0, 0);
            auto *top = new QHBoxLayout;
            top->setSpacing(6);
            top->addWidget(sideMetricName(metric), 1, Qt::AlignBaseline);
            top->addWidget(sideValueLabel(metric, app, shown, 15), 0, Qt::AlignBaseline);
            if (changes) {
                auto *change = sideChangeLabel(metric, app);
                change->setMinimumWidth(64); // point changes ("▼ 0.2 pts") are wider than the frame
                change->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                top->addWidget(change, 0, Qt::AlignBaseline);
            }
            cellLayout->addLayout(top);
            const auto fraction = sidebyside::barFraction(metric, app, shown);
            const bool leader = sidebyside::leads(metric, app, shown);
            cellLayout->addWidget(new StageMeter(fraction, fixedColor(0xA43FC2), leader ? 1.0 : 0.4, 5));
            metrics->addWidget(cell);
        }
        label->addLayout(metrics);
        connect(button, &QAbstractButton::clicked, this, [this, app] { open(app); });
        layout->addWidget(button, 1, Qt::AlignTop);
    }
    return row;
}

QWidget *SideBySideCard::tableLayout(const QList<SideBySideData::App> &shown)
{
    auto *card = new Card(16, 16);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(0);
    const bool changes = m_period != OverviewPeriod::all;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const SideBySideData::App &app = shown.at(i);
        const TrackedApp tracked = *sidebyside::trackedApp(app, m_apps);
        auto *button = new QPushButton;
        button->setFlat(true);
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; padding: 0 0 8px 0; text-align: left; }"));
        button->setCursor(Qt::PointingHandCursor);
        button->setMinimumWidth(120);
        auto *head = bareRow(button, 6);
        head->addWidget(new AppStoreIcon(sideIconUrl(tracked), 22));
        head->addWidget(new TextLabel(shortAppName(tracked.name), uiFont(12.5, QFont::DemiBold), RDColor::ink), 1);
        button->setMinimumHeight(30);
        connect(button, &QAbstractButton::clicked, this, [this, app] { open(app); });
        grid->addWidget(button, 0, int(i) + 1, Qt::AlignLeft);
    }
    int row = 1;
    for (SideMetric metric : allSideMetrics) {
        grid->addWidget(new StageMeter(std::nullopt, RDColor::border, 1, 1), row++, 0, 1, int(shown.size()) + 1);
        auto *name = sideMetricName(metric);
        name->setFixedHeight(34);
        grid->addWidget(name, row, 0);
        for (qsizetype i = 0; i < shown.size(); ++i) {
            auto *cell = new QWidget;
            cell->setMinimumWidth(120);
            auto *cellLayout = bareRow(cell, 6);
            cellLayout->addWidget(sideValueLabel(metric, shown.at(i), shown, 13), 0, Qt::AlignVCenter);
            if (changes)
                cellLayout->addWidget(sideChangeLabel(metric, shown.at(i)), 0, Qt::AlignVCenter);
            cellLayout->addStretch(1);
            grid->addWidget(cell, row, int(i) + 1);
        }
        ++row;
    }
    card->contentLayout()->addLayout(grid);
    return card;
}

} // namespace velmora::stages
