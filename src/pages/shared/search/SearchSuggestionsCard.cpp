/*
 * Shows an app's watched search prefixes with the suggestions reported for each, and lets the user
 * start or stop watching one. Setters, store answers and user input change members such as m_data,
 * m_prefix, m_country and m_error, and render() brings the widgets in line with them. load() shows
 * cached data first and then asks the store, while runAction() sends a change and takes the new
 * payload from its answer. makeBlocks() must run before the first render(), which uses the widgets
 * it makes. Late answers are checked against the current app before they touch the data.
 */
#include "pages/shared/search/SearchSuggestionsCard.h"

#include "design/AdaptiveGridLayout.h"
#include "design/AppViews.h"
#include "design/BareBoxes.h"
#include "design/DistinctKey.h"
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
#include <QVBoxLayout>

#include <functional>

namespace velmora::search {

namespace {

// The cache key, the load request and the stale mark all use this name, so they must keep sharing
// it.
const QString suggestionsView = QStringLiteral("suggestions");
// The longest storefront name in the picker, in pixels: the box measures every item, so a code the
// service sends a megabyte long is cut before it is shown.
constexpr int kPickerItemWidth = 240;

// Returns nothing when the bytes do not decode, and writes `error` only then. The cache path
// passes no error, so an unreadable cached copy counts as no copy.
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

} // namespace

// One watched prefix on a panel, tinted when it changed, a hairline inside its edge. It is kept by the
// report's id; its texts are made again only when the report changed, and the stop button follows
// whether an action runs.
class SearchSuggestionsCard::ReportCell final : public QWidget
{
public:
    using Unwatch = std::function<void(const SuggestionsPayload::Report &)>;

    ReportCell(Unwatch unwatch, QWidget *parent) : QWidget(parent), m_unwatch(std::move(unwatch))
    {
        setObjectName(QStringLiteral("reportCell"));
        m_column = bareColumn(this, 0);
        m_column->setContentsMargins(10, 10, 10, 10);
    }

