#include "pages/downloads/DownloadsContent.h"

#include "design/AppIdentity.h"
#include "design/AppViews.h"
#include "design/BareBoxes.h"
#include "design/DataSourcesFooter.h"
#include "design/DayText.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/ShowMoreButton.h"
#include "design/TextLabel.h"
#include "design/Tiles.h"
#include "design/chart/GrowthMainCard.h"
#include "pages/downloads/DownloadsTables.h"
#include "pages/downloads/SearchVsRanks.h"
#include "pages/shared/DownloadsDays.h"
#include "pages/shared/SmallViews.h"
#include "pages/shared/paying/RevenueCards.h"

#include <QVBoxLayout>

namespace velmora::downloads {

namespace {

GrowthCard *dlTableCard(const QString &title, const std::optional<QString> &subtitle, const std::optional<QString> &info,
                        std::vector<revenue::TableColumn> columns, std::vector<revenue::TableRow> rows, qreal rowSpacing, QWidget *parent)
{
    auto *card = new GrowthCard(title, subtitle, info, parent);
    auto *table = new revenue::RevenueTable(std::move(columns), rowSpacing, card);
    table->setRows(std::move(rows));
    card->bodyLayout()->addWidget(table);
    return card;
}

TextLabel *dlNote(const QString &text, QWidget *parent)
{
    auto *note = new TextLabel(text, uiFont(12), RDColor::secondary, parent);
    note->setLines(TextLabel::Lines::wrap);
    return note;
}

} // namespace

DownloadsContent::DownloadsContent(QWidget *parent)
    : QWidget(parent)
    , m_now([] { return QDateTime::currentDateTimeUtc(); })
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    m_upper = new QVBoxLayout;
    m_upper->setSpacing(16);
    m_lower = new QVBoxLayout;
    m_lower->setSpacing(16);
    layout->addLayout(m_upper);
    layout->addLayout(m_lower);
    layout->addStretch();
}

void DownloadsContent::setPayload(const DownloadsData &data, const DownloadsParts &parts, const std::optional<QString> &name)
{
    m_data = data;
    m_parts = parts;
    m_name = name;
    rebuild();
}

void DownloadsContent::setPeriodRaw(const QString &periodRaw)
{
    if (m_periodRaw == periodRaw)
        return;
    m_periodRaw = periodRaw;
    rebuild();
}

void DownloadsContent::setMetric(const QString &metric)
{
    if (m_metric == metric)
        return;
    m_metric = metric;
    rebuildUpper();
}

void DownloadsContent::setAppFilter(const std::optional<QString> &appId)
{
    if (m_appFilter == appId)
        return;
    m_appFilter = appId;
    rebuildLower();
}

