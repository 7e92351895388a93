/*
 * Runs the rankings page, from user picks and arriving data to loader queries and widget inputs.
 * Setters and change handlers alter a field and ask for a render. That render first refreshes the
 * shown data, then feeds the loaders, headline, header, toolbar, table and chart from the same
 * state. The comparison baseline is not a plain field: effectiveChoice works it out from the
 * stored choice, the period and the options on offer, and both queries and the toolbar menu use
 * its result.
 */
#include "pages/rankings/RankingsSection.h"

#include "design/BareBoxes.h"
#include "design/Card.h"
#include "design/TabOrder.h"
#include "pages/rankings/AgainstMenu.h"
#include "pages/rankings/RankCompareContent.h"
#include "pages/rankings/RankingsContent.h"
#include "pages/rankings/RankingsHeader.h"
#include "pages/rankings/HeadlineTexts.h"
#include "pages/rankings/RankingsHeadline.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "store/ActionRunner.h"
#include "store/MainStore.h"
#include "store/RemoteLoader.h"

#include <QVBoxLayout>

namespace velmora::rankings {

using ranks::RankCompareData;

namespace {

// The fallback serves both a page without settings and a key never stored. A stored empty text
// counts as a value and is returned as it is.
QString settingText(Settings *settings, const QString &key, const QString &fallback)
{
    if (!settings)
        return fallback;
    const QVariant value = settings->value(key);
    return value.isValid() ? value.toString() : fallback;
}

} // namespace

RankingsSection::RankingsSection(PageContext context, PageTarget target, const PageFeed &feed, QWidget *parent)
    : Page(std::move(context), std::move(target), feed, parent)
    , m_layout(contentColumn())
    , m_runner(new ActionRunner(this->context().store, this))
{
    m_layout->setSpacing(16);
    m_top = new QWidget(this);
    bareColumn(m_top, 16);
    // Stays hidden until renderTop has a summary to show.
    m_top->hide();
    m_layout->addWidget(m_top);
    auto *card = new Card(16, 16, this);
    m_card = card;
    m_cardColumn = card->contentLayout();
    m_cardColumn->setSpacing(12);
    m_layout->addWidget(card);
    m_layout->addStretch(1);

    RankingsHeader::Hooks headerHooks;
    // The header and table hooks lead into the same methods as the public setters, so a click and
    // a call from outside follow one path.
    headerHooks.setMode = [this](RankingsMode mode) { setMode(mode); };
    headerHooks.pickApp = [this](const std::optional<QString> &appId) { pickApp(appId); };
    headerHooks.setCompareId = [this](const std::optional<QString> &id) { setCompareId(id); };
    m_header = new RankingsHeader(this->context().store, std::move(headerHooks), m_card);
    m_cardColumn->addWidget(m_header);

    m_tableHost = new QWidget;
    QVBoxLayout *tableColumn = bareColumn(m_tableHost, 0);
    RankingsContent::Hooks hooks;
    hooks.sort = [this](SortKey key) { setSort(key); };
    hooks.toggleUnranked = [this] { setShowUnranked(!m_state.showUnranked); };
    hooks.dropRival = [this] { setCompareId(std::nullopt); };
    hooks.actions.open = [this](const RankingsData::Row &row) { openRow(row); };
    hooks.actions.star = [this](const RankingsData::Row &row) { toggleStar(row); };
    hooks.actions.remove = [this](const RankingsData::Row &row) { askRemove(row); };
    m_table = new RankingsContent(std::move(hooks), m_tableHost);
    m_table->hide();
    tableColumn->addWidget(m_table);
    m_compareContent = new RankCompareContent([this](const QString &appId, const QString &keywordId, const QString &term) {
        if (this->context().openKeyword)
            this->context().openKeyword(appId, keywordId, term);
    });

    // Must come before the first render, which reads m_apps. As the list is still empty here, this
    // first fill does not count as a change of apps.
    refreshApps();
    if (MainStore *store = this->context().store) {
        connect(store, &MainStore::appsChanged, this, [this] { ownAppsChanged(); });
        connect(store, &MainStore::pendingSearchChanged, this, &RankingsSection::pendingSearchChanged);
    }
    // The first render is not queued: the loaders start with the page.
    render();
}

RankingsSection::~RankingsSection()
{
    // The compare chart's content goes to its loader when the chart first shows; a page that never showed
    // its chart still holds it alone.
    if (!m_compareContent->parent())
        delete m_compareContent;
}

void RankingsSection::refreshApps()
{
    QList<TrackedApp> apps;
    if (target().allApps) {
        // The live list of own apps wins; the list the page was opened with fills in while the
        // live one is empty.
        apps = ownApps().isEmpty() ? target().apps : ownApps();
    } else {
        for (const TrackedApp &app : target().apps) {
            // Takes the store's current copy of the app, and keeps the one from the target if the
            // store has none under that id.
            const std::optional<TrackedApp> current = context().store ? context().store->app(app.id) : std::nullopt;
            apps.append(current.value_or(app));
        }
    }
    // Only ids are compared, so an app with a new name or icon does not cost the user their picks.
    const bool changed = !m_apps.isEmpty() && appIdsOf(apps) != appIdsOf(m_apps);
    m_apps = apps;
    if (changed)
        resetState();
}

// Clears what depends on the set of apps; the sort order and the unranked switch survive. Dropping
// m_shownSource makes the next refreshShown work everything out again. It asks for no render
// itself, so the caller has to see to that.
void RankingsSection::resetState()
{
    m_state.country.reset();
    m_state.compareId.reset();
    m_state.appFilter.reset();
    m_meta = {};
    m_tableMeta = {};
    m_compareMeta = {};
    m_answerDefault = { QString(), QString() };
    m_shownSource.reset();
}

void RankingsSection::changeState(const std::function<void(RankingsViewState &)> &change)
{
    // The change is applied to a copy, so that a pick equal to the present state ends here without
    // a render.
    RankingsViewState next = m_state;
    change(next);
    if (next == m_state)
        return;
    m_state = next;
    requestRender();
}

RankingsMode RankingsSection::mode() const
{
    // Without settings the mode lives in m_fallbackMode only; with settings the stored text
    // decides.
    if (!context().settings)
        return m_fallbackMode;
    return rankingsModeFromRaw(settingText(context().settings, SettingKey::rankingsMode, QStringLiteral("table")));
}

void RankingsSection::setMode(RankingsMode mode)
{
    if (mode == this->mode())
        return;
    m_fallbackMode = mode;
    if (context().settings)
        context().settings->setValue(SettingKey::rankingsMode, rankingsModeRaw(mode));
    requestRender();
}

void RankingsSection::setCompareId(const std::optional<QString> &id)
{
    changeState([&](RankingsViewState &state) { state.compareId = id; });
}

void RankingsSection::pickApp(const std::optional<QString> &appId)
{
    // A page of fewer than two apps has nothing to filter.
    if (m_apps.size() < 2 || appId == m_state.appFilter)
        return;
    // This data belongs to the previous filter. Left in place, competitorChoices would go on
    // offering the former app's competitors under the new one.
    m_tableMeta = {};
    changeState([&](RankingsViewState &state) {
        // A rival picked for one app does not carry over to another.
        state.compareId.reset();
        state.appFilter = appId;
    });
}

void RankingsSection::setSort(SortKey sort)
{
    changeState([&](RankingsViewState &state) { state.sort = sort; });
}

void RankingsSection::setShowUnranked(bool show)
{
    changeState([&](RankingsViewState &state) { state.showUnranked = show; });
}

QList<RankCompareData::Option> RankingsSection::options() const
{
    return compareOptions(m_meta, m_compareMeta);
}

QString RankingsSection::effectiveChoice() const
{
    // The memory copy is the base, and settings override both of its fields where they exist.
    AgainstChoice choice = m_fallbackChoice;
    if (Settings *settings = context().settings) {
        choice.against = settingText(settings, SettingKey::rankingsAgainst, QStringLiteral("week"));
        choice.madeFor = settingText(settings, SettingKey::rankingsAgainstPeriod, QString());
    }
    // A choice counts as the user's own only for the period it was made in. After a switch to
    // another period the held default takes over, provided it was held for that same period. Until
    // then the old choice is passed on and effectiveAgainst settles it against the present
    // options.
    if (choice.madeFor != overviewPeriodRawValue(period()) && m_answerDefault.madeFor == overviewPeriodRawValue(period()))
        return effectiveAgainst(m_answerDefault, period(), options(), m_apps.size());
    return effectiveAgainst(choice, period(), options(), m_apps.size());
}

void RankingsSection::holdAnswerDefault()
{
    const QString periodRaw = overviewPeriodRawValue(period());
    // Holds once per period. While the options are still the built-in ones there is no answer to
    // take a default from.
    if (m_answerDefault.madeFor == periodRaw || options() == builtinCompareOptions())
        return;
    // effectiveChoice cannot return the old default here: the check above established that it was
    // held for a different period.
    m_answerDefault = { effectiveChoice(), periodRaw };
}

std::optional<RankCompareData::Option> RankingsSection::picked() const
{
    return pickedOption(effectiveChoice(), options(), m_meta, m_compareMeta);
}

void RankingsSection::chooseAgainst(const QString &key)
{
    const QString periodRaw = overviewPeriodRawValue(period());
    // The period is stored with the key, since effectiveChoice compares the two to tell whether
    // the choice still applies.
    m_fallbackChoice = { key, periodRaw };
    if (Settings *settings = context().settings) {
        settings->setValue(SettingKey::rankingsAgainst, key);
        settings->setValue(SettingKey::rankingsAgainstPeriod, periodRaw);
    }
    requestRender();
}

QList<RankingsData::Competitor> RankingsSection::competitorChoices() const
{
    // Only the first app is looked at: if it is a competitor, the page offers no rivals.
    if (m_apps.isEmpty() || m_apps.first().isCompetitor)
        return {};
    // A single app has its competitors in m_meta. A page of several apps has them in m_tableMeta,
    // and only while a filter is set.
    if (m_apps.size() == 1)
        return m_meta.competitors;
    return m_state.appFilter ? m_tableMeta.competitors : QList<RankingsData::Competitor>();
}

std::optional<TrackedApp> RankingsSection::addSearchTarget() const
{
    if (m_apps.isEmpty() || m_apps.first().isCompetitor)
        return std::nullopt;
    if (m_apps.size() == 1)
        return m_apps.first();
    // Unlike shownApp, there is no fallback to the first app: without a matching filter it would
    // be unclear which app a new search belongs to.
    for (const TrackedApp &app : m_apps) {
        if (app.id == m_state.appFilter)
            return app;
    }
    return std::nullopt;
}

QDateTime RankingsSection::now() const
{
    return context().clock ? context().clock->now() : QDateTime::currentDateTimeUtc();
}

QString RankingsSection::today() const
{
    // The day is the local one. 23:30 UTC on 2025-03-05 gives "2025-03-06" in a zone one hour
    // ahead.
    return now().toTimeZone(QTimeZone::systemTimeZone()).date().toString(QStringLiteral("yyyy-MM-dd"));
}

ViewQuery RankingsSection::currentRankingsQuery(const std::optional<QString> &competitor) const
{
    // Today's date is part of the query, so the same picks ask anew once the day has turned.
    return rankingsQuery(period(), effectiveChoice(), m_state.country, competitor, today());
}

ViewQuery RankingsSection::currentCompareQuery() const
{
    // The period is not passed on its own; it has an effect only through the effective choice.
    return compareQuery(effectiveChoice(), m_state.country);
}

RemoteLoader *RankingsSection::loader() const
{
    // Null as long as the loader of the current mode has not been made.
    return mode() == RankingsMode::chart ? m_compareLoader : m_rankingsLoader;
}

RankGroup RankingsSection::group() const
{
    return periodGroup(period());
}

QHash<QString, std::optional<QUrl>> RankingsSection::appIcons() const
{
    QHash<QString, std::optional<QUrl>> icons;
    for (const TrackedApp &app : m_apps) {
        if (!icons.contains(app.id))
            icons.insert(app.id, appIconUrl(app.iconUrl));
    }
    return icons;
}

TrackedApp RankingsSection::shownApp() const
{
    for (const TrackedApp &app : m_apps) {
        if (app.id == m_state.appFilter)
            return app;
    }
    // Falls back to the first app when no filter matches, and to an empty TrackedApp when the page
    // has no apps.
    return m_apps.isEmpty() ? TrackedApp() : m_apps.first();
}

void RankingsSection::periodChanged()
{
    // Nothing needs resetting: the queries and the baseline read the period afresh during the
    // render.
    requestRender();
}

void RankingsSection::ownAppsChanged()
{
    refreshApps();
    // Renders even if the ids are the same, because names and icons may have changed.
    requestRender();
}

void RankingsSection::generationChanged()
{
    // The loaders reload by themselves; the day in the query may have turned meanwhile.
    requestRender();
}

void RankingsSection::render()
{
    // Comes first, since the steps below read the summaries and the payload it works out.
    const bool newData = refreshShown();
    renderLoaders();
    renderTop();
    renderHeader();
    publishCountry();
    renderTable();
    renderCompare();
    // Runs last, when the table has its rows, and only for new data. A newly requested search
    // arrives by the store's signal instead.
    if (newData)
        pendingSearchChanged();
}

void RankingsSection::renderTop()
{
    std::optional<RankSummary> summary;
    QList<AppRankSummary> perApp;
    // Chart mode uses its own summary once there is one; until then the table's summary stays on
    // top.
    if (mode() == RankingsMode::chart && m_compareMeta.full) {
        summary = m_compareMeta.full;
        perApp = m_compareMeta.perApp;
    } else if (m_meta.summary) {
        summary = m_meta.summary;
        perApp = m_meta.perApp;
    }
    TopInput input;
    input.summary = summary;
    input.appCount = m_apps.size();
    if (m_apps.size() >= 2) {
        // Keeps the order of the summaries and skips an app the page no longer has. The two lists
        // are appended together, because they are read by the same index below.
        for (const AppRankSummary &entry : std::as_const(perApp)) {
            for (const TrackedApp &app : std::as_const(m_apps)) {
                if (app.id == entry.appId) {
                    input.rows.append(app);
                    input.rowSummaries.append(entry.summary);
                    break;
                }
            }
        }
    }
    if (summary && summary->latest)
        input.checked = checkedLabel(*summary->latest, now(), QTimeZone::systemTimeZone());
    // The first run always passes, as m_topInput is still empty. Afterwards equal input leaves the
    // widgets untouched.
    if (input == m_topInput)
        return;
    m_topInput = input;
    m_top->setVisible(summary.has_value());
    // Without a summary the area is only hidden; the headline and bands stay for the next one.
    if (!summary)
        return;
    RankingsHeadline::Input headline;
    headline.summary = *summary;
    headline.appCount = m_apps.size();
    if (summary->latest)
        headline.checked = input.checked;
    RankingsBandsCard::Input bands;
    bands.summary = *summary;
    for (qsizetype i = 0; i < input.rows.size(); ++i)
        bands.perApp.append({ input.rows.at(i), input.rowSummaries.at(i) });
    // Both are made once and then fed, so new figures keep their widgets.
    auto *column = static_cast<QVBoxLayout *>(m_top->layout());
    if (!m_headline) {
        m_headline = new RankingsHeadline(headline, m_top);
        column->addWidget(m_headline);
    } else {
        m_headline->setInput(headline);
    }
    if (!m_bands) {
        m_bands = new RankingsBandsCard(bands, [this](const QString &id) { pickApp(id); }, m_top);
        column->addWidget(m_bands);
    } else {
        m_bands->setInput(bands);
    }
    // The headline and bands stand above the card and are made after it: Tab reaches them first.
    orderTabStops({ m_top, m_card });
}

void RankingsSection::renderHeader()
{
    RankingsHeader::Input input;
    input.mode = mode();
    input.apps = m_apps;
    input.appFilter = m_state.appFilter;
    input.compareMeta = m_compareMeta;
    input.addSearchTarget = addSearchTarget();
    input.competitors = competitorChoices();
    input.compareId = m_state.compareId;
    m_header->setInput(input);
    renderAgainstMenu();
}

CompareLegend *RankingsSection::compareLegend() const
{
    return m_header->legend();
}

// The compare-against menu lives in the window's toolbar, which the page hands it on first render.
void RankingsSection::renderAgainstMenu()
{
    if (!m_against) {
        m_against = new AgainstMenu([this](const QString &key) { chooseAgainst(key); });
        setToolbarAccessory(m_against);
    }
    m_against->setOptions(options(), effectiveChoice(), againstMenuTitle(picked()));
}

void RankingsSection::publishCountry()
{
    // The table's countries take precedence; the chart's are used while the table has brought
    // none.
    const std::optional<RankingsData::Countries> countries = m_meta.countries ? m_meta.countries : m_compareMeta.countries;
    if (!countries || countries->extras.isEmpty()) {
        // Also checks the toolbar itself, so an entry this page has not recorded is taken down
        // too.
        if (m_publishedCountry || toolbarCountry())
            setToolbarCountry(std::nullopt);
        m_publishedCountry.reset();
        return;
    }
    ToolbarCountry country;
    country.current = m_state.country.value_or(countries->current);
    // Home leads the list: home "us" with extras "de" and "fr" gives us, de, fr.
    country.codes = QStringList { countries->home } + countries->extras;
    const std::pair<QString, QStringList> published { country.current, country.codes };
    // Renders are frequent, and this check keeps them from replacing an unchanged toolbar entry.
    if (m_publishedCountry == published)
        return;
    m_publishedCountry = published;
    const QString home = countries->home;
    country.pick = [this, home](const QString &code) {
        // Home is stored as no country, so picking it returns to the initial state instead of
        // adding a second form of the same choice.
        const std::optional<QString> next = code == home ? std::nullopt : std::optional<QString>(code);
        changeState([&](RankingsViewState &state) { state.country = next; });
    };
    setToolbarCountry(country);
}

void RankingsSection::renderTable()
{
    // Without a payload the table is hidden and not fed, so its previous input stays as it was.
    if (!m_shownData) {
        m_table->hide();
        return;
    }
    const QTimeZone zone = QTimeZone::systemTimeZone();
    RankingsContent::Input input;
    input.data = *m_shownData;
    input.app = shownApp();
    input.isCompetitor = m_apps.size() == 1 && m_apps.first().isCompetitor;
    input.group = m_rankingsGroup;
    input.compareId = m_state.compareId;
    input.sort = m_state.sort;
    input.showUnranked = m_state.showUnranked;
    // Icons are handed over only when the page has several apps.
    if (m_apps.size() >= 2)
        input.icons = appIcons();
    input.editError = m_rowError;
    // The grid draws only the day: noon of today keeps the input equal all day.
    input.now = QDateTime(now().toTimeZone(zone).date(), QTime(12, 0), zone);
    input.zone = zone;
    m_table->setInput(input);
    m_table->show();
}

void RankingsSection::renderCompare()
{
    // Fed in both modes, so the chart is up to date when the user switches to it.
    m_compareContent->setInput({ shownCompare(), m_apps });
}

} // namespace velmora::rankings
