/*
 * Builds the widgets of the countries page and feeds them from the page's apps, their payloads and
 * the picked filter. Setters and action answers store their state and request a render; render
 * draws nothing before the first payloads, makes the widgets on its first pass and hands them
 * fresh inputs after that. Adding, removing and scanning a country all go through
 * runCountryAction, whose error and busy state reach the screen by the same render. Rows, texts
 * and counts come from the model's functions, so the work here is mostly widget lifetime and the
 * order of feeding.
 */
#include "pages/keywords/CountriesBody.h"

#include "design/AdaptiveGridLayout.h"
#include "design/AppChipsSlot.h"
#include "design/AppIdentity.h"
#include "design/AppViews.h"
#include "design/Card.h"
#include "design/DistinctKey.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/InsightCard.h"
#include "design/KeyedColumn.h"
#include "design/Palette.h"
#include "design/PlainText.h"
#include "design/Popups.h"
#include "design/ProgressSpinner.h"
#include "design/Symbols.h"
#include "design/TabOrder.h"
#include "design/TextLabel.h"
#include "design/Tiles.h"
#include "design/WidgetColours.h"
#include "pages/keywords/CountryGridCard.h"
#include "pages/keywords/ScanPanel.h"
#include "pages/keywords/StatTable.h"
#include "service/CountryFlag.h"
#include "store/ActionRunner.h"
#include "store/MainStore.h"
#include "store/StoreError.h"

#include <QHBoxLayout>
#include <QJsonObject>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora::keywords {

namespace {

} // namespace

CountriesBody::CountriesBody(MainStore *store, QWidget *parent)
    : QWidget(parent)
    , confirm(askToConfirm)
    , m_actions(new ActionRunner(store, this))
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(16);
    // The stretch stays last and takes the spare height, so the blocks keep to the top. Render
    // relies on this order: it inserts the content at index 0 and the grid at index 1, both ahead
    // of the stretch.
    m_layout->addStretch(1);
    // Running actions are part of what is drawn (spinner, add button, scan panel), so a busy
    // change has to lead to a render even when no data changed.
    connect(m_actions, &ActionRunner::busyChanged, this, &CountriesBody::requestRender);
}

// Defined here rather than in the header because m_chips is a unique_ptr to a type the header only
// declares; deleting it needs the full type from AppChipsSlot.h.
CountriesBody::~CountriesBody() = default;

bool CountriesBody::busy() const
{
    return m_actions->busy() > 0;
}

// A refresh that brings the same app ids keeps the picked filter, even if other fields of the apps
// changed. Once the ids differ the filter may name an app that has left the page, so it goes back
// to showing all.
void CountriesBody::setApps(const QList<TrackedApp> &apps)
{
    if (appIdsOf(apps) != appIdsOf(m_apps))
        m_filter.reset();
    m_apps = apps;
    requestRender();
}

// An empty set of payloads also counts as loaded: from here on render builds the page, with
// missing apps simply adding no rows.
void CountriesBody::setPayloads(const CountriesByApp &all)
{
    m_all = all;
    m_loaded = true;
    requestRender();
}

void CountriesBody::setFilter(const std::optional<QString> &filter)
{
    // The chips report picks through this method, so the early return keeps an unchanged pick from
    // asking for another render.
    if (filter == m_filter)
        return;
    m_filter = filter;
    requestRender();
}

// Clears the last error, copies the JSON arguments into the request and starts it. A failure can
// arrive in two ways: in the answer, later, or at once when the action does not start. Both end in
// m_error and a render, and the next action wipes the message again.
void CountriesBody::runCountryAction(const QString &action, const TrackedApp &app, const QJsonObject &args)
{
    m_error.reset();
    ActionRequest request;
    request.action = action;
    request.appId = app.id;
    for (auto it = args.constBegin(); it != args.constEnd(); ++it)
        request.args.insert(it.key(), JSONValue::fromQJsonValue(it.value()));
    const bool started = m_actions->run(request, [this](const ActionAnswer &answer) {
        if (answer.error)
            m_error = actionErrorMessage(*answer.error);
        requestRender();
    });
    // No start is reported here by the return value, so the sentence is set directly instead of in
    // the answer's callback.
    if (!started)
        m_error = QStringLiteral("Couldn't reach Velmora. Check your connection and try again.");
    requestRender();
}