    void setInput(const SuggestionsPayload::Report &report, const QString &home, bool pending)
    {
        // The home country is compared too because it decides whether the country tag is drawn.
        // The first call always builds the content, since m_inside is still null.
        if (!m_inside || report != m_report || home != m_home) {
            m_report = report;
            m_home = home;
            m_changed = report.changed;
            // makeInside() reads m_report and m_home, so both are set before it, and it points
            // m_stop at the new button before the old content is retired.
            QWidget *inside = makeInside();
            if (m_inside)
                retireWidget(m_inside);
            m_inside = inside;
            m_column->addWidget(inside);
            update();
        }
        // This stands outside the test above because an action can start or end while the report
        // stays the same.
        m_stop->setEnabled(!pending);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath panel;
        // Half a pixel of inset centres the one-pixel outline on the edge pixels, so it is not cut
        // off at the widget's border.
        panel.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        painter.fillPath(panel, (m_changed ? RDColor::accentSoft : RDColor::card).color());
        painter.setPen(QPen(RDColor::border.color(), 1));
        painter.drawPath(panel);
    }

private:
    // Builds the whole content of the cell from m_report: the prefix row, then either a notice or
    // the suggestion lines, then the dropped terms if there are any.
    QWidget *makeInside()
    {
        const SuggestionsPayload::Report &report = m_report;
        auto *inside = new QWidget(this);
        auto *column = bareColumn(inside, 6);
        auto *top = new QWidget(inside);
        auto *topRow = bareRow(top, 6);
        topRow->addWidget(listingText(report.prefix, 13, QFont::DemiBold, RDColor::ink, top));
        // Only a country other than the home one is named, so with home "us" a "us" report has no
        // tag and a "de" report shows DE.
        if (report.country != m_home) {
            auto *tag = new CapsuleLabel(report.country.toUpper(), {uiFont(10, QFont::DemiBold), RDColor::secondary, RDColor::track, 1.0, 5, 1, false}, top);
            tag->setObjectName(QStringLiteral("countryTag"));
            topRow->addWidget(tag);
        }
        topRow->addStretch(1);
        m_stop = new QToolButton(top);
        m_stop->setObjectName(QStringLiteral("stopWatching"));
        m_stop->setAutoRaise(true);
        setSymbolIcon(m_stop, QStringLiteral("xmark"), 12, RDColor::muted);
        setNameAndTip(m_stop, QStringLiteral("Stop watching ") + report.prefix);
        // The handler reads m_report at the time of the click, so it needs no copy of the report.
        connect(m_stop, &QToolButton::clicked, this, [this] {
            if (m_unwatch)
                m_unwatch(m_report);
        });
        topRow->addWidget(m_stop);
        column->addWidget(top);

        // A report without a check time has not been looked up yet, which is told apart from a
        // check that found no lines.
        if (!report.checkedAt) {
            column->addWidget(listingText(QStringLiteral("Checked after the next daily run."), 12, QFont::Normal, RDColor::muted, inside));
        } else if (report.lines.isEmpty()) {
            column->addWidget(listingText(QStringLiteral("Apple suggests nothing for this yet."), 12, QFont::Normal, RDColor::muted, inside));
        } else {
            auto *lines = new QWidget(inside);
            auto *linesColumn = bareColumn(lines, 2);
            for (const SuggestionsPayload::Line &line : report.lines) {
                auto *rowWidget = new QWidget(lines);
                rowWidget->setObjectName(QStringLiteral("suggestionLine"));
                auto *row = bareRow(rowWidget, 6);
                TextLabel *position = listingText(QString::number(line.position), 10, QFont::Normal, RDColor::muted, rowWidget);
                // Right alignment in a fixed width lines up the digits and lets all terms start at
                // the same x.
                position->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                position->setFixedWidth(14);
                row->addWidget(position);
                TextLabel *term = listingText(line.term, 12, line.tracked ? QFont::DemiBold : QFont::Normal, RDColor::ink, rowWidget);
                // The tooltip carries the full term and says in words what the bold weight means.
                term->setToolTip(plainToolTip(line.tracked ? line.term + QStringLiteral(" (one of your searches)") : line.term));
                row->addWidget(term, 1);
                if (const auto badge = suggestions::changeBadge(line))
                    row->addWidget(new CapsuleLabel(badge->text, {uiFont(9, QFont::DemiBold), badge->colour, badge->colour, 0.15, 4, 0, false}, rowWidget));
                linesColumn->addWidget(rowWidget);
            }
            column->addWidget(lines);
        }
        // Dropped terms are listed whichever branch ran above, so they also show when no lines are
        // left.
        if (!report.dropped.isEmpty())
            column->addWidget(listingText(QStringLiteral("Gone: ") + report.dropped.join(QStringLiteral(", ")), 10, QFont::Normal,
                                          RDColor::bad, inside, true));
        return inside;
    }

