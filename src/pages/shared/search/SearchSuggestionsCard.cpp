#include "pages/shared/search/SearchSuggestionsCard.h"

#include "design/AdaptiveGridLayout.h"
#include "design/AppViews.h"
#include "design/BareBoxes.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/PlainText.h"
#include "design/ProgressSpinner.h"
#include "design/Symbols.h"
#include "design/TextLabel.h"
#include "design/WidgetColours.h"
#include "pages/shared/ListingParts.h"
#include "store/ActionRunner.h"
#include "store/FutureHelpers.h"
#include "store/MainStore.h"
#include "store/StoreError.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>

namespace velmora::listing {

namespace {

const QString suggestionsView = QStringLiteral("suggestions");

std::optional<SuggestionsPayload> decodedSuggestions(const QByteArray &bytes, std::optional<JsonError> *error = nullptr)
{
    auto payload = decodeJson<SuggestionsPayload>(bytes);
    if (!payload) {
        if (error)
            *error = payload.error();
        return std::nullopt;
    }
    return std::move(*payload);
}

// A report's panel: tinted when it changed, a hairline inside its edge.
class ReportPanel final : public QWidget
{
public:
    ReportPanel(bool changed, QWidget *parent) : QWidget(parent), m_changed(changed) { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath panel;
        panel.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        painter.fillPath(panel, (m_changed ? RDColor::accentSoft : RDColor::card).color());
        painter.setPen(QPen(RDColor::border.color(), 1));
        painter.drawPath(panel);
    }

private:
    bool m_changed;
};

} // namespace

SearchSuggestionsCard::SearchSuggestionsCard(const TrackedApp &app, bool showApp, MainStore *store, QWidget *parent)
    : Card(16, 16, parent), m_app(app), m_showApp(showApp), m_store(store), m_actions(new ActionRunner(store, this))
{
    setObjectName(QStringLiteral("searchSuggestionsCard"));
    contentLayout()->setSpacing(10);
    if (store)
        connect(store, &MainStore::generationChanged, this, [this] { load(); });
    rebuild();
}

void SearchSuggestionsCard::setApp(const TrackedApp &app)
{
    if (app.id == m_app.id) {
        m_app = app;
        return;
    }
    m_app = app;
    load();
}

void SearchSuggestionsCard::setCountry(const QString &country)
{
    m_country = country;
}

void SearchSuggestionsCard::setPrefix(const QString &prefix)
{
    m_prefix = prefix;
    if (m_field && m_field->text() != prefix)
        m_field->setText(prefix);
    refreshWatchButton();
}

void SearchSuggestionsCard::showEvent(QShowEvent *event)
{
    Card::showEvent(event);
    if (!m_loadedOnce)
        load();
}

void SearchSuggestionsCard::present(const SuggestionsPayload &payload)
{
    m_data = payload;
    m_loadedFor = m_app.id;
    if (m_country.isEmpty())
        m_country = payload.home;
    rebuild();
}

void SearchSuggestionsCard::load()
{
    m_loadedOnce = true;
    const quint64 serial = ++m_loadSerial;
    m_error.reset();
    if (!m_store) {
        rebuild();
        return;
    }
    const QString appId = m_app.id;
    const QString key = viewKey(appId, suggestionsView);
    if (m_loadedFor != appId) {
        const std::optional<QByteArray> cached = m_store->cachedData(key);
        m_data = cached ? decodedSuggestions(*cached) : std::nullopt;
        m_loadedFor = m_data ? std::optional<QString>(appId) : std::nullopt;
        if (m_country.isEmpty() && m_data)
            m_country = m_data->home;
    }
    rebuild();
    if (m_loadedFor == appId && m_store->isFresh(key))
        return;
    const qint64 generation = m_store->generation();
    continueOn(m_store->loadView(appId, suggestionsView), this, [this, serial, appId, generation](const ViewAnswer &answer) {
        // A later load, another app or a new generation supersedes this answer.
        if (serial != m_loadSerial || appId != m_app.id || !m_store || generation != m_store->generation())
            return;
        std::optional<StoreError> failure = answer.error;
        if (!failure) {
            std::optional<JsonError> decodeError;
            if (auto payload = decodedSuggestions(answer.data, &decodeError)) {
                m_data = std::move(payload);
                m_loadedFor = appId;
                if (m_country.isEmpty())
                    m_country = m_data->home;
            } else {
                failure = StoreError::decoding(decodeError ? decodeError->text() : QString());
            }
        }
        if (failure && !failure->isCancelled() && m_loadedFor != appId)
            m_error = userMessage(*failure);
        rebuild();
    });
}

bool SearchSuggestionsCard::watchDisabled() const
{
    return !m_data || suggestions::atLimit(*m_data) || m_pending > 0 || suggestions::trimmedPrefix(m_prefix).isEmpty();
}

void SearchSuggestionsCard::refreshWatchButton()
{
    if (m_watch)
        m_watch->setEnabled(!watchDisabled());
}

void SearchSuggestionsCard::watch()
{
    // Return in the field is refused where the button is disabled: at the limit and while an action runs.
    if (!m_data || watchDisabled())
        return;
    const auto args = suggestions::watchArguments(m_prefix, m_country, m_data->home);
    if (args)
        runAction(QStringLiteral("watchPrefix"), *args, true);
}

void SearchSuggestionsCard::unwatch(const SuggestionsPayload::Report &report)
{
    JSONValue::Object args;
    args.insert(QStringLiteral("id"), JSONValue(report.id));
    runAction(QStringLiteral("unwatchPrefix"), args, false);
}

void SearchSuggestionsCard::runAction(const QString &action, const JSONValue::Object &args, bool clearsPrefix)
{
    ActionRequest request;
    request.action = action;
    request.appId = m_app.id;
    request.args = args;
    request.after = AfterAction::markStale({{m_app.id, suggestionsView}});
    ++m_pending;
    rebuild();
    const QString appId = m_app.id;
    const bool started = m_actions->run(request, [this, appId, clearsPrefix](const ActionAnswer &answer) {
        m_pending = std::max(0, m_pending - 1);
        // The answer belongs to the app it was for; on another app's card the store's stale mark is enough.
        if (appId == m_app.id) {
            if (answer.error) {
                m_error = actionErrorMessage(*answer.error);
            } else {
                std::optional<JsonError> decodeError;
                if (auto payload = decodedSuggestions(answer.data, &decodeError)) {
                    m_data = std::move(payload);
                    m_error.reset();
                    if (clearsPrefix)
                        m_prefix.clear();
                } else {
                    m_error = userMessage(StoreError::decoding(decodeError ? decodeError->text() : QString()));
                }
            }
        }
        rebuild();
    });
    if (!started) {
        m_pending = std::max(0, m_pending - 1);
        rebuild();
    }
}

void SearchSuggestionsCard::rebuild()
{
    while (QLayoutItem *item = contentLayout()->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    m_field = nullptr;
    m_watch = nullptr;

    QWidget *trailing = m_showApp ? new AppNameTag(appIdentity(m_app), 18) : nullptr;
    auto *header = new RDCardHeader(std::nullopt, QStringLiteral("Search suggestions"),
                                    m_data ? suggestions::subtitle(*m_data) : std::nullopt, trailing, this);
    header->setObjectName(QStringLiteral("suggestionsHeader"));
    header->setToolTip(QStringLiteral("What Apple's App Store autocomplete suggests for the prefixes you watch, compared "
                                      "with the check before. Your own searches are in bold."));
    contentLayout()->addWidget(header);
    if (m_error) {
        auto *line = listingText(*m_error, 12.5, QFont::Normal, RDColor::bad, this, true);
        line->setObjectName(QStringLiteral("suggestionsError"));
        contentLayout()->addWidget(line);
    }
    if (!m_data) {
        if (!m_error) {
            auto *spinner = new ProgressSpinner(this);
            spinner->setMinimumHeight(80);
            contentLayout()->addWidget(spinner);
        }
        return;
    }
    if (m_data->reports.isEmpty()) {
        contentLayout()->addWidget(listingText(QStringLiteral("No prefixes watched yet"), 13, QFont::Normal, RDColor::muted, this));
    } else {
        auto *grid = new QWidget(this);
        grid->setObjectName(QStringLiteral("suggestionsGrid"));
        auto *gridLayout = new AdaptiveGridLayout(230, 10, 10, grid);
        for (const SuggestionsPayload::Report &report : suggestions::sortedReports(*m_data))
            gridLayout->addWidget(makeReportCell(report, grid));
        contentLayout()->addWidget(grid);
    }
    contentLayout()->addWidget(makeInputRow(this));
}

QWidget *SearchSuggestionsCard::makeReportCell(const SuggestionsPayload::Report &report, QWidget *parent)
{
    auto *cell = new ReportPanel(report.changed, parent);
    cell->setObjectName(QStringLiteral("reportCell"));
    auto *column = bareColumn(cell, 6);
    column->setContentsMargins(10, 10, 10, 10);

    auto *top = new QWidget(cell);
    auto *topRow = bareRow(top, 6);
    topRow->addWidget(listingText(report.prefix, 13, QFont::DemiBold, RDColor::ink, top));
    if (report.country != m_data->home) {
        auto *tag = new CapsuleLabel(report.country.toUpper(), {uiFont(10, QFont::DemiBold), RDColor::secondary, RDColor::track, 1.0, 5, 1, false}, top);
        tag->setObjectName(QStringLiteral("countryTag"));
        topRow->addWidget(tag);
    }
    topRow->addStretch(1);
    auto *stop = new QToolButton(top);
    stop->setObjectName(QStringLiteral("stopWatching"));
    stop->setAutoRaise(true);
    setSymbolIcon(stop, QStringLiteral("xmark"), 12, RDColor::muted);
    stop->setToolTip(plainToolTip(QStringLiteral("Stop watching ") + report.prefix));
    stop->setEnabled(m_pending == 0);
    connect(stop, &QToolButton::clicked, this, [this, report] { unwatch(report); });
    topRow->addWidget(stop);
    column->addWidget(top);

    if (!report.checkedAt) {
        column->addWidget(listingText(QStringLiteral("Checked after the next daily run."), 12, QFont::Normal, RDColor::muted, cell));
    } else if (report.lines.isEmpty()) {
        column->addWidget(listingText(QStringLiteral("Apple suggests nothing for this yet."), 12, QFont::Normal, RDColor::muted, cell));
    } else {
        auto *lines = new QWidget(cell);
        auto *linesColumn = bareColumn(lines, 2);
        for (const SuggestionsPayload::Line &line : report.lines) {
            auto *rowWidget = new QWidget(lines);
            rowWidget->setObjectName(QStringLiteral("suggestionLine"));
            auto *row = bareRow(rowWidget, 6);
            TextLabel *position = listingText(QString::number(line.position), 10, QFont::Normal, RDColor::muted, rowWidget);
            position->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            position->setFixedWidth(14);
            row->addWidget(position);
            TextLabel *term = listingText(line.term, 12, line.tracked ? QFont::DemiBold : QFont::Normal, RDColor::ink, rowWidget);
            term->setToolTip(plainToolTip(line.tracked ? line.term + QStringLiteral(" (one of your searches)") : line.term));
            row->addWidget(term, 1);
            if (const auto badge = suggestions::changeBadge(line))
                row->addWidget(new CapsuleLabel(badge->text, {uiFont(9, QFont::DemiBold), badge->colour, badge->colour, 0.15, 4, 0, false}, rowWidget));
            linesColumn->addWidget(rowWidget);
        }
        column->addWidget(lines);
    }
    if (!report.dropped.isEmpty())
        column->addWidget(listingText(QStringLiteral("Gone: ") + report.dropped.join(QStringLiteral(", ")), 10, QFont::Normal,
                                      RDColor::bad, cell, true));
    return cell;
}

QWidget *SearchSuggestionsCard::makeInputRow(QWidget *parent)
{
    auto *input = new QWidget(parent);
    input->setObjectName(QStringLiteral("suggestionsInput"));
    auto *row = bareRow(input, 8);
    m_field = new QLineEdit(input);
    m_field->setObjectName(QStringLiteral("prefixField"));
    m_field->setPlaceholderText(QStringLiteral("Watch a prefix, like \u201Chabit\u201D"));
    m_field->setMaximumWidth(260);
    m_field->setText(m_prefix);
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_prefix = text;
        refreshWatchButton();
    });
    connect(m_field, &QLineEdit::returnPressed, this, &SearchSuggestionsCard::watch);
    row->addWidget(m_field, 1);
    if (m_data->countries.size() >= 2) {
        auto *picker = new QComboBox(input);
        picker->setObjectName(QStringLiteral("countryPicker"));
        picker->setAccessibleName(QStringLiteral("Country"));
        picker->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        for (const QString &code : m_data->countries)
            picker->addItem(suggestions::countryLabel(code), code);
        picker->setCurrentIndex(int(m_data->countries.indexOf(m_country)));
        connect(picker, &QComboBox::activated, this, [this, picker](int index) { m_country = picker->itemData(index).toString(); });
        row->addWidget(picker);
    }
    m_watch = new QPushButton(QStringLiteral("Watch"), input);
    m_watch->setObjectName(QStringLiteral("watchPrefix"));
    connect(m_watch, &QPushButton::clicked, this, &SearchSuggestionsCard::watch);
    row->addWidget(m_watch);
    auto *count = listingText(suggestions::countText(*m_data), 12, QFont::Normal, RDColor::muted, input);
    count->setObjectName(QStringLiteral("prefixCount"));
    row->addWidget(count);
    row->addStretch(1);
    refreshWatchButton();
    return input;
}

} // namespace velmora::listing
