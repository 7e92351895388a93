#include "pages/rankings/RankingsSection.h"

#include "design/AppIdentity.h"
#include "design/AppViews.h"
#include "design/BareBoxes.h"
#include "design/Card.h"
#include "design/Fonts.h"
#include "design/MenuPicker.h"
#include "design/PlainText.h"
#include "design/SegmentedControl.h"
#include "design/TextLabel.h"
#include "pages/rankings/AddSearchField.h"
#include "pages/rankings/RankingsContent.h"
#include "pages/rankings/RankingsHeadline.h"
#include "pages/rankings/RankingsMerge.h"
#include "pages/rankings/RankingsTrend.h"
#include "pages/shared/ranks/RankMovesChart.h"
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

} // namespace

RankingsSection::RankingsSection(PageContext context, PageTarget target, const PageFeed &feed, QWidget *parent)
    : Page(std::move(context), std::move(target), feed, parent)
    , m_layout(contentColumn())
    , m_runner(new ActionRunner(this->context().store, this))
{
    m_layout->setSpacing(16);
    m_top = new QWidget(this);
    bareColumn(m_top, 16);
    m_layout->addWidget(m_top);
    auto *card = new Card(16, 16, this);
    m_card = card;
    m_cardColumn = card->contentLayout();
    m_cardColumn->setSpacing(12);
    m_layout->addWidget(card);
    m_layout->addStretch(1);
    refreshApps();
    if (MainStore *store = this->context().store) {
        connect(store, &MainStore::appsChanged, this, [this] { ownAppsChanged(); });
        connect(store, &MainStore::pendingSearchChanged, this, &RankingsSection::pendingSearchChanged);
    }
    rebuildTop();
    rebuildHeader();
    refreshLoader();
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
    m_country.reset();
    m_compareId.reset();
    m_appFilter.reset();
    m_meta = {};
    m_tableMeta = {};
    m_compareMeta = {};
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
    rebuildHeader();
    refreshLoader();
    rebuildTop();
}

void RankingsSection::setCompareId(const std::optional<QString> &id)
{
    if (id == m_compareId)
        return;
    m_compareId = id;
    rebuildHeader();
    refreshLoader();
}

void RankingsSection::pickApp(const std::optional<QString> &appId)
{
    if (m_apps.size() < 2 || appId == m_appFilter)
        return;
    m_compareId.reset();
    m_tableMeta = {};
    m_appFilter = appId;
    rebuildHeader();
    refreshLoader();
}

void RankingsSection::setSort(SortKey sort)
{
    if (sort == m_sort)
        return;
    m_sort = sort;
    rebuildContent();
}

void RankingsSection::setShowUnranked(bool show)
{
    if (show == m_showUnranked)
        return;
    m_showUnranked = show;
    rebuildContent();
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
    rebuildHeader();
    refreshLoader();
}

QList<RankingsData::Competitor> RankingsSection::competitorChoices() const
{
    if (m_apps.isEmpty() || m_apps.first().isCompetitor)
        return {};
    if (m_apps.size() == 1)
        return m_meta.competitors;
    return m_appFilter ? m_tableMeta.competitors : QList<RankingsData::Competitor>();
}

std::optional<TrackedApp> RankingsSection::addSearchTarget() const
{
    if (m_apps.isEmpty() || m_apps.first().isCompetitor)
        return std::nullopt;
    if (m_apps.size() == 1)
        return m_apps.first();
    for (const TrackedApp &app : m_apps) {
        if (app.id == m_appFilter)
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
    return rankingsQuery(period(), effectiveChoice(), m_country, competitor, today());
}

ViewQuery RankingsSection::currentCompareQuery() const
{
    return compareQuery(effectiveChoice(), m_country);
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
        if (app.id == m_appFilter)
            return app;
    }
    return m_apps.isEmpty() ? TrackedApp() : m_apps.first();
}

void RankingsSection::periodChanged()
{
    rebuildHeader();
    refreshLoader();
}

void RankingsSection::ownAppsChanged()
{
    const QStringList before = appIdsOf(m_apps);
    refreshApps();
    if (appIdsOf(m_apps) != before) {
        rebuildTop();
        rebuildHeader();
        publishCountry();
    }
    refreshLoader();
}

void RankingsSection::generationChanged()
{
    refreshLoader();
}

void RankingsSection::setMeta(const RankingsMeta &meta)
{
    if (meta == m_meta)
        return;
    const bool optionsChanged = meta.options != m_meta.options || meta.competitors != m_meta.competitors
        || meta.picked != m_meta.picked;
    m_meta = meta;
    rebuildTop();
    publishCountry();
    if (optionsChanged) {
        rebuildHeader();
        refreshLoader();
    }
}