    Unwatch m_unwatch;
    QVBoxLayout *m_column;
    QWidget *m_inside = nullptr;
    QToolButton *m_stop = nullptr;
    SuggestionsPayload::Report m_report;
    QString m_home;
    bool m_changed = false;
};

// Builds the widgets and a first picture without asking the store for anything; loading waits for
// the first show, another app or a new store generation.
SearchSuggestionsCard::SearchSuggestionsCard(const TrackedApp &app, bool showApp, MainStore *store, QWidget *parent)
    : Card(16, 16, parent), m_app(app), m_showApp(showApp), m_store(store), m_actions(new ActionRunner(store, this))
{
    setObjectName(QStringLiteral("searchSuggestionsCard"));
    contentLayout()->setSpacing(10);
    if (store)
        connect(store, &MainStore::generationChanged, this, [this] { load(); });
    // render() uses the error line, spinner, grid and input row without null checks, so they have
    // to exist first.
    makeBlocks();
    render();
}

void SearchSuggestionsCard::setApp(const TrackedApp &app)
{
    // The same id means the same suggestions, so the data is kept and no load starts.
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
    // Setting equal text again would move the caret, so the field is touched only when it differs.
    // A real change also comes back through textChanged.
    if (m_field && m_field->text() != prefix)
        m_field->setText(prefix);
    refreshWatchButton();
}

void SearchSuggestionsCard::showEvent(QShowEvent *event)
{
    Card::showEvent(event);
    // Later shows skip the load, and so does the first one if setApp() or a new generation has
    // already loaded.
    if (!m_loadedOnce)
        load();
}

// Takes a ready payload in place of a load and records it as belonging to the current app.
void SearchSuggestionsCard::present(const SuggestionsPayload &payload)
{
    m_data = payload;
    m_loadedFor = m_app.id;
    // The home country is only a default; a country already chosen is kept.
    if (m_country.isEmpty())
        m_country = payload.home;
    render();
}

// Shows what is at hand, then asks the store unless the data is fresh. Each call takes a new
// serial, so of several overlapping loads only the last one's answer is used.
void SearchSuggestionsCard::load()
{
    m_loadedOnce = true;
    const quint64 serial = ++m_loadSerial;
    m_error.reset();
    if (!m_store) {
        render();
        return;
    }
    const QString appId = m_app.id;
    const QString key = viewKey(appId, suggestionsView);
    // Data of another app must not stay on the card: it is replaced by this app's cached copy, or
    // by nothing. For a reload of the same app the current data stays visible meanwhile.
    if (m_loadedFor != appId) {
        const std::optional<QByteArray> cached = m_store->cachedData(key);
        m_data = cached ? decodedSuggestions(*cached) : std::nullopt;
        // Set only when the cached copy decoded, since the freshness test and the error rule below
        // take it to mean that this app's data is shown.
        m_loadedFor = m_data ? std::optional<QString>(appId) : std::nullopt;
        if (m_country.isEmpty() && m_data)
            m_country = m_data->home;
    }
    // Rendering before the request shows the cached data, or the spinner, while the answer is on
    // its way.
    render();
    // Freshness alone is not enough: without decoded data for this app the request still has to go
    // out.
    if (m_loadedFor == appId && m_store->isFresh(key))
        return;
    // The generation is noted before the request so that the answer can be compared with the one
    // current when it arrives.
    const qint64 generation = m_store->generation();
    continueOn(m_store->loadView(appId, suggestionsView), this, [this, serial, appId, generation](const ViewAnswer &answer) {
        // A later load, another app or a new generation supersedes this answer.
        if (serial != m_loadSerial || appId != m_app.id || !m_store || generation != m_store->generation())
            return;
        std::optional<VelmoraFailure> failure = answer.error;
        if (!failure) {
            std::optional<JsonError> decodeError;
            if (auto payload = decodedSuggestions(answer.data, &decodeError)) {
                m_data = std::move(payload);
                m_loadedFor = appId;
                if (m_country.isEmpty())
                    m_country = m_data->home;
            } else {
                // An answer that arrived but does not decode is handled like a failed request from
                // here on.
                failure = VelmoraFailure(decodeError.value_or(JsonError {}));
            }
        }
        // A failed refresh stays silent while this app's data is on the card; the message appears
        // only when there is nothing to show, and not for a cancelled request.
        if (failure && !failure->isCancelled() && m_loadedFor != appId)
            m_error = userMessage(*failure);
        render();
    });
}

// Holds the single rule for both ways to watch, the button and Return: data must be there, the
// limit not reached, no action running and the trimmed prefix not empty.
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
    // No arguments means there is nothing to send, and the prefix stays in the field.
    const auto args = suggestions::watchArguments(m_prefix, m_country, m_data->home);
    if (args)
        runAction(QStringLiteral("watchPrefix"), *args, true);
}

void SearchSuggestionsCard::unwatch(const SuggestionsPayload::Report &report)
{
    JSONValue::Object args;
    args.insert(QStringLiteral("id"), JSONValue(report.id));
    // The typed prefix has nothing to do with this action, so it is kept.
    runAction(QStringLiteral("unwatchPrefix"), args, false);
}

