/*
 * Turns the add-app sheet's query and country into requests, keeps what they bring back and posts
 * the add. Each change of query or country starts a numbered run, which waits for the pause, asks
 * either the service or the App Store and ends in finishLookup() or finishNameSearch(), where an
 * answer with an outdated number is dropped. A link's app goes to m_preview and the apps of a name
 * search to m_hits; chosenHit() decides which of them an add takes. State changes are announced by
 * changed(), and listeners then read the getters.
 */
#include "pages/competitors/AddAppModel.h"

#include "checks/AppStoreLookup.h"
#include "pages/competitors/FoundApp.h"
#include "store/ActionRunner.h"
#include "store/MainStore.h"

namespace velmora::competitors {

namespace {

const QString kNoLinkedApp = QStringLiteral("No app with that link in this country's App Store.");
const QString kNoApps = QStringLiteral("No apps found.");
const QString kUnreachable = QStringLiteral("Couldn't reach the App Store. Try again.");
constexpr int kOwnAppSearchLimit = 8;

// The service's candidate list as rows; nothing when it is not a list of candidates.
std::optional<QList<FoundApp>> foundApps(const ActionAnswer &answer)
{
    // A failed request and an answer that can't be decoded look the same to the caller; an empty
    // list is a valid answer.
    if (answer.error)
        return std::nullopt;
    auto decoded = decodeJson<QList<FoundApp>>(answer.data);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

// A read-only action: nothing is stale after it.
ActionRequest readAction(const QString &action, const std::optional<QString> &appId, JSONValue::Object args)
{
    return { action, appId, std::move(args), AfterAction::markStale({}) };
}

} // namespace

// What one request of a search run brought back: hits, or a failure (cancelled or not).
struct AddAppModel::LookupAnswer
{
    // Unset means the request failed; an empty list means it worked and found nothing.
    std::optional<QList<AppStoreHit>> hits;
    bool cancelled = false;
};

// The store and the settings are read from m_context, not from the moved-from parameter, so
// m_context must stay declared before m_actions and m_country.
AddAppModel::AddAppModel(PageContext context, AddAppKind kind, QObject *parent)
    : QObject(parent)
    , m_context(std::move(context))
    , m_kind(std::move(kind))
    , m_actions(new ActionRunner(m_context.store, this))
    , m_country(initialCountry(recentCountries(m_context.settings)))
{
    // Which rows read "Added" follows the store: an app tracked while the sheet is open (from another
    // window, or by a sync) is marked at once, and a pick on it no longer counts as a choice.
    if (m_context.store)
        connect(m_context.store, &MainStore::appsChanged, this, &AddAppModel::changed);
}

AddAppModel::~AddAppModel()
{
    // Asks a lookup still on the pool to stop. The job holds a stop token and no pointer to the
    // model, so it may outlive it.
    m_lifetime.request_stop();
}

void AddAppModel::start()
{
    // The suggestions belong to no run, so typing does not discard them. Their answer is appended,
    // so a second call would list them twice.
    loadSuggestions();
    startRun();
}

void AddAppModel::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    startRun();
}

void AddAppModel::pickCountry(const QString &code)
{
    // A pick of the present country still updates the recent ones, hence the signal below, but it
    // needs no new search.
    rememberCountry(m_context.settings, code);
    if (code == m_country) {
        emit changed();
        return;
    }
    m_country = code;
    startRun();
}

std::optional<QString> AddAppModel::note(qint64 id) const
{
    const auto it = m_notes.constFind(id);
    return it == m_notes.cend() ? std::nullopt : std::optional<QString>(*it);
}

std::optional<AppStoreHit> AddAppModel::preview() const
{
    // The stored preview may stem from an earlier link; it is passed on only when its id matches
    // the query's.
    return currentPreview(m_query, m_preview);
}

QSet<qint64> AddAppModel::addedIds() const
{
    return competitors::addedIds(m_kind, m_context.store ? m_context.store->apps() : QList<TrackedApp> {});
}

std::optional<AppStoreHit> AddAppModel::chosenHit() const
{
    return competitors::chosenHit({ m_query, m_preview, m_hits, m_suggested, m_picked }, addedIds());
}

bool AddAppModel::isLink() const
{
    const std::optional<AppStoreInput> input = parseAppStoreLink(m_query);
    return input && input->kind == AppStoreInput::Kind::App;
}

void AddAppModel::pickRow(qint64 id)
{
    if (addedIds().contains(id))
        return;
    m_picked = id;
    emit changed();
}

void AddAppModel::pickAndAdd(qint64 id)
{
    if (addedIds().contains(id))
        return;
    // Must be stored before add(), which takes no id and finds its app through chosenHit().
    m_picked = id;
    emit changed();
    add();
}

void AddAppModel::add()
{
    const std::optional<AppStoreHit> hit = chosenHit();
    if (!hit || m_adding)
        return;
    m_adding = true;
    m_error.reset();
    emit changed();
    // Request and country are fixed here, so edits to the field or the country during the add do
    // not change it.
    const ActionRequest request = addRequest(m_kind, m_query, *hit, m_country);
    const bool ownApp = !m_kind.isCompetitor();
    const QString country = m_country;
    // The country is remembered even when the sheet is closed before the add ends.
    ActionRunner::Done remember;
    // Captures copies and not the model, which may be gone when this runs. For a competitor it
    // stays empty, as that request carries no country.
    if (ownApp)
        remember = [settings = m_context.settings, country](const ActionAnswer &) { rememberCountry(settings, country); };
    const bool started = m_actions->run(
        request,
        [this](const ActionAnswer &answer) {
            if (answer.error) {
                m_error = actionErrorMessage(*answer.error);
                // Cleared before the signal, so a listener that reads adding() sees the sheet
                // ready for another try.
                m_adding = false;
                emit changed();
                return;
            }
            m_adding = false;
            emit added();
        },
        std::move(remember));
    // Nothing was started, so the flag is taken back here; left set, it would block every later
    // add().
    if (!started) {
        m_adding = false;
        emit changed();
    }
}

void AddAppModel::startRun()
{
    // The new number outdates any run still waiting or under way: if run 4 waits and a keystroke
    // starts run 5, the timer of 4 compares 4 with 5 and does nothing.
    const quint64 run = ++m_run;
    // Only the current run writes; a superseded one that was searching leaves nothing behind.
    m_searching = false;
    m_error.reset();
    const std::optional<AppStoreInput> input = parseAppStoreLink(m_query);
    // With nothing to search for, hits and preview go, but the suggestions and the pick stay, so a
    // picked suggestion can still be added.
    if (!input) {
        m_hits.clear();
        m_preview.reset();
        emit changed();
        return;
    }
    emit changed();
    const AppStoreInput parsed = *input;
    if (!m_context.singleShot)
        return;
    m_context.singleShot(kSearchPause, this, [this, run, parsed] {
        if (run == m_run)
            runSearch(run, parsed);
    });
}

void AddAppModel::runSearch(quint64 run, const AppStoreInput &input)
{
    m_searching = true;
    const bool competitor = m_kind.isCompetitor();
    // An own app's link into another known storefront switches the country and starts over. The
    // next run finds both codes equal and goes on to the lookup, so this happens once per link. A
    // competitor is looked up in its parent's country, whatever its link says.
    if (input.kind == AppStoreInput::Kind::App && !competitor && input.country) {
        const std::optional<Storefront> store = Storefront::find(input.country);
        if (store && store->code != m_country) {
            m_searching = false;
            m_country = store->code; // the new key starts the run that looks the link up there
            startRun();
            return;
        }
    }
    emit changed();
    MainStore *store = m_context.store;
    if (!store || !m_context.transport) {
        m_searching = false;
        emit changed();
        return;
    }

    // Names of competitors are searched by the service; links and own app names go straight to the
    // App Store below.
    if (input.kind == AppStoreInput::Kind::Search && competitor) {
        m_preview.reset();
        const ActionRequest request = readAction(QStringLiteral("searchCompetitors"), std::nullopt,
                                                 { { QStringLiteral("query"), JSONValue(input.text) } });
        continueOn(store->performAction(request), this, [this, run](const ActionAnswer &answer) {
            LookupAnswer result;
            // Without a list the result keeps no hits and is not marked cancelled, so it is
            // reported as unreachable.
            if (const auto found = foundApps(answer)) {
                QList<AppStoreHit> hits;
                for (const FoundApp &app : *found)
                    hits.append(hitFromFoundApp(app));
                result.hits = hits;
            }
            finishNameSearch(run, result);
        });
        return;
    }

    HttpTransport *transport = m_context.transport;
    const AppStoreLookup::Bases bases { m_context.appStore.lookup, m_context.appStore.pages };
    const QString country = competitor ? m_kind.parent->country : m_country;
    const std::stop_token stop = m_lifetime.get_token();
    // Runs on the pool, so it works on copies and touches no member of the model. The transport is
    // held by bare pointer and must outlive the job.
    auto job = [transport, bases, country, input, stop]() -> LookupAnswer {
        const AppStoreLookup lookup(*transport, bases);
        const auto results = input.kind == AppStoreInput::Kind::App
            ? lookup.lookup({ input.id }, country, hitLookupFields(), stop)
            : lookup.search(input.text, country, kOwnAppSearchLimit, hitLookupFields(), stop);
        LookupAnswer answer;
        if (!results) {
            answer.cancelled = results.error().kind == AppStoreFailure::Kind::Cancelled;
            return answer;
        }
        QList<AppStoreHit> hits;
        for (const JSONValue &result : *results) {
            // Results that can't be read as a hit are skipped, so 8 results may give fewer rows,
            // and a link whose only result is skipped counts as not found.
            if (std::optional<AppStoreHit> hit = AppStoreHit::fromLookupResult(result))
                hits.append(std::move(*hit));
        }
        answer.hits = hits;
        return answer;
    };
    // A link keeps the old preview until its answer arrives, so the same app stays visible while
    // it is looked up in another country.
    if (input.kind == AppStoreInput::Kind::Search)
        m_preview.reset();
    const qint64 id = input.id;
    const bool link = input.kind == AppStoreInput::Kind::App;
    continueOn(store->runOnPool<LookupAnswer>(std::move(job)), this, [this, run, id, link](const LookupAnswer &answer) {
        if (link)
            finishLookup(run, id, answer);
        else
            finishNameSearch(run, answer);
    });
}

void AddAppModel::finishLookup(quint64 run, qint64 id, const LookupAnswer &answer)
{
    if (run != m_run)
        return;
    m_searching = false;
    if (answer.hits) {
        if (answer.hits->isEmpty()) {
            m_preview.reset();
            m_error = kNoLinkedApp;
        } else {
            // Stored with the id that was asked for, since currentPreview() compares that one with
            // the id in the field.
            m_preview = LinkPreview { id, answer.hits->first() };
        }
    } else if (!answer.cancelled) {
        m_error = kUnreachable;
    }
    emit changed();
}

void AddAppModel::finishNameSearch(quint64 run, const LookupAnswer &answer)
{
    if (run != m_run)
        return;
    m_searching = false;
    // A failure leaves the earlier hits and the pick in place.
    if (!answer.hits) {
        if (!answer.cancelled)
            m_error = kUnreachable;
        emit changed();
        return;
    }
    m_hits = *answer.hits;
    const QSet<qint64> added = addedIds();
    // Picks the first hit not yet added, so an add needs no click: of A, B and C with A tracked, B
    // is picked. When all are tracked, nothing is.
    m_picked.reset();
    for (const AppStoreHit &hit : std::as_const(m_hits)) {
        if (!added.contains(hit.id)) {
            m_picked = hit.id;
            break;
        }
    }
    if (m_hits.isEmpty())
        m_error = kNoApps;
    emit changed();
}

void AddAppModel::loadSuggestions()
{
    if (!m_kind.isCompetitor() || !m_context.store)
        return;
    const ActionRequest request = readAction(QStringLiteral("suggestedCompetitors"), m_kind.parent->id, {});
    continueOn(m_context.store->performAction(request), this, [this](const ActionAnswer &answer) {
        const std::optional<QList<FoundApp>> found = foundApps(answer);
        // Suggestions are an extra, so a failure shows no error.
        if (!found)
            return;
        const QSet<qint64> added = addedIds();
        for (const FoundApp &app : *found) {
            if (added.contains(app.appStoreId))
                continue;
            m_suggested.append(hitFromFoundApp(app));
            if (const std::optional<QString> note = suggestionNote(app))
                m_notes.insert(app.appStoreId, *note);
        }
        emit changed();
    });
}

} // namespace velmora::competitors