void RankingsSection::setTableMeta(const RankingsMeta &meta)
{
    if (meta == m_tableMeta)
        return;
    const bool competitorsChanged = meta.competitors != m_tableMeta.competitors;
    m_tableMeta = meta;
    if (competitorsChanged)
        rebuildHeader();
}

void RankingsSection::setCompareMeta(const CompareMeta &meta)
{
    if (meta == m_compareMeta)
        return;
    m_compareMeta = meta;
    rebuildTop();
    rebuildHeader();
    publishCountry();
    refreshLoader();
}

void RankingsSection::publishCountry()
{
    const std::optional<RankingsData::Countries> countries = m_meta.countries ? m_meta.countries : m_compareMeta.countries;
    if (!countries || countries->extras.isEmpty()) {
        setToolbarCountry(std::nullopt);
        return;
    }
    ToolbarCountry country;
    country.current = m_country.value_or(countries->current);
    country.codes = QStringList { countries->home } + countries->extras;
    const QString home = countries->home;
    // Publishing replaces this handler, so the pick is applied once it has returned.
    country.pick = [this, home](const QString &code) {
        const std::optional<QString> next = code == home ? std::nullopt : std::optional<QString>(code);
        QMetaObject::invokeMethod(this, [this, next] {
            if (next == m_country)
                return;
            m_country = next;
            publishCountry();
            refreshLoader();
        }, Qt::QueuedConnection);
    };
    setToolbarCountry(country);
}

void RankingsSection::rebuildTop()
{
    const QList<QWidget *> old = m_top->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : old)
        child->deleteLater();
    std::optional<RankSummary> summary;
    QList<AppRankSummary> perApp;
    if (mode() == RankingsMode::chart && m_compareMeta.full) {
        summary = m_compareMeta.full;
        perApp = m_compareMeta.perApp;
    } else if (m_meta.summary) {
        summary = m_meta.summary;
        perApp = m_meta.perApp;
    }
    m_top->setVisible(summary.has_value());
    if (!summary)
        return;
    auto *column = static_cast<QVBoxLayout *>(m_top->layout());
    column->addWidget(new RankingsHeadline(*summary, m_apps.size(), now(), QTimeZone::systemTimeZone(), m_top));
    QList<RankingsBandsCard::AppRow> rows;
    if (m_apps.size() >= 2) {
        for (const AppRankSummary &entry : perApp) {
            for (const TrackedApp &app : m_apps) {
                if (app.id == entry.appId) {
                    rows.append({ app, entry.summary });
                    break;
                }
            }
        }
    }
    column->addWidget(new RankingsBandsCard(*summary, rows, [this](const QString &id) {
        QMetaObject::invokeMethod(this, [this, id] { pickApp(id); }, Qt::QueuedConnection);
    }, m_top));
}