// Runs one action for the current app and counts it in m_pending until its answer comes or the
// start is refused. Unlike a failed refresh, a failed action shows its message even when data is
// on the card.
void SearchSuggestionsCard::runAction(const QString &action, const JSONValue::Object &args, bool clearsPrefix)
{
    ActionRequest request;
    request.action = action;
    request.appId = m_app.id;
    request.args = args;
    request.after = AfterAction::markStale({{m_app.id, suggestionsView}});
    // Counting and rendering before run() disables the Watch button and the stop buttons while the
    // action is under way.
    ++m_pending;
    render();
    // The card may move to another app before the answer, so the id is kept to compare with m_app
    // then.
    const QString appId = m_app.id;
    const bool started = m_actions->run(request, [this, appId, clearsPrefix](const ActionAnswer &answer) {
        // This comes before the app check because the count is shared by all apps the card shows;
        // otherwise a switch in between would leave the buttons disabled.
        m_pending = std::max(0, m_pending - 1);
        // The answer belongs to the app it was for; on another app's card the store's stale mark is enough.
        if (appId == m_app.id) {
            if (answer.error) {
                m_error = actionErrorMessage(*answer.error);
            } else {
                std::optional<JsonError> decodeError;
                if (auto payload = decodedSuggestions(answer.data, &decodeError)) {
                    // The answer carries the complete new payload, so no extra load is needed to
                    // show the change.
                    m_data = std::move(payload);
                    m_error.reset();
                    // Only success clears the prefix; after an error the user can try again
                    // without retyping. The render below empties the field.
                    if (clearsPrefix)
                        m_prefix.clear();
                } else {
                    m_error = userMessage(decodeError.value_or(JsonError {}));
                }
            }
        }
        render();
    });
    // When run() refuses to start, the count taken above is given back here, and max() keeps it
    // from dropping below zero.
    if (!started) {
        m_pending = std::max(0, m_pending - 1);
        render();
    }
}

// Adds the lasting widgets in their order from top to bottom. The header is not among them: the
// first render() inserts it at index 0, above all of these.
void SearchSuggestionsCard::makeBlocks()
{
    QVBoxLayout *column = contentLayout();
    m_errorLine = listingText(QString(), 12.5, QFont::Normal, RDColor::bad, this, true);
    m_errorLine->setObjectName(QStringLiteral("suggestionsError"));
    column->addWidget(m_errorLine);
    m_spinner = new ProgressSpinner(this);
    m_spinner->setMinimumHeight(80);
    column->addWidget(m_spinner);
    m_noReports = listingText(QStringLiteral("No prefixes watched yet"), 13, QFont::Normal, RDColor::muted, this);
    m_noReports->setObjectName(QStringLiteral("noPrefixes"));
    column->addWidget(m_noReports);
    m_grid = new QWidget(this);
    m_grid->setObjectName(QStringLiteral("suggestionsGrid"));
    m_cells.setPlacer(appendPlacer(new AdaptiveGridLayout(230, 10, 10, m_grid)));
    column->addWidget(m_grid);
    column->addWidget(makeInputRow(this));
}

void SearchSuggestionsCard::render()
{
    // The header is fed in place; its app tag is made again only for another app's name or icon.
    const RDCardHeader::Input header { std::nullopt, QStringLiteral("Search suggestions"),
                                       m_data ? suggestions::subtitle(*m_data) : std::nullopt };
    if (!m_header) {
        m_header = new RDCardHeader(header, nullptr, this);
        m_header->setObjectName(QStringLiteral("suggestionsHeader"));
        m_header->setToolTip(QStringLiteral("What Apple's App Store autocomplete suggests for the prefixes you watch, compared "
                                            "with the check before. Your own searches are in bold."));
        contentLayout()->insertWidget(0, m_header);
    }
    m_header->setInput(header);
    const std::optional<AppIdentity> tag = m_showApp ? std::optional(appIdentity(m_app)) : std::nullopt;
    // Comparing with the last tag avoids making a new one at each render; a null trailing widget
    // is passed when the tag goes away.
    if (tag != m_headerTag) {
        m_headerTag = tag;
        m_header->setTrailing(tag ? new AppNameTag(*tag, 18) : nullptr);
    }
    m_errorLine->setText(m_error.value_or(QString()));
    m_errorLine->setVisible(m_error.has_value());
    // The spinner stands for neither data nor error. With data, exactly one of the notice and the
    // grid shows, depending on whether there are reports.
    m_spinner->setVisible(!m_data && !m_error);
    m_noReports->setVisible(m_data && m_data->reports.isEmpty());
    m_grid->setVisible(m_data && !m_data->reports.isEmpty());
    // Watching needs the payload's home country, limit and country list, so the input row appears
    // only with data.
    m_input->setVisible(m_data.has_value());

    // Each report counts towards the limit, so each is shown, a repeated id too.
    DistinctKeys keys;
    if (m_data) {
        for (const SuggestionsPayload::Report &report : suggestions::sortedReports(*m_data)) {
            // The cell made for a key is reused at later renders, and setInput() then decides
            // whether its content has to change.
            ReportCell *cell = m_cells.ensure(keys.take(report.id), [this] {
                return new ReportCell([this](const SuggestionsPayload::Report &gone) { unwatch(gone); }, m_grid);
            });
            cell->setInput(report, m_data->home, m_pending > 0);
        }
    }
    // This runs even without data; the key list is then empty and no cell of an earlier app is
    // kept in use.
    m_cells.reconcile(keys.list());
    renderInputRow();
}