// With no confirm function set, nothing is asked and nothing is removed. The app and the country
// code are captured by value, so the removal does not depend on the row still existing when the
// question is answered.
void CountriesBody::askRemove(const StatRow &row)
{
    if (!confirm)
        return;
    const Confirmation question { QStringLiteral("Stop tracking ") + row.stat.name + QLatin1Char('?'),
                                  QStringLiteral("Its daily ranks stop. Ranks already saved stay.") };
    confirm(*this, question, [this, app = row.app, country = row.stat.country] {
        runCountryAction(QStringLiteral("removeCountry"), app, QJsonObject { { QStringLiteral("country"), country } });
    });
}

void CountriesBody::requestRender()
{
    // A click may lead here from inside a row or button that the render retires, and a burst of
    // changes renders once.
    m_render.request();
}

// Runs once, from render, after m_content and its column exist. It makes the tracked countries
// card, the insight row and the scan panel without data; the feed methods fill them afterwards and
// count on every pointer set here.
void CountriesBody::makeDetails()
{
    m_details = new QWidget(m_content);
    m_details->setObjectName(QStringLiteral("countriesDetails"));
    auto *column = new QVBoxLayout(m_details);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto *card = new Card(16, 16, m_details);
    card->setObjectName(QStringLiteral("trackedCountries"));
    card->setToolTip(QStringLiteral("Medians of the last 7 days of daily ranks in each country."));
    QVBoxLayout *cardColumn = card->contentLayout();
    cardColumn->setSpacing(10);
    m_trackedHeader = new QHBoxLayout;
    m_trackedHeader->setSpacing(10);
    m_trackedHeader->addWidget(new TextLabel(QStringLiteral("Countries"), uiFont(14, QFont::DemiBold), RDColor::ink, card));
    // The spacer is kept in a member because feedTrackedCard changes its size policy later. The
    // layout owns it once it is added, so it must not be deleted by hand.
    m_trackedGap = new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum);
    m_trackedHeader->addItem(m_trackedGap);
    m_spinner = new ProgressSpinner(card);
    m_trackedHeader->addWidget(m_spinner);
    m_checksRunning = new TextLabel(QString(), uiFont(11.5), RDColor::muted, card);
    m_checksRunning->setObjectName(QStringLiteral("checksRunning"));
    m_checksRunning->setKeepsIdealWidth(true);
    m_trackedHeader->addWidget(m_checksRunning);
    cardColumn->addLayout(m_trackedHeader);
    // The chips take the room right of the title and wrap onto lines where a narrow card leaves too little.
    m_chips = std::make_unique<AppChipsSlot>(
        [this](AppFilterChips *chips) {
            chips->setWraps(true);
            m_trackedHeader->insertWidget(1, chips, 1);
        },
        [this](const std::optional<QString> &picked) { setFilter(picked); });

    m_errorLabel = new TextLabel(QString(), uiFont(12), RDColor::bad, card);
    m_errorLabel->setObjectName(QStringLiteral("actionError"));
    m_errorLabel->setLines(TextLabel::Lines::wrap);
    cardColumn->addWidget(m_errorLabel);
    m_trackedHeadline = new TextLabel(QString(), uiFont(13), RDColor::secondary, card);
    m_trackedHeadline->setLines(TextLabel::Lines::wrap);
    cardColumn->addWidget(m_trackedHeadline);
    m_table = new StatTable(QStringLiteral("Country"), card);
    connect(m_table, &StatTable::removeClicked, this, [this](const StatRow &row) {
        // The dialog runs its own loop; ask once the click has been handled.
        QMetaObject::invokeMethod(this, [this, row] { askRemove(row); }, Qt::QueuedConnection);
    });
    cardColumn->addWidget(m_table);
    column->addWidget(card);

    m_insightRow = new QWidget(m_details);
    AdaptiveGridLayout *insightRow = makeInsightRow();
    m_insightRow->setLayout(insightRow);
    m_insights.setPlacer(appendPlacer(insightRow));
    column->addWidget(m_insightRow);

    m_scan = new ScanPanel(m_details);
    connect(m_scan, &ScanPanel::scanClicked, this, [this](const TrackedApp &app) {
        runCountryAction(QStringLiteral("scanCountries"), app, QJsonObject {});
    });
    column->addWidget(m_scan);
    // The cast holds because render gives m_content a QVBoxLayout before it calls this method.
    static_cast<QVBoxLayout *>(m_content->layout())->addWidget(m_details);
    m_details->show();
}