void DownloadsContent::clear(QVBoxLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

void DownloadsContent::rebuild()
{
    rebuildUpper();
    rebuildLower();
}

void DownloadsContent::rebuildUpper()
{
    clear(m_upper);
    m_tiles = nullptr;
    if (!hasDownloads(m_data)) {
        m_upper->addWidget(new EmptyState(QStringLiteral("No downloads yet"),
                                          QStringLiteral("Downloads arrive from App Store Connect after the first sync."),
                                          QStringLiteral("arrow.down.circle"), std::nullopt, this));
        return;
    }
    const DownloadsFrame frame = DownloadsFrame::fromRaw(m_periodRaw);
    const DLPeriodView &view = m_data.periods->at(frame.dlPeriod());
    const DownloadsHeadline headline = downloadsHeadline(m_data, view, frame, m_parts.size(), m_name);
    m_upper->addWidget(new GrowthHeadline(QStringLiteral("Sources"), headline.caption, headline.metric, std::nullopt, headline.sentence,
                                          headline.delta, this));
    m_tiles = new GrowthTileRow(downloadsTiles(view, frame), m_metric, true, this);
    connect(m_tiles, &GrowthTileRow::selectedChanged, this, [this](const QString &id) {
        // The tiles are rebuilt with the upper half; let their click finish first.
        QMetaObject::invokeMethod(this, [this, id] { setMetric(id); }, Qt::QueuedConnection);
    });
    m_upper->addWidget(m_tiles);
    m_upper->addWidget(new GrowthMainCard(dailyChart(view, m_parts, frame, m_metric), nullptr, this));
    m_upper->addWidget(revenue::makeInsightRow(downloadsInsights(view, m_parts, frame.dlPeriod()), this));
}

void DownloadsContent::rebuildLower()
{
    clear(m_lower);
    if (!hasDownloads(m_data))
        return;
    const DownloadsFrame frame = DownloadsFrame::fromRaw(m_periodRaw);
    const DLPeriod period = frame.dlPeriod();
    const DLPeriodView &view = m_data.periods->at(period);
    const DLPeriodView &filtered = filteredPeriod(view, m_parts, m_appFilter, period);

    m_lower->addWidget(topPadded(new RDSectionTitle(QStringLiteral("Download sources"), sourcesSentence(filtered)), 12, this));
    if (!m_parts.empty()) {
        std::vector<AppIdentity> identities;
        for (const DownloadsPart &part : m_parts)
            identities.push_back(appIdentity(part.app));
        auto *chips = new AppFilterChips(identities, m_appFilter, this);
        connect(chips, &AppFilterChips::pickedChanged, this, [this](const std::optional<QString> &picked) {
            QMetaObject::invokeMethod(this, [this, picked] { setAppFilter(picked); }, Qt::QueuedConnection);
        });
        m_lower->addWidget(chips);
    }
    if (!filtered.funnel.empty()) {
        m_lower->addWidget(dlTableCard(QStringLiteral("Channels"), std::nullopt,
                                       QStringLiteral("Conversion is downloads per impression, Apple's own measure. Search results have a Get "
                                                      "button, so search downloads can beat page views."),
                                       funnelColumns(), funnelTableRows(filtered.funnel), 8, this));
    }
    if (const std::optional<SourceWindow> window = sourceWindowFor(m_data, m_parts, m_appFilter, m_periodRaw);
        window && !window->sources.empty()) {
        const qint64 limit = 12;
        auto *card = dlTableCard(QStringLiteral("Who sent them"),
                                 localDayText(window->from, DayYear::shown) + QStringLiteral(" to ") + localDayText(window->to, DayYear::shown),
                                 QStringLiteral("Apple only names a referring app or site once 5 or more people came from it, so names come "
                                                "from whole months and weeks where Apple has them."),
                                 whoSentColumns(), whoSentTableRows(whoSentRows(*window, m_whoSentAll, limit)), 8, this);
        const qint64 named = qint64(namedReferrers(*window).size());
        if (limit < named) {
            auto *more = new ShowMoreButton(named, card);
            more->setChecked(m_whoSentAll);
            connect(more, &ShowMoreButton::clicked, this, [this] {
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        m_whoSentAll = !m_whoSentAll;
                        rebuildLower();
                    },
                    Qt::QueuedConnection);
            });
            card->bodyLayout()->addWidget(more);
        }
        m_lower->addWidget(card);
    }
    if (!filtered.countries) {
        auto *card = new GrowthCard(QStringLiteral("Top countries"), std::nullopt, std::nullopt, this);
        card->bodyLayout()->addWidget(dlNote(QStringLiteral("Downloads by country come from Apple's Sales reports, which this app sends with "
                                                            "every sync, a year back on the first one."),
                                             card));
        m_lower->addWidget(card);
    } else {
        QSet<QString> tracked;
        for (const QString &code : m_data.tracked.value_or(QStringList()))
            tracked.insert(code);
        AppsInCountry apps;
        if (!m_parts.empty() && !m_appFilter) {
            const DownloadsParts parts = m_parts;
            apps = [parts, period](const QString &country) { return appsInCountry(parts, period, country); };
        }
        auto *card = dlTableCard(QStringLiteral("Top countries"), std::nullopt,
                                 QStringLiteral("A gray tick on a line is a release, so you can see what a localization did."),
                                 countryColumns(period), countryTableRows(*filtered.countries, period, tracked, apps, releaseMarkers(filtered)), 7, this);
        if (const std::optional<QString> others = otherCountriesText(filtered.countries->others))
            card->bodyLayout()->addWidget(dlNote(*others, card));
        m_lower->addWidget(card);
    }
    if (SearchVsRanks::shows(filtered))
        m_lower->addWidget(new SearchVsRanks(filtered, this));

    auto *footer = new DataSourcesFooter(downloadsFooterItems(m_data, view, m_now()), std::nullopt, nullptr, this);
    m_lower->addWidget(topPadded(footer, 12, this));
}

} // namespace velmora::downloads
