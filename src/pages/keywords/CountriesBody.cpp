#include "pages/keywords/CountriesBody.h"

#include "design/AppIdentity.h"
#include "design/AppViews.h"
#include "design/Card.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/InsightCard.h"
#include "design/KeyedColumn.h"
#include "design/Palette.h"
#include "design/PlainText.h"
#include "design/ProgressSpinner.h"
#include "design/Symbols.h"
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
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora::keywords {

namespace {

bool askStopTracking(QWidget *parent, const QString &title)
{
    QMessageBox box(parent);
    box.setIcon(QMessageBox::Warning);
    box.setTextFormat(Qt::PlainText);
    box.setText(title);
    box.setInformativeText(QStringLiteral("Its daily ranks stop. Ranks already saved stay."));
    QPushButton *remove = box.addButton(QStringLiteral("Remove"), QMessageBox::DestructiveRole);
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Cancel);
    box.exec();
    return box.clickedButton() == remove;
}

} // namespace

CountriesBody::CountriesBody(MainStore *store, QWidget *parent)
    : QWidget(parent)
    , confirm(askStopTracking)
    , m_actions(new ActionRunner(store, this))
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(16);
    m_layout->addStretch(1);
    connect(m_actions, &ActionRunner::busyChanged, this, &CountriesBody::scheduleRebuild);
}

bool CountriesBody::busy() const
{
    return m_actions->busy() > 0;
}

void CountriesBody::setApps(const QList<TrackedApp> &apps)
{
    if (appIdsOf(apps) != appIdsOf(m_apps))
        m_filter.reset();
    m_apps = apps;
    scheduleRebuild();
}

void CountriesBody::setPayloads(const CountriesByApp &all)
{
    m_all = all;
    m_loaded = true;
    scheduleRebuild();
}

void CountriesBody::setFilter(const std::optional<QString> &filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    scheduleRebuild();
}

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
        scheduleRebuild();
    });
    if (!started)
        m_error = QStringLiteral("Couldn't reach Velmora. Check your connection and try again.");
    scheduleRebuild();
}

void CountriesBody::askRemove(const StatRow &row)
{
    if (!confirm || !confirm(this, QStringLiteral("Stop tracking ") + row.stat.name + QLatin1Char('?')))
        return;
    runCountryAction(QStringLiteral("removeCountry"), row.app, QJsonObject { { QStringLiteral("country"), row.stat.country } });
}

void CountriesBody::scheduleRebuild()
{
    // Drawing may retire the button whose signal led here, and a burst of changes draws once.
    m_rebuild.request();
}

QWidget *CountriesBody::addMenu(const TrackedApp &app)
{
    auto *button = new QPushButton(QStringLiteral("Add a country"));
    button->setObjectName(QStringLiteral("addCountry"));
    setSymbolIcon(button, QStringLiteral("plus"), 12, RDColor::ink);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setEnabled(!busy() && !app.isCompetitor);
    auto *menu = new QMenu(button);
    const auto found = m_all.constFind(app.id);
    const QStringList codes = found == m_all.constEnd() ? addableCountryCodes() : addMenuCodes(*found);
    for (const QString &code : codes) {
        QAction *item = menu->addAction(plainButtonText(countryFlag(code) + QLatin1Char(' ') + regionName(code.toUpper())));
        item->setData(code);
        connect(item, &QAction::triggered, this, [this, app, code] {
            runCountryAction(QStringLiteral("addCountry"), app, QJsonObject { { QStringLiteral("country"), code } });
        });
    }
    button->setMenu(menu);
    return button;
}