// The add button exists only while exactly one app is shown, since a new country needs one app to
// belong to. With two apps and no filter there is no button; picking one app's chip brings it. The
// button is made again when that app changes, while its enabled state and the codes of the menu
// are refreshed on every feed.
void CountriesBody::feedAddMenu(const QList<TrackedApp> &shown)
{
    if (shown.size() != 1) {
        retireWidget(m_add);
        m_addFor.clear();
        return;
    }
    const TrackedApp &app = shown.first();
    if (m_add && m_addFor != app.id)
        retireWidget(m_add);
    if (!m_add) {
        m_add = new QPushButton(QStringLiteral("Add a country"), m_details);
        m_add->setObjectName(QStringLiteral("addCountry"));
        setSymbolIcon(m_add, QStringLiteral("plus"), 12, RDColor::ink);
        m_add->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // The menu is made on each click and lives on the window, so a render that retires the button
        // while it is open frees nothing the menu needs.
        connect(m_add, &QPushButton::clicked, this, &CountriesBody::openAddMenu);
        m_trackedHeader->addWidget(m_add);
        m_add->show();
        m_addFor = app.id;
    }
    // Disabled while an action runs, and for a competitor's app, to which no country can be added
    // from here.
    m_add->setEnabled(!busy() && !app.isCompetitor);
    const auto found = m_all.constFind(app.id);
    // Without a payload the tracked countries are unknown, so the whole list is offered; with one,
    // the countries already tracked are left out.
    m_addCodes = found == m_all.constEnd() ? addableCountryCodes() : addMenuCodes(*found);
}

void CountriesBody::openAddMenu()
{
    if (!m_add)
        return;
    PopupMenu menu(*this);
    // Copied before the menu opens, because a render can change m_addFor while it is open. The
    // picked item then looks the app up again in m_apps by this id, and posts nothing if the app
    // has gone.
    const QString appId = m_addFor;
    for (const QString &code : m_addCodes) {
        QAction *item = menu.addAction(plainButtonText(countryFlag(code) + QLatin1Char(' ') + regionName(code.toUpper())), [this, appId, code] {
            const auto app = std::find_if(m_apps.cbegin(), m_apps.cend(), [&](const TrackedApp &each) { return each.id == appId; });
            if (app != m_apps.cend())
                runCountryAction(QStringLiteral("addCountry"), *app, QJsonObject { { QStringLiteral("country"), code } });
        });
        item->setData(code);
    }
    // Opens the menu at the button's lower left corner: the point (0, height) in the button's own
    // coordinates, mapped to the screen.
    menu.popUp(m_add->mapToGlobal(QPoint(0, m_add->height())));
}

// Feeds the tracked countries card from the top down. The order matters in the header: the gap's
// policy depends on whether the chips exist after their input is set, and the tab order can be set
// only once the chips and the add button are in place.
void CountriesBody::feedTrackedCard(const QList<TrackedApp> &shown, const QList<StatRow> &rows)
{
    // Counted over all the page's apps, not the filtered ones. With one app picked out of two, the
    // chips stay, so the user can go back, and the table keeps its icons.
    const bool severalApps = m_apps.size() >= 2;
    std::vector<AppIdentity> identities;
    if (severalApps) {
        for (const TrackedApp &app : m_apps)
            identities.push_back(appIdentity(app));
    }
    m_chips->setInput(identities, m_filter, m_details);
    // The gap stretches only when no chips take the room; a spacer changed in place tells no layout.
    const QSizePolicy::Policy gap = m_chips->chips() ? QSizePolicy::Minimum : QSizePolicy::Expanding;
    if (m_trackedGap->sizePolicy().horizontalPolicy() != gap) {
        m_trackedGap->changeSize(0, 0, gap, QSizePolicy::Minimum);
        m_trackedHeader->invalidate();
    }
    m_spinner->setVisible(busy());
    const std::int64_t pending = pendingChecksSum(shown, m_all);
    m_checksRunning->setText(pending >= 1 ? plainIntegerText(pending) + QStringLiteral(" checks running") : QString());
    m_checksRunning->setVisible(pending >= 1);
    feedAddMenu(shown);
    // The chips and the add button come and go with the apps shown: Tab takes the header left to right,
    // before the table below it.
    orderTabStops(m_trackedHeader);

    m_errorLabel->setText(m_error.value_or(QString()));
    m_errorLabel->setVisible(m_error.has_value());
    // A payload's headline speaks for one app, so it shows only when a single app is shown and
    // that payload has one.
    std::optional<QString> headline;
    if (shown.size() == 1) {
        const auto found = m_all.constFind(shown.first().id);
        if (found != m_all.constEnd())
            headline = found->headline;
    }
    m_trackedHeadline->setText(headline.value_or(QString()));
    m_trackedHeadline->setVisible(headline.has_value());

    StatTable::Input table;
    table.showIcons = severalApps;
    // A home row is tagged "Home" and gets no remove button; other rows have no tag and can be
    // removed.
    for (const StatRow &row : rows)
        table.rows.append({ row, row.stat.isHome() ? QStringLiteral("Home") : QString(), !row.stat.isHome() });
    m_table->setInput(table);
}