// Makes the input widgets once and connects them; renderInputRow() later fills them from the
// members.
QWidget *SearchSuggestionsCard::makeInputRow(QWidget *parent)
{
    m_input = new QWidget(parent);
    m_input->setObjectName(QStringLiteral("suggestionsInput"));
    auto *row = bareRow(m_input, 8);
    m_field = new QLineEdit(m_input);
    m_field->setObjectName(QStringLiteral("prefixField"));
    m_field->setPlaceholderText(QStringLiteral("Watch a prefix, like \u201Chabit\u201D"));
    m_field->setAccessibleName(QStringLiteral("Watch a prefix"));
    m_field->setMaximumWidth(260);
    // This fires for typing and for setText() alike, so m_prefix follows the field whichever side
    // changed first.
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_prefix = text;
        refreshWatchButton();
    });
    connect(m_field, &QLineEdit::returnPressed, this, &SearchSuggestionsCard::watch);
    row->addWidget(m_field, 1);
    m_picker = new QComboBox(m_input);
    m_picker->setObjectName(QStringLiteral("countryPicker"));
    m_picker->setAccessibleName(QStringLiteral("Country"));
    m_picker->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // activated comes only from a choice by the user, so the index set in renderInputRow() does
    // not write back into m_country.
    connect(m_picker, &QComboBox::activated, this, [this](int index) { m_country = m_picker->itemData(index).toString(); });
    row->addWidget(m_picker);
    m_watch = new QPushButton(QStringLiteral("Watch"), m_input);
    m_watch->setObjectName(QStringLiteral("watchPrefix"));
    connect(m_watch, &QPushButton::clicked, this, &SearchSuggestionsCard::watch);
    row->addWidget(m_watch);
    m_count = listingText(QString(), 12, QFont::Normal, RDColor::muted, m_input);
    m_count->setObjectName(QStringLiteral("prefixCount"));
    row->addWidget(m_count);
    row->addStretch(1);
    return m_input;
}

void SearchSuggestionsCard::renderInputRow()
{
    // The field is never remade: its text, caret and focus are the user's.
    if (m_field->text() != m_prefix)
        m_field->setText(m_prefix);
    const QStringList countries = m_data ? m_data->countries : QStringList();
    // The items are made again only for a changed list, so an ordinary render does not disturb the
    // picker. The label may be cut to fit, but the item data keeps the whole code that is sent.
    if (countries != m_pickerCountries) {
        m_pickerCountries = countries;
        m_picker->clear();
        for (const QString &code : countries)
            m_picker->addItem(elidedLine(m_picker->fontMetrics(), suggestions::countryLabel(code), kPickerItemWidth), code);
    }
    // With fewer than two countries there is nothing to choose.
    m_picker->setVisible(countries.size() >= 2);
    // A country missing from the list gives -1, which leaves the picker without a selection
    // instead of showing a wrong one. The check also corrects the first item, which Qt selects by
    // itself when an empty box is filled.
    const int current = int(countries.indexOf(m_country));
    if (m_picker->currentIndex() != current)
        m_picker->setCurrentIndex(current);
    m_count->setText(m_data ? suggestions::countText(*m_data) : QString());
    // Comes last because the button depends on the data, the pending count and the prefix, any of
    // which may have changed before this render.
    refreshWatchButton();
}

} // namespace velmora::search