QWidget *CountriesBody::trackedCard(const QList<TrackedApp> &shown, const QList<StatRow> &rows)
{
    const bool severalApps = m_apps.size() >= 2;
    auto *card = new Card(16, 16);
    card->setObjectName(QStringLiteral("trackedCountries"));
    card->setToolTip(QStringLiteral("Medians of the last 7 days of daily ranks in each country."));
    QVBoxLayout *column = card->contentLayout();
    column->setSpacing(10);

    auto *header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(new TextLabel(QStringLiteral("Countries"), uiFont(14, QFont::DemiBold), RDColor::ink, card));
    if (severalApps) {
        std::vector<AppIdentity> identities;
        for (const TrackedApp &app : m_apps)
            identities.push_back(appIdentity(app));
        auto *chips = new AppFilterChips(identities, m_filter, card);
        connect(chips, &AppFilterChips::pickedChanged, this, [this](const std::optional<QString> &picked) { setFilter(picked); });
        header->addWidget(chips);
    }
    header->addStretch(1);
    if (busy())
        header->addWidget(new ProgressSpinner(card));
    if (const std::int64_t pending = pendingChecksSum(shown, m_all); pending >= 1) {
        auto *running = new TextLabel(plainIntegerText(pending) + QStringLiteral(" checks running"), uiFont(11.5), RDColor::muted, card);
        running->setObjectName(QStringLiteral("checksRunning"));
        running->setKeepsIdealWidth(true);
        header->addWidget(running);
    }
    if (shown.size() == 1)
        header->addWidget(addMenu(shown.first()));
    column->addLayout(header);

    if (m_error) {
        auto *error = new TextLabel(*m_error, uiFont(12), RDColor::bad, card);
        error->setObjectName(QStringLiteral("actionError"));
        error->setLines(TextLabel::Lines::wrap);
        column->addWidget(error);
    }
    if (shown.size() == 1) {
        const auto found = m_all.constFind(shown.first().id);
        if (found != m_all.constEnd() && found->headline) {
            auto *headline = new TextLabel(*found->headline, uiFont(13), RDColor::secondary, card);
            headline->setLines(TextLabel::Lines::wrap);
            column->addWidget(headline);
        }
    }
    column->addWidget(new StatTable(QStringLiteral("Country"), rows, severalApps, [this](const StatRow &row) -> QWidget * {
        if (row.stat.isHome())
            return makeCountryTag(QStringLiteral("Home"));
        auto *remove = new QToolButton;
        remove->setObjectName(QStringLiteral("remove:") + row.id());
        remove->setAutoRaise(true);
        setSymbolIcon(remove, QStringLiteral("minus.circle"), 14, RDColor::muted);
        remove->setToolTip(plainToolTip(QStringLiteral("Stop tracking ") + row.stat.name));
        connect(remove, &QToolButton::clicked, this, [this, row] {
            // The dialog runs its own loop; ask once the click has been handled.
            QMetaObject::invokeMethod(this, [this, row] { askRemove(row); }, Qt::QueuedConnection);
        });
        return remove;
    }, card));
    return card;
}

void CountriesBody::rebuild()
{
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
        m_layout->insertWidget(0, m_content);
        m_content->show();
    }
    feedSummary(rows);

    const SummaryInput input { m_apps, m_all, m_filter, m_error, busy() };
    if (input != m_drawn) {
        m_drawn = input;
        QWidget *details = makeDetails(shown, rows);
        if (m_details)
            retireWidget(m_details);
        m_details = details;
        static_cast<QVBoxLayout *>(m_content->layout())->addWidget(details);
        details->show();
    }

    const bool anyMore = std::any_of(shown.cbegin(), shown.cend(), [&](const TrackedApp &app) {
        const auto found = m_all.constFind(app.id);
        return found != m_all.constEnd() && found->tracked.size() > 1;
    });
    if (anyMore && !m_grid) {
        m_grid = new CountryGridCard(shown, m_all, severalApps, this);
        m_grid->setObjectName(QStringLiteral("countryGridCard"));
        m_layout->insertWidget(1, m_grid);
    } else if (m_grid) {
        m_grid->setInput(shown, m_all, severalApps);
    }
    if (m_grid)
        m_grid->setVisible(anyMore);
}

void CountriesBody::feedSummary(const QList<StatRow> &rows)
{
    const CountriesHeadlineTexts headline = countriesHeadline(m_apps, m_all);
    m_headline->setInput({ QStringLiteral("Countries"), headline.caption, headline.metric, headline.sentence, std::nullopt });

    TileRow::Input tiles;
    for (const CountryTileSpec &spec : countryTiles(m_apps, m_all, rows))
        tiles.tiles.push_back({ spec.label, { spec.symbol, spec.label, spec.value, spec.note, RDColor::accent, RDColor::accentSoft } });
    m_tiles->setInput(tiles);
}

QWidget *CountriesBody::makeDetails(const QList<TrackedApp> &shown, const QList<StatRow> &rows)
{
    auto *content = new QWidget(m_content);
    content->setObjectName(QStringLiteral("countriesDetails"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    const bool severalApps = m_apps.size() >= 2;
    column->addWidget(trackedCard(shown, rows));
    const std::vector<CountryInsight> insights = countryInsights(shown, m_all, rows);
    if (!insights.empty()) {
        auto *row = new QWidget(content);
        QHBoxLayout *insightRow = makeInsightRow();
        row->setLayout(insightRow);
        for (const CountryInsight &insight : insights) {
            auto *card = new InsightCard(insight.kind, insight.label, insight.headline, insight.detail, row);
            if (severalApps && insight.app)
                card->contentLayout()->addWidget(new AppNameTag(appIdentity(*insight.app), 16, card), 0, Qt::AlignLeft);
            insightRow->addWidget(card, 1);
        }
        column->addWidget(row);
    }

    column->addWidget(new ScanPanel(shown, severalApps, m_all, busy(), [this](const TrackedApp &app) {
        runCountryAction(QStringLiteral("scanCountries"), app, QJsonObject {});
    }, content));
    return content;
}

} // namespace velmora::keywords
