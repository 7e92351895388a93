/*
 * Builds the body of the downloads page as one column of blocks and feeds them from a stored
 * payload, a period and the user's picks. A payload or period change runs renderInputs directly,
 * while a picked metric, app or "show more" goes through requestRender. renderUpper reads the
 * chosen period of the whole payload; renderLower narrows the same period with the app filter
 * first. Both test hasDownloads before they touch the periods, and neither runs until a first
 * payload has arrived.
 */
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

#include <QSet>
#include <QVBoxLayout>

namespace velmora::downloads {

namespace {

// The card is the table's parent, which is what lets renderLower find the table again with
// findChild. Rows may be empty for a table that is filled later, as the countries table is.
GrowthCard *dlTableCard(const QString &title, const std::optional<QString> &subtitle, const std::optional<QString> &info,
                        std::vector<paying::TableColumn> columns, std::vector<paying::TableRow> rows, qreal rowSpacing, QWidget *parent)
{
    auto *card = new GrowthCard(title, subtitle, info, parent);
    auto *table = new paying::RevenueTable(std::move(columns), rowSpacing, card);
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

// Named referrers shown before "show more".
constexpr qint64 kWhoSentLimit = 12;

} // namespace

// Places all the blocks in reading order before there is anything to draw, so a block that gets
// its content later appears in its proper place. The app chips have a layout of their own between
// the section title and the channels, because their widget is handed over later through the
// callback.
DownloadsContent::DownloadsContent(QWidget *parent)
    : QWidget(parent)
    , m_now([] { return QDateTime::currentDateTimeUtc(); })
    , m_empty(DrawnBlock<bool>::hiddenIn(this))
    , m_headline(DrawnBlock<GrowthHeadline::Input>::hiddenIn(this))
    , m_tiles(DrawnBlock<GrowthTileRow::Input>::hiddenIn(this))
    , m_chart(DrawnBlock<GrowthMainCard::Input>::hiddenIn(this))
    , m_insights(DrawnBlock<paying::InsightRow::Input>::hiddenIn(this))
    , m_sourcesTitle(DrawnBlock<std::optional<std::optional<QString>>>::hiddenIn(this))
    , m_chipsBox(new QVBoxLayout)
    , m_appChips([this](AppFilterChips *chips) { m_chipsBox->addWidget(chips); },
                 [this](const std::optional<QString> &picked) { setAppFilter(picked); })
    , m_channels(DrawnBlock<std::optional<std::vector<DLFunnelRow>>>::hiddenIn(this))
    , m_whoSent(DrawnBlock<WhoSentInput>::hiddenIn(this))
    , m_countries(DrawnBlock<CountriesInput>::hiddenIn(this))
    , m_searchVsRanks(DrawnBlock<std::optional<DLPeriodView>>::hiddenIn(this))
    , m_footer(DrawnBlock<DataSourcesFooter::Input>::hiddenIn(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    m_chipsBox->setContentsMargins(0, 0, 0, 0);
    for (QWidget *block : std::initializer_list<QWidget *>{m_empty, m_headline, m_tiles, m_chart, m_insights, m_sourcesTitle})
        layout->addWidget(block);
    layout->addLayout(m_chipsBox);
    for (QWidget *block : std::initializer_list<QWidget *>{m_channels, m_whoSent, m_countries, m_searchVsRanks, m_footer})
        layout->addWidget(block);
    // The 12 comes on top of the layout's spacing of 16, which sets the sources title and the
    // footer 28 below the block above them.
    m_sourcesTitle->layout()->setContentsMargins(0, 12, 0, 0);
    m_footer->layout()->setContentsMargins(0, 12, 0, 0);
    layout->addStretch();
}

// The revision moves on the first payload and on each one that differs from the last: payloads A,
// A, B leave it at 2. It stands for the payload when renderUpper decides whether to work out the
// chart again. An equal payload still renders, which lets the footer be measured against the
// current time.
void DownloadsContent::setPayload(const DownloadsData &data, const DownloadsParts &parts, const std::optional<QString> &name)
{
    if (!m_loaded || !(data == m_data) || !(parts == m_parts) || name != m_name) {
        m_data = data;
        m_parts = parts;
        m_name = name;
        ++m_revision;
    }
    m_loaded = true;
    renderInputs();
}

// A period set before the first payload is just stored, since renderInputs returns early; the
// first setPayload then draws with it.
void DownloadsContent::setPeriodRaw(const QString &periodRaw)
{
    if (m_periodRaw == periodRaw)
        return;
    m_periodRaw = periodRaw;
    renderInputs();
}

// Reached from the page's user and from the tile row's selectedChanged alike; a repeat of the
// current metric asks for no render.
void DownloadsContent::setMetric(const QString &metric)
{
    if (m_state.metric == metric)
        return;
    m_state.metric = metric;
    requestRender();
}

// An empty id means all apps. The pick changes what renderLower draws, while the upper half is
// worked out from the same values as before.
void DownloadsContent::setAppFilter(const std::optional<QString> &appId)
{
    if (m_state.appFilter == appId)
        return;
    m_state.appFilter = appId;
    requestRender();
}

// The row is made when renderUpper first feeds the tiles, so there is none until a payload with
// downloads has been rendered.
GrowthTileRow *DownloadsContent::tileRow() const
{
    return m_tiles->insideAs<GrowthTileRow>();
}

// Without the guard the page would claim there are no downloads while the first payload is still
// on its way.
void DownloadsContent::renderInputs()
{
    if (!m_loaded)
        return;
    renderUpper();
    renderLower();
}

// Hands the empty state, headline, tiles, chart and insights their values for the whole payload.
// The app filter plays no part here.
void DownloadsContent::renderUpper()
{
    const bool none = !hasDownloads(m_data);
    m_empty->setInput(none, [](bool empty, QWidget *parent) -> QWidget * {
        if (!empty)
            return nullptr;
        return new EmptyState(QStringLiteral("No downloads yet"), QStringLiteral("Downloads arrive from App Store Connect after the first sync."),
                              QStringLiteral("arrow.down.circle"), std::nullopt, parent);
    });
    if (none) {
        // A payload without downloads shows the empty state alone.
        m_headline->hide();
        m_tiles->hide();
        m_chart->hide();
        // The chart is fed only when its input differs from the last one, so forgetting that input
        // makes the next payload with downloads feed it again.
        m_chartFed.reset();
        m_insights->hide();
        return;
    }
    // The periods are dereferenced without a check of their own from here on, so hasDownloads must
    // stay false for a payload that has none.
    const DownloadsFrame frame = DownloadsFrame::fromRaw(m_periodRaw);
    const DLPeriodView &view = m_data.periods->at(frame.dlPeriod());
    // The headline, the tiles and the chart are made once and fed in place, so the tile the user is on
    // and the chart's hover stay through every payload.
    const DownloadsHeadline headline = downloadsHeadline(m_data, view, frame, m_parts.size(), m_name);
    m_headline->feed<GrowthHeadline>({QStringLiteral("Sources"), headline.caption, headline.metric, std::nullopt, headline.sentence, headline.delta},
                                     [](const GrowthHeadline::Input &in, QWidget *parent) { return new GrowthHeadline(in, parent); });
    // The signal is connected where the row is made, which happens once; connecting on each render
    // would pile up connections and call setMetric several times for one click.
    m_tiles->feed<GrowthTileRow>({downloadsTiles(view, frame), m_state.metric, true}, [this](const GrowthTileRow::Input &in, QWidget *parent) {
        auto *tiles = new GrowthTileRow(in, parent);
        connect(tiles, &GrowthTileRow::selectedChanged, this, [this](const QString &id) { setMetric(id); });
        return tiles;
    });
    // Comparing the revision, period and metric is cheap next to dailyChart. Picking an app leaves
    // them equal and skips the chart, while picking another metric changes the last one and draws
    // it anew.
    const BlockInput chartInput{m_revision, m_periodRaw, std::nullopt, m_state.metric};
    if (chartInput != m_chartFed) {
        m_chartFed = chartInput;
        m_chart->feed<GrowthMainCard>(dailyChart(view, m_parts, frame, m_state.metric),
                                      [](const GrowthMainCardInput &in, QWidget *parent) { return new GrowthMainCard(in, nullptr, parent); });
    }
    m_insights->feed<paying::InsightRow>(downloadsInsights(view, m_parts, frame.dlPeriod()), [](const paying::InsightRow::Input &in, QWidget *parent) {
        auto *row = new paying::InsightRow(parent);
        row->setInput(in);
        return row;
    });
}

// Without downloads the slot is handed an empty list, so renderLower can call this before its own
// check for none. The current pick goes along each time, so the chips also follow a filter set
// from code.
void DownloadsContent::renderAppChips()
{
    std::vector<AppIdentity> apps;
    if (hasDownloads(m_data)) {
        for (const DownloadsPart &part : m_parts)
            apps.push_back(appIdentity(part.app));
    }
    m_appChips.setInput(apps, m_state.appFilter, this);
}

// Builds the card, its empty table and perhaps the button, but no rows: renderLower fills those
// right after the block has been given its input. Both pointers are cleared first, so an early
// return leaves neither of them at a previous card.
QWidget *DownloadsContent::makeWhoSent(QWidget *parent)
{
    m_whoSentTable = nullptr;
    m_whoSentMore = nullptr;
    const std::optional<SourceWindow> window = sourceWindowFor(m_data, m_parts, m_state.appFilter, m_periodRaw);
    if (!window || window->sources.empty())
        return nullptr;
    auto *card = new GrowthCard(QStringLiteral("Who sent them"),
                                localDayText(window->from, DayYear::shown) + QStringLiteral(" to ") + localDayText(window->to, DayYear::shown),
                                QStringLiteral("Apple only names a referring app or site once 5 or more people came from it, so names come "
                                               "from whole months and weeks where Apple has them."),
                                parent);
    m_whoSentTable = new paying::RevenueTable(whoSentColumns(), 8, card);
    card->bodyLayout()->addWidget(m_whoSentTable);
    const qint64 named = qint64(namedReferrers(*window).size());
    // Twelve named referrers fit without a button; with thirteen the button appears and is given
    // the full count, 13, not the one that is hidden.
    if (kWhoSentLimit < named) {
        m_whoSentMore = new ShowMoreButton(named, card);
        // The click flips the flag and leaves the drawing to a later turn, so the button is not
        // touched by a render inside its own signal. The flag is not part of the card's input, so
        // the card and the button stay.
        connect(m_whoSentMore, &ShowMoreButton::clicked, this, [this] {
            m_state.whoSentAll = !m_state.whoSentAll;
            requestRender();
        });
        card->bodyLayout()->addWidget(m_whoSentMore);
    }
    return card;
}

// Feeds everything from the app chips down. Each card's input holds just what decides its frame,
// and the rows are set afterwards on the table that the card left in a member pointer.
void DownloadsContent::renderLower()
{
    const bool none = !hasDownloads(m_data);
    renderAppChips();
    if (none) {
        m_sourcesTitle->setInput(std::nullopt);
        m_channels->setInput(std::nullopt);
        m_whoSent->setInput(std::nullopt);
        m_countries->setInput(std::nullopt);
        m_searchVsRanks->setInput(std::nullopt);
        m_footer->hide();
        // A QPointer clears itself when its object is destroyed; clearing it here means no later
        // step depends on when that happens.
        m_whoSentTable = nullptr;
        m_whoSentMore = nullptr;
        m_countriesTable = nullptr;
        m_otherCountries = nullptr;
        return;
    }
    const DownloadsFrame frame = DownloadsFrame::fromRaw(m_periodRaw);
    const DLPeriod period = frame.dlPeriod();
    const DLPeriodView &view = m_data.periods->at(period);
    // From here on view still describes all apps and filtered the picked one. The cards use
    // filtered, the footer uses view.
    const DLPeriodView &filtered = filteredPeriod(view, m_parts, m_state.appFilter, period);

    // The outer optional says whether the section is shown, the inner one whether its title has a
    // sentence. Building the inner value in place keeps a missing sentence from being taken for a
    // missing section.
    m_sourcesTitle->setInput(std::optional<std::optional<QString>>(std::in_place, sourcesSentence(filtered)),
                            [](const std::optional<std::optional<QString>> &sentence, QWidget *parent) {
                                return new RDSectionTitle(QStringLiteral("Download sources"), *sentence, parent);
                            });
    // An empty funnel gives no card at all rather than a table without rows.
    m_channels->setInput(filtered.funnel, [](const std::optional<std::vector<DLFunnelRow>> &funnel, QWidget *parent) -> QWidget * {
        if (funnel->empty())
            return nullptr;
        return dlTableCard(QStringLiteral("Channels"), std::nullopt,
                           QStringLiteral("Conversion is downloads per impression, Apple's own measure. Search results have a Get "
                                          "button, so search downloads can beat page views."),
                           funnelColumns(), funnelTableRows(*funnel), 8, parent);
    });
    // The card is drawn again only when its window or its number of named referrers moves; its rows
    // and "show more" are fed in place.
    const std::optional<SourceWindow> window = sourceWindowFor(m_data, m_parts, m_state.appFilter, m_periodRaw);
    WhoSentInput whoSent;
    // The number of names is part of the input because it decides whether there is a button and
    // what it counts: going from 12 to 13 has to draw the card again.
    if (window && !window->sources.empty())
        whoSent = std::tuple{window->from, window->to, qint64(namedReferrers(*window).size())};
    m_whoSent->setInput(whoSent, [this](const WhoSentInput &, QWidget *parent) { return makeWhoSent(parent); });
    // This has to follow setInput, which may just have replaced the table or left none.
    if (m_whoSentTable && window)
        m_whoSentTable->setRows(whoSentTableRows(whoSentRows(*window, m_state.whoSentAll, kWhoSentLimit)));
    if (m_whoSentMore)
        m_whoSentMore->setChecked(m_state.whoSentAll);

    // The period is in the input because it picks the columns, and the flag because it picks
    // between the table and the note. New country figures for the same period leave the card alone
    // and arrive through setRows below.
    m_countries->setInput(std::pair{period, filtered.countries.has_value()}, [this](const CountriesInput &in, QWidget *parent) -> QWidget * {
        m_countriesTable = nullptr;
        m_otherCountries = nullptr;
        if (!in->second) {
            auto *card = new GrowthCard(QStringLiteral("Top countries"), std::nullopt, std::nullopt, parent);
            card->bodyLayout()->addWidget(dlNote(QStringLiteral("Downloads by country come from Apple's Sales reports, which this app sends with "
                                                                "every sync, a year back on the first one."),
                                                 card));
            return card;
        }
        auto *card = dlTableCard(QStringLiteral("Top countries"), std::nullopt,
                                 QStringLiteral("A gray tick on a line is a release, so you can see what a localization did."),
                                 countryColumns(in->first), {}, 7, parent);
        // The card holds a single table of this type, so the first match is the right one.
        m_countriesTable = card->findChild<paying::RevenueTable *>();
        m_otherCountries = dlNote(QString(), card);
        card->bodyLayout()->addWidget(m_otherCountries);
        return card;
    });
    // The pointer is empty when the card shows the note instead, and then there are no rows to
    // set.
    if (m_countriesTable && filtered.countries) {
        QSet<QString> tracked;
        for (const QString &code : m_data.tracked.value_or(QStringList()))
            tracked.insert(code);
        AppsInCountry apps;
        // A filter naming an app that has left the page reads as all apps, icons included.
        if (showsCountryApps(m_parts, m_state.appFilter)) {
            // The callback holds its own copy of the parts, so it stays usable however long the
            // rows keep it. When the filter shows one app, apps stays an empty function.
            const DownloadsParts parts = m_parts;
            apps = [parts, period](const QString &country) { return appsInCountry(parts, period, country); };
        }
        m_countriesTable->setRows(countryTableRows(*filtered.countries, period, tracked, apps, releaseMarkers(filtered)));
        const std::optional<QString> others = otherCountriesText(filtered.countries->others);
        // The label is kept and hidden when there are no other countries, so a later payload can
        // show it without a new card.
        m_otherCountries->setText(others.value_or(QString()));
        m_otherCountries->setVisible(others.has_value());
    }
    // The chart draws the window's days and releases alone.
    DLPeriodView searchDays;
    // The remaining fields keep their defaults, so a payload that changes just the totals or the
    // countries compares equal here and does not redraw the chart.
    searchDays.window = filtered.window;
    searchDays.points = filtered.points;
    searchDays.releases = filtered.releases;
    m_searchVsRanks->setInput(searchDays, [](const std::optional<DLPeriodView> &days, QWidget *parent) -> QWidget * {
        return SearchVsRanks::shows(*days) ? new SearchVsRanks(*days, parent) : nullptr;
    });
    // The footer takes the page's clock at the moment it is made, so setNow belongs before the
    // first payload with downloads.
    m_footer->feed<DataSourcesFooter>({downloadsFooterItems(m_data, view, m_now()), std::nullopt}, [this](const DataSourcesFooter::Input &in, QWidget *parent) {
        auto *footer = new DataSourcesFooter(in.items, in.updated, nullptr, parent);
        footer->setNow(m_now);
        return footer;
    });
}

} // namespace velmora::downloads