void RankingsSection::rebuildHeader()
{
    if (m_header)
        m_header->deleteLater();
    m_header = new QWidget(m_card);
    m_header->setObjectName(QStringLiteral("rankingsHeader"));
    QHBoxLayout *row = bareRow(m_header, 10);
    const RankingsMode mode = this->mode();

    auto *modes = new SegmentedControl({ QStringLiteral("Table"), QStringLiteral("Chart") }, m_header);
    modes->setObjectName(QStringLiteral("rankingsMode"));
    modes->setCurrentIndex(mode == RankingsMode::chart ? 1 : 0);
    modes->setToolTip(mode == RankingsMode::chart ? QStringLiteral("What moved, and how far") : QStringLiteral("Every search, day by day"));
    connect(modes, &SegmentedControl::activated, this, [this](int index) {
        QMetaObject::invokeMethod(this, [this, index] { setMode(index == 1 ? RankingsMode::chart : RankingsMode::table); },
                                  Qt::QueuedConnection);
    });
    row->addWidget(modes);

    if (m_apps.size() >= 2) {
        std::vector<AppIdentity> identities;
        for (const TrackedApp &app : m_apps)
            identities.push_back(appIdentity(app));
        auto *chips = new AppFilterChips(identities, m_appFilter, m_header);
        chips->setObjectName(QStringLiteral("rankingsChips"));
        connect(chips, &AppFilterChips::pickedChanged, this, [this](const std::optional<QString> &picked) {
            QMetaObject::invokeMethod(this, [this, picked] { pickApp(picked); }, Qt::QueuedConnection);
        });
        row->addWidget(chips);
    }
    if (mode == RankingsMode::chart && !m_compareMeta.title.isEmpty()) {
        row->addWidget(new TextLabel(m_compareMeta.title, uiFont(14, QFont::DemiBold), RDColor::ink, m_header));
        auto *span = new TextLabel(m_compareMeta.span, uiFont(12), RDColor::muted, m_header);
        span->setContentsMargins(4, 0, 0, 0);
        row->addWidget(span);
    }
    row->addStretch(1);

    refreshAgainstMenu();

    if (mode == RankingsMode::table) {
        if (const std::optional<TrackedApp> target = addSearchTarget()) {
            auto *field = new AddSearchField(context().store, target->id, m_header);
            field->setObjectName(QStringLiteral("addSearch"));
            row->addWidget(field);
        }
        const QList<RankingsData::Competitor> choices = competitorChoices();
        if (!choices.isEmpty()) {
            std::optional<RankingsData::Competitor> chosen;
            for (const RankingsData::Competitor &competitor : choices) {
                if (competitor.id == m_compareId) {
                    chosen = competitor;
                    break;
                }
            }
            std::vector<MenuPickerEntry> entries { { QStringLiteral("Just you"), std::nullopt, false }, { QString(), std::nullopt, true } };
            for (const RankingsData::Competitor &competitor : choices)
                entries.push_back(MenuPickerEntry { competitor.name, competitor.id, false });
            auto *picker = new MenuPicker(QStringLiteral("Compare"), std::move(entries),
                                          chosen ? std::optional<QString>(chosen->id) : std::nullopt, QString(), m_header);
            picker->setObjectName(QStringLiteral("competitorPicker"));
            // With no competitor picked the menu checks "Just you" while the button still reads "Compare".
            if (!chosen)
                picker->setShownText(QStringLiteral("Compare"));
            picker->setMaximumWidth(200);
            picker->setToolTip(chosen ? plainToolTip(QStringLiteral("Comparing with ") + chosen->name)
                                      : QStringLiteral("Compare your ranks with a competitor's, search by search"));
            // The header is rebuilt by the pick: let the picker's signal finish first.
            connect(picker, &MenuPicker::picked, this, [this](const std::optional<QString> &id) {
                QMetaObject::invokeMethod(this, [this, id] { setCompareId(id); }, Qt::QueuedConnection);
            });
            row->addWidget(picker);
        }
    }
    m_cardColumn->insertWidget(0, m_header);
}