void CountriesBody::feedInsights(const QList<TrackedApp> &shown, const QList<StatRow> &rows)
{
    const bool severalApps = m_apps.size() >= 2;
    DistinctKeys keys;
    for (const CountryInsight &insight : countryInsights(shown, m_all, rows)) {
        const bool tagged = severalApps && insight.app;
        // The app's id joins the key when the card carries an app tag. The tag is added only when
        // a card is made, and setInput does not touch it, so a card moving from one app to another
        // needs a new key to get the right tag.
        const QString key = keys.take(partsKey({ insight.label, tagged ? QStringView(insight.app->id) : QStringView() }));
        const InsightCard::Input input { insight.kind, insight.label, insight.headline, insight.detail };
        InsightCard *card = m_insights.ensure(key, [&] {
            auto *made = new InsightCard(input, m_insightRow);
            if (tagged)
                made->contentLayout()->addWidget(new AppNameTag(appIdentity(*insight.app), 16, made), 0, Qt::AlignLeft);
            return made;
        });
        card->setInput(input);
    }
    // Keys not taken in this pass are dropped here, which has to wait until the loop has named
    // every card still wanted.
    m_insights.reconcile(keys.list());
    for (InsightCard *card : m_insights.widgets())
        card->show();
    m_insightRow->setVisible(keys.size() > 0);
}

void CountriesBody::render()
{
    // Before the first payloads there is nothing to tell "no countries" from "not loaded", so no
    // widget is made at all.
    if (!m_loaded)
        return;
    const bool severalApps = m_apps.size() >= 2;
    const QList<TrackedApp> shown = filteredApps(m_apps, m_filter);
    const QList<StatRow> rows = trackedRows(shown, m_all);

    if (!m_content) {
        m_content = new QWidget(this);
        auto *column = new QVBoxLayout(m_content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(16);
        m_headline = new OverviewHeadline(OverviewHeadline::Input { QStringLiteral("Countries"), {}, {}, {}, {} }, nullptr, m_content);
        column->addWidget(m_headline);
        m_tiles = new TileRow(m_content);
        column->addWidget(m_tiles);
        makeDetails();
        m_layout->insertWidget(0, m_content);
    }
    feedSummary(rows);

    const SummaryInput input { m_apps, m_all, m_filter, m_error, busy() };
    // The details are fed again only if something they show has changed. The error and the busy
    // state belong to this comparison: left out, a failed action or a finished one would leave the
    // card as it was.
    if (input != m_drawn) {
        m_drawn = input;
        feedTrackedCard(shown, rows);
        feedInsights(shown, rows);
        m_scan->setInput(ScanPanel::inputOf(shown, severalApps, m_all, busy()));
    }
    // Shown once first filled, so that its rows show all at once rather than one by one.
    if (m_content->isHidden())
        m_content->show();

    // The grid compares countries, so it needs an app shown with at least two tracked; apps are
    // tested one by one, and two apps with one country each do not bring it up.
    const bool anyMore = std::any_of(shown.cbegin(), shown.cend(), [&](const TrackedApp &app) {
        const auto found = m_all.constFind(app.id);
        return found != m_all.constEnd() && found->tracked.size() > 1;
    });
    // A new grid gets its input through the constructor, an existing one through setInput, also
    // while it is hidden. Losing its second country therefore hides the grid but does not destroy
    // it.
    if (anyMore && !m_grid) {
        m_grid = new CountryGridCard({ shown, m_all, severalApps }, this);
        m_grid->setObjectName(QStringLiteral("countryGridCard"));
        m_layout->insertWidget(1, m_grid);
    } else if (m_grid) {
        m_grid->setInput({ shown, m_all, severalApps });
    }
    if (m_grid)
        m_grid->setVisible(anyMore);
}

// The headline and the tile totals cover all the page's apps whatever the filter; the filter
// reaches the tiles only through the rows.
void CountriesBody::feedSummary(const QList<StatRow> &rows)
{
    const CountriesHeadlineTexts headline = countriesHeadline(m_apps, m_all);
    m_headline->setInput({ QStringLiteral("Countries"), headline.caption, headline.metric, headline.sentence, std::nullopt });

    TileRow::Input tiles;
    for (const CountryTileSpec &spec : countryTiles(m_apps, m_all, rows))
        tiles.tiles.push_back({ spec.label, { spec.symbol, spec.label, spec.value, spec.note, RDColor::accent, RDColor::accentSoft } });
    m_tiles->setInput(tiles);
}

} // namespace velmora::keywords
