#include "pages/rankings/RankingsSection.h"

#include "design/AppViews.h"
#include "design/BareBoxes.h"
#include "design/Card.h"
#include "design/Fonts.h"
#include "design/MenuPicker.h"
#include "design/PlainText.h"
#include "design/SegmentedControl.h"
#include "design/TextLabel.h"
#include "pages/rankings/AddSearchField.h"
#include "pages/rankings/CompareLegend.h"
#include "pages/rankings/RankCompareContent.h"
#include "pages/rankings/RankingsContent.h"
#include "pages/rankings/RankingsHeadline.h"
#include "pages/rankings/RankingsMerge.h"
#include "pages/rankings/RankingsTrend.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "store/ActionRunner.h"
#include "store/MainStore.h"
#include "store/RemoteLoader.h"
#include "store/StoreError.h"

#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora::rankings {

namespace {

QString settingText(Settings *settings, const QString &key, const QString &fallback)
{
    if (!settings)
        return fallback;
    const QVariant value = settings->value(key);
    return value.isValid() ? value.toString() : fallback;
}

// What tells two option lists apart in the compare-against menu.
QString optionsKey(const QList<RankCompareData::Option> &options)
{
    QStringList parts;
    for (const RankCompareData::Option &option : options)
        parts << option.key << option.label << option.kind << option.date.value_or(QString()) << option.from.value_or(QString())
              << option.released.value_or(QString());
    return parts.join(QChar(0x1F));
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
    m_top->hide();
    m_layout->addWidget(m_top);
    auto *card = new Card(16, 16, this);
    m_card = card;
    m_cardColumn = card->contentLayout();
    m_cardColumn->setSpacing(12);
    m_layout->addWidget(card);
    m_layout->addStretch(1);

    m_header = new QWidget(m_card);
    m_header->setObjectName(QStringLiteral("rankingsHeader"));
    QHBoxLayout *row = bareRow(m_header, 10);
    m_modes = new SegmentedControl({ QStringLiteral("Table"), QStringLiteral("Chart") }, m_header);
    m_modes->setObjectName(QStringLiteral("rankingsMode"));
    connect(m_modes, &SegmentedControl::activated, this,
            [this](int index) { setMode(index == 1 ? RankingsMode::chart : RankingsMode::table); });
    row->addWidget(m_modes);
    auto *chipsBox = new QWidget(m_header);
    m_chipsRow = bareRow(chipsBox, 0);
    row->addWidget(chipsBox);
    m_title = new TextLabel(QString(), uiFont(14, QFont::DemiBold), RDColor::ink, m_header);
    m_title->setObjectName(QStringLiteral("compareTitle"));
    m_title->hide();
    row->addWidget(m_title);
    m_span = new TextLabel(QString(), uiFont(12), RDColor::muted, m_header);
    m_span->setObjectName(QStringLiteral("compareSpan"));
    m_span->setContentsMargins(4, 0, 0, 0);
    m_span->hide();
    row->addWidget(m_span);
    row->addStretch(1);
    m_tools = new QWidget(m_header);
    m_tools->setObjectName(QStringLiteral("rankingsTools"));
    QHBoxLayout *tools = bareRow(m_tools, 8);
    m_fields.setPlacer(boxPlacer(tools, 0));
    auto *pickerBox = new QWidget(m_tools);
    m_pickerRow = bareRow(pickerBox, 0);
    tools->addWidget(pickerBox);
    row->addWidget(m_tools);
    m_legend = new CompareLegend(m_header);
    m_legend->hide();
    row->addWidget(m_legend);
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

    refreshApps();
    if (MainStore *store = this->context().store) {
        connect(store, &MainStore::appsChanged, this, [this] { ownAppsChanged(); });
        connect(store, &MainStore::pendingSearchChanged, this, &RankingsSection::pendingSearchChanged);
    }
    // The first render is not queued: the loaders start with the page.
    render();
}

RankingsSection::~RankingsSection() = default;

void RankingsSection::refreshApps()
{
    QList<TrackedApp> apps;
    if (target().allApps) {
        apps = ownApps().isEmpty() ? target().apps : ownApps();
    } else {
        for (const TrackedApp &app : target().apps) {
            const std::optional<TrackedApp> current = context().store ? context().store->app(app.id) : std::nullopt;
            apps.append(current.value_or(app));
        }
    }
    const bool changed = !m_apps.isEmpty() && appIdsOf(apps) != appIdsOf(m_apps);
    m_apps = apps;
    if (changed)
        resetState();
}

void RankingsSection::resetState()
{
    m_state.country.reset();
    m_state.compareId.reset();
    m_state.appFilter.reset();
    m_meta = {};
    m_tableMeta = {};
    m_compareMeta = {};
    m_shownSource.reset();
}

void RankingsSection::changeState(const std::function<void(RankingsViewState &)> &change)
{
    RankingsViewState next = m_state;
    change(next);
    if (next == m_state)
        return;
    m_state = next;
    requestRender();
}

RankingsMode RankingsSection::mode() const
{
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
    if (m_apps.size() < 2 || appId == m_state.appFilter)
        return;
    m_tableMeta = {};
    changeState([&](RankingsViewState &state) {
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
    AgainstChoice choice = m_fallbackChoice;
    if (Settings *settings = context().settings) {
        choice.against = settingText(settings, SettingKey::rankingsAgainst, QStringLiteral("week"));
        choice.madeFor = settingText(settings, SettingKey::rankingsAgainstPeriod, QString());
    }
    return effectiveAgainst(choice, period(), options(), m_apps.size());
}

std::optional<RankCompareData::Option> RankingsSection::picked() const
{
    return pickedOption(effectiveChoice(), options(), m_meta, m_compareMeta);
}

void RankingsSection::chooseAgainst(const QString &key)
{
    const QString periodRaw = overviewPeriodRawValue(period());
    m_fallbackChoice = { key, periodRaw };
    if (Settings *settings = context().settings) {
        settings->setValue(SettingKey::rankingsAgainst, key);
        settings->setValue(SettingKey::rankingsAgainstPeriod, periodRaw);
    }
    requestRender();
}

QList<RankingsData::Competitor> RankingsSection::competitorChoices() const
{
    if (m_apps.isEmpty() || m_apps.first().isCompetitor)
        return {};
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
    return now().toTimeZone(QTimeZone::systemTimeZone()).date().toString(QStringLiteral("yyyy-MM-dd"));
}

ViewQuery RankingsSection::currentRankingsQuery(const std::optional<QString> &competitor) const
{
    return rankingsQuery(period(), effectiveChoice(), m_state.country, competitor, today());
}

ViewQuery RankingsSection::currentCompareQuery() const
{
    return compareQuery(effectiveChoice(), m_state.country);
}

RemoteLoader *RankingsSection::loader() const
{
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
    return m_apps.isEmpty() ? TrackedApp() : m_apps.first();
}

bool RankingsSection::filterNamesApp() const
{
    return std::any_of(m_apps.cbegin(), m_apps.cend(), [&](const TrackedApp &a) { return a.id == m_state.appFilter; });
}

RankingsSection::RankingsKind RankingsSection::rankingsKind() const
{
    if (m_apps.size() < 2)
        return RankingsKind::one;
    return filterNamesApp() && m_state.compareId ? RankingsKind::filtered : RankingsKind::all;
}

void RankingsSection::periodChanged()
{
    requestRender();
}

void RankingsSection::ownAppsChanged()
{
    refreshApps();
    requestRender();
}

void RankingsSection::generationChanged()
{
    // The loaders reload by themselves; the day in the query may have turned meanwhile.
    requestRender();
}

void RankingsSection::render()
{
    const bool newData = refreshShown();
    renderLoaders();
    renderTop();
    renderHeader();
    publishCountry();
    renderTable();
    renderCompare();
    if (newData)
        pendingSearchChanged();
}

void RankingsSection::rankingsArrived(const QHash<QString, RankingsData> &models)
{
    m_rankings = models;
    m_rankingsIds = m_rankingsLoader->appIds();
    m_rankingsKind = m_requestedKind;
    ++m_rankingsSerial;
    requestRender();
}

void RankingsSection::compareArrived(const QHash<QString, RankCompareData> &models)
{
    m_compare = models;
    m_compareIds = m_compareLoader->appIds();
    if (m_compareIds.size() < 2) {
        if (!m_compareIds.isEmpty() && models.contains(m_compareIds.first()))
            m_compareMeta = makeCompareMeta(models.value(m_compareIds.first()));
    } else {
        QList<AppCompare> pairs;
        for (const TrackedApp &app : std::as_const(m_apps)) {
            if (models.contains(app.id))
                pairs.append({ app.id, models.value(app.id) });
        }
        if (const std::optional<RankCompareData> merged = mergeRankCompareData(pairs))
            m_compareMeta = allAppsCompareMeta(pairs, *merged);
    }
    requestRender();
}

bool RankingsSection::refreshShown()
{
    const TableSource source { m_rankingsSerial, m_state.appFilter };
    if (m_shownSource == source)
        return false;
    m_shownSource = source;
    m_shownData.reset();
    if (!m_rankings || m_rankingsIds.isEmpty())
        return true;
    const QHash<QString, RankingsData> &models = *m_rankings;
    switch (m_rankingsKind) {
    case RankingsKind::one:
        m_shownData = trendRows(models.value(m_rankingsIds.first()));
        m_meta = rankings::tableMeta(*m_shownData, group());
        break;
    case RankingsKind::filtered: {
        const QString appId = m_rankingsIds.first();
        m_shownData = trendRows(models.value(appId).withAppId(appId));
        m_tableMeta = rankings::tableMeta(*m_shownData, group());
        break;
    }
    case RankingsKind::all: {
        QList<AppRankings> pairs;
        for (const TrackedApp &app : std::as_const(m_apps)) {
            if (models.contains(app.id))
                pairs.append({ app.id, models.value(app.id) });
        }
        const std::optional<RankingsData> merged = mergeRankingsData(pairs);
        if (!merged)
            break;
        const std::optional<QString> &filter = m_state.appFilter;
        const bool filtered = filter && models.contains(*filter);
        m_shownData = trendRows(filtered ? models.value(*filter).withAppId(*filter) : *merged);
        if (filter)
            m_tableMeta = rankings::tableMeta(*m_shownData, group());
        m_meta = allAppsRankingsMeta(pairs, *merged, group());
        break;
    }
    }
    return true;
}

std::optional<RankCompareData> RankingsSection::shownCompare() const
{
    if (!m_compare || m_compareIds.isEmpty())
        return std::nullopt;
    const QHash<QString, RankCompareData> &models = *m_compare;
    if (m_compareIds.size() < 2) {
        const auto found = models.constFind(m_compareIds.first());
        return found == models.cend() ? std::nullopt : std::optional<RankCompareData>(*found);
    }
    QList<AppCompare> pairs;
    for (const TrackedApp &app : m_apps) {
        if (models.contains(app.id))
            pairs.append({ app.id, models.value(app.id) });
    }
    const std::optional<RankCompareData> merged = mergeRankCompareData(pairs);
    if (merged && m_state.appFilter && models.contains(*m_state.appFilter))
        return mergeRankCompareData({ { *m_state.appFilter, models.value(*m_state.appFilter) } });
    return merged;
}

void RankingsSection::renderLoaders()
{
    MainStore *store = context().store;
    if (!store || m_apps.isEmpty())
        return;
    const bool chart = mode() == RankingsMode::chart;
    const bool several = m_apps.size() >= 2;
    if (chart) {
        const QStringList ids = several ? appIdsOf(m_apps) : QStringList { m_apps.first().id };
        const QString view = QStringLiteral("compare");
        const ViewQuery query = currentCompareQuery();
        if (!m_compareLoader) {
            m_compareLoader = new MultiRemoteView<RankCompareData>(
                *store, ids, view, query, m_compareContent, [this](const QHash<QString, RankCompareData> &models) { compareArrived(models); },
                m_card);
            m_compareLoader->setObjectName(QStringLiteral("compareLoader"));
            m_cardColumn->addWidget(m_compareLoader);
        } else if (m_compareLoader->appIds() != ids || m_compareLoader->currentKey() != combinedViewKey(ids, view, query)) {
            m_compareLoader->setRequest(ids, view, query);
        }
    } else {
        const RankingsKind kind = rankingsKind();
        QStringList ids;
        std::optional<QString> competitor;
        switch (kind) {
        case RankingsKind::one:
            ids = { m_apps.first().id };
            competitor = m_state.compareId;
            break;
        case RankingsKind::filtered:
            ids = { *m_state.appFilter };
            competitor = m_state.compareId;
            break;
        case RankingsKind::all:
            ids = appIdsOf(m_apps);
            break;
        }
        const QString view = QStringLiteral("rankings");
        const ViewQuery query = currentRankingsQuery(competitor);
        if (!m_rankingsLoader) {
            m_requestedKind = kind;
            m_rankingsLoader = new MultiRemoteView<RankingsData>(
                *store, ids, view, query, m_tableHost, [this](const QHash<QString, RankingsData> &models) { rankingsArrived(models); },
                m_card);
            m_rankingsLoader->setObjectName(QStringLiteral("rankingsLoader"));
            m_cardColumn->addWidget(m_rankingsLoader);
        } else if (m_rankingsLoader->appIds() != ids || m_rankingsLoader->currentKey() != combinedViewKey(ids, view, query)) {
            m_requestedKind = kind;
            m_rankingsLoader->setRequest(ids, view, query);
        }
    }
    if (m_rankingsLoader)
        m_rankingsLoader->setVisible(!chart);
    if (m_compareLoader)
        m_compareLoader->setVisible(chart);
}

void RankingsSection::renderTop()
{
    std::optional<RankSummary> summary;
    QList<AppRankSummary> perApp;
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
    if (input == m_topInput)
        return;
    m_topInput = input;
    for (QWidget *child : m_top->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        retireWidget(child);
    m_top->setVisible(summary.has_value());
    if (!summary)
        return;
    auto *column = static_cast<QVBoxLayout *>(m_top->layout());
    column->addWidget(new RankingsHeadline(*summary, m_apps.size(), now(), QTimeZone::systemTimeZone(), m_top));
    QList<RankingsBandsCard::AppRow> rows;
    for (qsizetype i = 0; i < input.rows.size(); ++i)
        rows.append({ input.rows.at(i), input.rowSummaries.at(i) });
    column->addWidget(new RankingsBandsCard(*summary, rows, [this](const QString &id) { pickApp(id); }, m_top));
}

void RankingsSection::renderHeader()
{
    const RankingsMode mode = this->mode();
    const bool chart = mode == RankingsMode::chart;
    m_modes->setCurrentIndex(chart ? 1 : 0);
    m_modes->setToolTip(chart ? QStringLiteral("What moved, and how far") : QStringLiteral("Every search, day by day"));

    std::vector<AppIdentity> chipApps;
    if (m_apps.size() >= 2) {
        for (const TrackedApp &app : std::as_const(m_apps))
            chipApps.push_back(appIdentity(app));
    }
    if (chipApps != m_chipApps || (!m_chips && !chipApps.empty())) {
        m_chipApps = chipApps;
        retireWidget(m_chips);
        m_chips = nullptr;
        if (!chipApps.empty()) {
            m_chips = new AppFilterChips(chipApps, m_state.appFilter, m_chipsRow->parentWidget());
            m_chips->setObjectName(QStringLiteral("rankingsChips"));
            connect(m_chips, &AppFilterChips::pickedChanged, this, [this](const std::optional<QString> &picked) { pickApp(picked); });
            m_chipsRow->addWidget(m_chips);
        }
    }
    if (m_chips)
        m_chips->setPicked(m_state.appFilter);

    const bool titled = chart && !m_compareMeta.title.isEmpty();
    m_title->setText(m_compareMeta.title);
    m_span->setText(m_compareMeta.span);
    m_title->setVisible(titled);
    m_span->setVisible(titled);

    // The add-search field is kept per app, hidden in chart mode: what was typed, and an add still
    // running, outlive a mode switch, a period switch and every answer.
    QStringList fieldKeys;
    if (const std::optional<TrackedApp> target = addSearchTarget()) {
        m_fields.ensure(target->id, [&] {
            auto *field = new AddSearchField(context().store, target->id, m_tools);
            field->setObjectName(QStringLiteral("addSearch"));
            return field;
        });
        fieldKeys.append(target->id);
    }
    m_fields.reconcile(fieldKeys);

    const QList<RankingsData::Competitor> choices = competitorChoices();
    std::optional<RankingsData::Competitor> chosen;
    for (const RankingsData::Competitor &competitor : choices) {
        if (competitor.id == m_state.compareId) {
            chosen = competitor;
            break;
        }
    }
    QStringList pickerParts;
    for (const RankingsData::Competitor &competitor : choices)
        pickerParts << competitor.id << competitor.name;
    pickerParts << (chosen ? chosen->id : QString());
    const QString pickerKey = pickerParts.join(QChar(0x1F));
    if (pickerKey != m_pickerKey || (!m_picker && !choices.isEmpty())) {
        m_pickerKey = pickerKey;
        retireWidget(m_picker);
        m_picker = nullptr;
        if (!choices.isEmpty()) {
            std::vector<MenuPickerEntry> entries { { QStringLiteral("Just you"), std::nullopt, false }, { QString(), std::nullopt, true } };
            for (const RankingsData::Competitor &competitor : choices)
                entries.push_back(MenuPickerEntry { competitor.name, competitor.id, false });
            m_picker = new MenuPicker(QStringLiteral("Compare"), std::move(entries),
                                      chosen ? std::optional<QString>(chosen->id) : std::nullopt, QString(), m_pickerRow->parentWidget());
            m_picker->setObjectName(QStringLiteral("competitorPicker"));
            // With no competitor picked the menu checks "Just you" while the button still reads "Compare".
            if (!chosen)
                m_picker->setShownText(QStringLiteral("Compare"));
            m_picker->setMaximumWidth(200);
            m_picker->setToolTip(chosen ? plainToolTip(QStringLiteral("Comparing with ") + chosen->name)
                                        : QStringLiteral("Compare your ranks with a competitor's, search by search"));
            connect(m_picker, &MenuPicker::picked, this, [this](const std::optional<QString> &id) { setCompareId(id); });
            m_pickerRow->addWidget(m_picker);
        }
    }
    m_tools->setVisible(!chart);

    m_legend->setBest(m_compareMeta.best);
    m_legend->setVisible(chart && m_compareMeta.moved);

    renderAgainstMenu();
}

// The compare-against menu, in the window's toolbar: time spans, releases and each search's best. It is
// made again only when what it lists or checks changed.
void RankingsSection::renderAgainstMenu()
{
    if (!m_against) {
        m_against = new QToolButton;
        m_against->setObjectName(QStringLiteral("againstMenu"));
        m_against->setPopupMode(QToolButton::InstantPopup);
        m_against->setToolTip(QStringLiteral("What Now, Change, Trend, the counts and the chart compare with"));
        setToolbarAccessory(m_against);
    }
    const QList<RankCompareData::Option> options = this->options();
    const QString current = effectiveChoice();
    const QString title = againstMenuTitle(picked());
    const QString key = optionsKey(options) + QChar(0x1E) + current + QChar(0x1E) + title;
    if (key == m_againstKey)
        return;
    m_againstKey = key;
    QToolButton *against = m_against;
    against->setText(title);
    against->setMinimumWidth(QFontMetrics(against->font()).horizontalAdvance(againstMenuWidest(options)) + 28);
    auto *menu = new QMenu(against);
    const auto addOption = [&](const QString &text, const QString &value) {
        QAction *action = menu->addAction(plainButtonText(text));
        action->setCheckable(true);
        action->setChecked(value == current);
        connect(action, &QAction::triggered, this, [this, value] { chooseAgainst(value); });
    };
    menu->addSection(QStringLiteral("Time"));
    for (const RankCompareData::Option &option : options) {
        if (option.kind == QLatin1String("time"))
            addOption(option.label, option.key);
    }
    const bool releases = std::any_of(options.cbegin(), options.cend(), [](const auto &o) { return o.kind == QLatin1String("release"); });
    if (releases) {
        menu->addSection(QStringLiteral("Before a release"));
        for (const RankCompareData::Option &option : options) {
            if (option.kind == QLatin1String("release"))
                addOption(releaseOptionTitle(option), option.key);
        }
    }
    menu->addSeparator();
    for (const RankCompareData::Option &option : options) {
        if (option.kind == QLatin1String("best"))
            addOption(QStringLiteral("Each search's best rank"), QStringLiteral("best"));
    }
    if (QMenu *old = against->menu())
        old->deleteLater();
    against->setMenu(menu);
}

void RankingsSection::publishCountry()
{
    const std::optional<RankingsData::Countries> countries = m_meta.countries ? m_meta.countries : m_compareMeta.countries;
    if (!countries || countries->extras.isEmpty()) {
        if (m_publishedCountry || toolbarCountry())
            setToolbarCountry(std::nullopt);
        m_publishedCountry.reset();
        return;
    }
    ToolbarCountry country;
    country.current = m_state.country.value_or(countries->current);
    country.codes = QStringList { countries->home } + countries->extras;
    const std::pair<QString, QStringList> published { country.current, country.codes };
    if (m_publishedCountry == published)
        return;
    m_publishedCountry = published;
    const QString home = countries->home;
    country.pick = [this, home](const QString &code) {
        const std::optional<QString> next = code == home ? std::nullopt : std::optional<QString>(code);
        changeState([&](RankingsViewState &state) { state.country = next; });
    };
    setToolbarCountry(country);
}

void RankingsSection::renderTable()
{
    if (!m_shownData) {
        m_table->hide();
        return;
    }
    const QTimeZone zone = QTimeZone::systemTimeZone();
    RankingsContent::Input input;
    input.data = *m_shownData;
    input.app = shownApp();
    input.isCompetitor = m_apps.size() == 1 && m_apps.first().isCompetitor;
    input.group = group();
    input.compareId = m_state.compareId;
    input.sort = m_state.sort;
    input.showUnranked = m_state.showUnranked;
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
    m_compareContent->setInput({ shownCompare(), m_apps });
}

QString RankingsSection::rowAppId(const RankingsData::Row &row) const
{
    return row.appId.value_or(shownApp().id);
}

void RankingsSection::openRow(const RankingsData::Row &row)
{
    if (context().openKeyword)
        context().openKeyword(rowAppId(row), row.keywordId, row.term);
}

void RankingsSection::toggleStar(const RankingsData::Row &row)
{
    runRowAction(QStringLiteral("starKeyword"), rowAppId(row), row.keywordId, !row.isStarred());
}

void RankingsSection::askRemove(const RankingsData::Row &row)
{
    auto *box = new QMessageBox(this);
    box->setObjectName(QStringLiteral("removeSearchDialog"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextFormat(Qt::PlainText);
    box->setText(QStringLiteral("Stop tracking \u201C") + row.term + QStringLiteral("\u201D?"));
    box->setInformativeText(QStringLiteral("Its rank history is deleted with it."));
    QPushButton *removeButton = box->addButton(QStringLiteral("Remove search"), QMessageBox::DestructiveRole);
    box->addButton(QMessageBox::Cancel);
    connect(removeButton, &QPushButton::clicked, this, [this, row] { remove(row); });
    box->open();
}

void RankingsSection::remove(const RankingsData::Row &row)
{
    runRowAction(QStringLiteral("removeKeyword"), rowAppId(row), row.keywordId, std::nullopt);
}

void RankingsSection::runRowAction(const QString &action, const QString &appId, const QString &keywordId, std::optional<bool> on)
{
    if (m_rowError) {
        m_rowError.reset();
        requestRender();
    }
    ActionRequest request;
    request.action = action;
    request.appId = appId;
    request.args.insert(QStringLiteral("keywordId"), JSONValue(keywordId));
    if (on)
        request.args.insert(QStringLiteral("on"), JSONValue(*on));
    m_runner->run(request, [this](const ActionAnswer &answer) {
        if (answer)
            return;
        m_rowError = actionErrorMessage(*answer.error);
        requestRender();
    });
}

void RankingsSection::pendingSearchChanged()
{
    MainStore *store = context().store;
    if (!store || !store->pendingSearch() || !m_shownData)
        return;
    const PendingSearch pending = *store->pendingSearch();
    for (const RankingsData::Row &row : m_shownData->rows) {
        if (row.keywordId == pending.keywordId && rowAppId(row) == pending.appId) {
            store->setPendingSearch(std::nullopt);
            openRow(row);
            return;
        }
    }
}

} // namespace velmora::rankings