// The compare-against menu, in the window's toolbar: time spans, releases and each search's best.
void RankingsSection::refreshAgainstMenu()
{
    if (!m_against) {
        m_against = new QToolButton;
        m_against->setObjectName(QStringLiteral("againstMenu"));
        m_against->setPopupMode(QToolButton::InstantPopup);
        m_against->setToolTip(QStringLiteral("What Now, Change, Trend, the counts and the chart compare with"));
        setToolbarAccessory(m_against);
    }
    QToolButton *against = m_against;
    against->setText(againstMenuTitle(picked()));
    against->setMinimumWidth(QFontMetrics(against->font()).horizontalAdvance(againstMenuWidest(options())) + 28);
    auto *menu = new QMenu(against);
    const QString current = effectiveChoice();
    const auto addOption = [&](const QString &title, const QString &value) {
        QAction *action = menu->addAction(plainButtonText(title));
        action->setCheckable(true);
        action->setChecked(value == current);
        connect(action, &QAction::triggered, this, [this, value] {
            QMetaObject::invokeMethod(this, [this, value] { chooseAgainst(value); }, Qt::QueuedConnection);
        });
    };
    const QList<RankCompareData::Option> options = this->options();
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

void RankingsSection::refreshLoader()
{
    MainStore *store = context().store;
    if (!store || m_apps.isEmpty())
        return;
    const bool several = m_apps.size() >= 2;
    const bool filterNamesApp = std::any_of(m_apps.cbegin(), m_apps.cend(), [&](const TrackedApp &a) { return a.id == m_appFilter; });
    LoaderKind kind;
    QStringList ids;
    QString view;
    ViewQuery query;
    if (mode() == RankingsMode::chart) {
        kind = several ? LoaderKind::allCompare : LoaderKind::oneCompare;
        ids = several ? appIdsOf(m_apps) : QStringList { m_apps.first().id };
        view = QStringLiteral("compare");
        query = currentCompareQuery();
    } else if (!several) {
        kind = LoaderKind::oneRankings;
        ids = { m_apps.first().id };
        view = QStringLiteral("rankings");
        query = currentRankingsQuery(m_compareId);
    } else if (filterNamesApp && m_compareId) {
        kind = LoaderKind::filteredRankings;
        ids = { *m_appFilter };
        view = QStringLiteral("rankings");
        query = currentRankingsQuery(m_compareId);
    } else {
        kind = LoaderKind::allRankings;
        ids = appIdsOf(m_apps);
        view = QStringLiteral("rankings");
        query = currentRankingsQuery(std::nullopt);
    }
    if (m_loader && kind == m_loaderKind) {
        if (m_loader->appIds() != ids || m_loader->currentKey() != combinedViewKey(ids, view, query))
            m_loader->setRequest(ids, view, query);
        else if (kind == LoaderKind::allRankings && m_allRankings)
            showAllRankings(*m_allRankings);
        else if (kind == LoaderKind::allCompare && m_allCompare)
            showAllCompare(*m_allCompare);
        else
            rebuildContent();
        return;
    }
    if (m_loader)
        m_loader->deleteLater();
    m_content = nullptr;
    m_shownData.reset();
    m_shownCompare.reset();
    m_allRankings.reset();
    m_allCompare.reset();
    m_contentHost = new QWidget;
    m_contentColumn = bareColumn(m_contentHost, 0);
    m_loaderKind = kind;
    switch (kind) {
    case LoaderKind::oneRankings:
    case LoaderKind::filteredRankings:
        m_loader = new RemoteView<RankingsData>(*store, ids.first(), view, query, m_contentHost,
                                                [this](const RankingsData &data) { showRankings(data, m_loaderKind == LoaderKind::filteredRankings); },
                                                m_card);
        break;
    case LoaderKind::allRankings:
        m_loader = new MultiRemoteView<RankingsData>(*store, ids, view, query, m_contentHost,
                                                     [this](const QHash<QString, RankingsData> &models) { showAllRankings(models); }, m_card);
        break;
    case LoaderKind::oneCompare:
        m_loader = new RemoteView<RankCompareData>(*store, ids.first(), view, query, m_contentHost,
                                                   [this](const RankCompareData &data) { showCompare(data, true); }, m_card);
        break;
    case LoaderKind::allCompare:
        m_loader = new MultiRemoteView<RankCompareData>(*store, ids, view, query, m_contentHost,
                                                        [this](const QHash<QString, RankCompareData> &models) { showAllCompare(models); },
                                                        m_card);
        break;
    case LoaderKind::none:
        return;
    }
    m_loader->setObjectName(QStringLiteral("rankingsLoader"));
    m_cardColumn->addWidget(m_loader);
}

void RankingsSection::showRankings(const RankingsData &data, bool filtered)
{
    RankingsData shown = filtered && m_appFilter ? data.withAppId(*m_appFilter) : data;
    shown = trendRows(shown);
    m_shownCompare.reset();
    m_shownData = shown;
    const RankingsMeta meta = rankings::tableMeta(shown, group());
    if (filtered)
        setTableMeta(meta);
    else
        setMeta(meta);
    rebuildContent();
    pendingSearchChanged();
}

void RankingsSection::showAllRankings(const QHash<QString, RankingsData> &models)
{
    m_allRankings = models;
    QList<AppRankings> pairs;
    for (const TrackedApp &app : m_apps) {
        if (models.contains(app.id))
            pairs.append({ app.id, models.value(app.id) });
    }
    const std::optional<RankingsData> merged = mergeRankingsData(pairs);
    m_shownCompare.reset();
    if (!merged) {
        m_shownData.reset();
        setContent(nullptr);
        return;
    }
    RankingsData shown = *merged;
    if (m_appFilter && models.contains(*m_appFilter))
        shown = models.value(*m_appFilter).withAppId(*m_appFilter);
    m_shownData = trendRows(shown);
    if (m_appFilter)
        setTableMeta(rankings::tableMeta(*m_shownData, group()));
    setMeta(allAppsRankingsMeta(pairs, *merged, group()));
    rebuildContent();
    pendingSearchChanged();
}

void RankingsSection::showCompare(const RankCompareData &data, bool writeMeta)
{
    m_shownData.reset();
    m_shownCompare = data;
    if (writeMeta)
        setCompareMeta(makeCompareMeta(data));
    rebuildContent();
}

void RankingsSection::showAllCompare(const QHash<QString, RankCompareData> &models)
{
    m_allCompare = models;
    QList<AppCompare> pairs;
    for (const TrackedApp &app : m_apps) {
        if (models.contains(app.id))
            pairs.append({ app.id, models.value(app.id) });
    }
    const std::optional<RankCompareData> merged = mergeRankCompareData(pairs);
    m_shownData.reset();
    if (!merged) {
        m_shownCompare.reset();
        setContent(nullptr);
        return;
    }
    m_shownCompare = *merged;
    if (m_appFilter && models.contains(*m_appFilter))
        m_shownCompare = mergeRankCompareData({ { *m_appFilter, models.value(*m_appFilter) } });
    setCompareMeta(allAppsCompareMeta(pairs, *merged));
    rebuildContent();
}

void RankingsSection::setContent(QWidget *content)
{
    if (m_content)
        m_content->deleteLater();
    m_content = content;
    if (content && m_contentColumn)
        m_contentColumn->addWidget(content);
}

void RankingsSection::rebuildContent()
{
    if (!m_contentHost)
        return;
    if (m_shownData) {
        RankingsContent::Input input;
        input.data = *m_shownData;
        input.app = shownApp();
        input.isCompetitor = m_apps.size() == 1 && m_apps.first().isCompetitor;
        input.group = group();
        input.compareId = m_compareId;
        input.sort = m_sort;
        input.showUnranked = m_showUnranked;
        if (m_apps.size() >= 2)
            input.icons = appIcons();
        input.editError = m_rowError;
        input.now = now();
        input.zone = QTimeZone::systemTimeZone();
        RankingsContent::Hooks hooks;
        const auto later = [this](std::function<void()> fn) { QMetaObject::invokeMethod(this, std::move(fn), Qt::QueuedConnection); };
        hooks.sort = [this, later](SortKey key) { later([this, key] { setSort(key); }); };
        hooks.toggleUnranked = [this, later] { later([this] { setShowUnranked(!m_showUnranked); }); };
        hooks.dropRival = [this, later] { later([this] { setCompareId(std::nullopt); }); };
        hooks.actions.open = [this](const RankingsData::Row &row) { openRow(row); };
        hooks.actions.star = [this](const RankingsData::Row &row) { toggleStar(row); };
        hooks.actions.remove = [this](const RankingsData::Row &row) { askRemove(row); };
        setContent(new RankingsContent(std::move(input), std::move(hooks)));
        return;
    }
    if (m_shownCompare) {
        const RankCompareData data = *m_shownCompare;
        if (data.moves.allClimbing.isEmpty() && data.moves.allSlipping.isEmpty()) {
            QString text;
            if (!data.latest)
                text = QStringLiteral("No ranks yet. The first daily check runs within 24 hours.");
            else if (data.moves.compared == 0)
                text = QStringLiteral("No searches were checked in both spans of days yet.");
            else if (data.against && data.against->kind == QLatin1String("best"))
                text = QStringLiteral("Every search is within 2 places of its best rank.");
            else
                text = QStringLiteral("No search moved by 3 or more places.");
            auto *label = new TextLabel(text, uiFont(13), RDColor::secondary);
            label->setObjectName(QStringLiteral("compareEmpty"));
            label->setContentsMargins(0, 24, 0, 24);
            setContent(label);
            return;
        }
        allapps::rankmoves::MoveLists lists;
        lists.climbing = data.moves.allClimbing;
        lists.slipping = data.moves.allSlipping;
        lists.climbed = data.moves.climbed;
        lists.slipped = data.moves.slipped;
        const QList<TrackedApp> apps = m_apps;
        const auto ownerOf = [data, apps](const RankCompareData::Move &move) {
            if (data.appIdByKeyword && !data.appIdByKeyword->isEmpty() && data.appIdByKeyword->contains(move.keywordId))
                return data.appIdByKeyword->value(move.keywordId);
            return apps.first().id;
        };
        allapps::RankMovesChart::Icon icon;
        if (apps.size() >= 2) {
            icon = [ownerOf, apps](const RankCompareData::Move &move) -> std::optional<QString> {
                const QString owner = ownerOf(move);
                for (const TrackedApp &app : apps) {
                    if (app.id == owner)
                        return app.iconUrl;
                }
                return std::nullopt;
            };
        }
        auto open = [this, ownerOf](const RankCompareData::Move &move) {
            if (context().openKeyword)
                context().openKeyword(ownerOf(move), move.keywordId, move.term);
        };
        auto *chart = new allapps::RankMovesChart(lists, open, icon);
        chart->setContentsMargins(6, 0, 6, 0);
        setContent(chart);
        return;
    }
    setContent(nullptr);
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
        rebuildContent();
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
        rebuildContent();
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
