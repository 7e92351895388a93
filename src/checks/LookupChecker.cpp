/*
 * Fetches the day's plan, works through its apps, rivals, ratings and demand one store read at a
 * time, and uploads what it gathers in batches. Store requests go through storeRead(), which paces
 * them and turns a store failure into an empty value, so the errors that travel up to run() are
 * cancellations and service errors. Results collect in m_body; flushIfDue() decides when it goes
 * out, sendPending() empties it and upload() splits it if the service finds it too large. The
 * counters and the throttled flag live in members that run() does not reset, so an instance serves
 * a single run.
 */
#include "checks/LookupChecker.h"

#include "checks/AppStoreHttp.h"
#include "checks/CheckRetry.h"
#include "checks/IconHash.h"
#include "checks/PlanPace.h"
#include "checks/ProductPage.h"
#include "platform/Log.h"

namespace velmora {

LookupChecker::LookupChecker(VelmoraAPI api, AppStoreLookup apple, AppStoreSuggest suggest, Limits limits, Progress progress, Sleeper &sleeper)
    : m_api(std::move(api))
    , m_apple(std::move(apple))
    , m_suggest(std::move(suggest))
    , m_limits(limits)
    , m_progress(std::move(progress))
    , m_sleeper(sleeper)
{
}

// There are three outcomes: a value, an empty optional when the store still failed after the
// retry, and an error only for cancellation. Callers can therefore pass an error straight up and
// treat an empty value as something to leave out.
template<class Send>
auto LookupChecker::storeRead(ReadKind kind, Send &&send, std::stop_token stop) -> Read<typename ValueOf<decltype(send())>::type>
{
    using T = typename ValueOf<decltype(send())>::type;
    if (stop.stop_requested())
        return Unexpected(VelmoraFailure::cancelled());
    // The first request goes out at once and each later one waits for the pace first. The pause
    // before a retry is separate and happens inside withOneRetry().
    if (m_requests > 0 && !m_sleeper.sleepFor(m_pace, stop))
        return Unexpected(VelmoraFailure::cancelled());
    ++m_requests;

    auto result = withOneRetry(send, m_sleeper, m_limits.throttleWait, stop);
    if (result) {
        // Optional reads neither clear nor extend the run of refusals, so a working icon download
        // can't hide that lookups are being refused.
        if (kind == ReadKind::Counted)
            m_refusedInARow = 0;
        return std::optional<T>(std::move(*result));
    }
    if (result.error().kind == AppStoreFailure::Kind::Cancelled)
        return Unexpected(VelmoraFailure::cancelled());
    // With the default limit of 3, two failures, a success and another failure leave the count at
    // 1, while three failures in a row set throttled. The flag is not cleared again, and the loops
    // in run() skip their remaining items once it is set.
    if (kind == ReadKind::Counted) {
        ++m_outcome.skipped;
        if (++m_refusedInARow >= m_limits.stopAfterRefusals)
            m_outcome.throttled = true;
    }
    return std::optional<T>();
}

VelmoraResult<LookupOutcome> LookupChecker::run(std::stop_token stop)
{
    auto plan = m_api.lookupsPlan<LookupsPlan>(stop);
    if (!plan)
        return Unexpected(std::move(plan.error()));
    // An empty plan ends here without an upload, not even a finished body.
    if (plan->apps.isEmpty() && plan->rivals.isEmpty() && plan->ratings.countries.isEmpty() && plan->demand.isEmpty())
        return m_outcome;

    m_body = LookupsBody();
    m_body.date = plan->date;
    m_pace = planPace(plan->paceMs);

    const auto report = [this](const QString &text) {
        if (m_progress)
            m_progress(text);
    };

    const qsizetype appCount = plan->apps.size();
    for (qsizetype i = 0; i < appCount; ++i) {
        // Skipping instead of returning lets a throttled run reach the last upload, so the reads
        // made before the refusals are still delivered.
        if (m_outcome.throttled)
            continue;
        report(QStringLiteral("Reading app details (%1 of %2)").arg(i + 1).arg(appCount));
        auto app = readApp(plan->apps[i], stop);
        if (!app)
            return Unexpected(std::move(app.error()));
        if (*app) {
            // This has to be worked out before the append below moves the reviews away. More than
            // 50 reviews means that at least two pages were read.
            const bool manyReviews = (*app)->reviews && (*app)->reviews->size() > kReviewsPerFullPage;
            m_body.apps.append(std::move(**app));
            ++m_outcome.apps;
            // An app with many reviews makes a large body on its own: send it before adding more.
            if (manyReviews) {
                if (auto sent = sendPending(stop); !sent)
                    return Unexpected(std::move(sent.error()));
            }
        }
        if (auto flushed = flushIfDue(stop); !flushed)
            return Unexpected(std::move(flushed.error()));
    }

    for (const PlannedRivals &group : plan->rivals) {
        if (m_outcome.throttled)
            continue;
        report(QStringLiteral("Reading rivals"));
        auto results = storeRead(ReadKind::Counted, [&] { return m_apple.lookup(group.appStoreIds, group.country, appLookupFields(), stop); }, stop);
        if (!results)
            return Unexpected(std::move(results.error()));
        if (*results) {
            // Rivals are counted by result, not by group as the upload holds them, and the size
            // must be taken before the list is moved.
            m_outcome.rivals += (*results)->size();
            m_body.rivals.append({ group.country, std::move(**results) });
        }
        if (auto flushed = flushIfDue(stop); !flushed)
            return Unexpected(std::move(flushed.error()));
    }

    const qsizetype countryCount = plan->ratings.countries.size();
    for (qsizetype j = 0; j < countryCount; ++j) {
        // Without app ids there is nothing to ask in any country, so no request is spent.
        if (m_outcome.throttled || plan->ratings.appStoreIds.isEmpty())
            continue;
        const QString &country = plan->ratings.countries[j];
        report(QStringLiteral("Reading ratings in every country (%1 of %2)").arg(j + 1).arg(countryCount));
        auto results = storeRead(ReadKind::Counted,
                                 [&] { return m_apple.lookup(plan->ratings.appStoreIds, country, ratingLookupFields(), stop); }, stop);
        if (!results)
            return Unexpected(std::move(results.error()));
        if (*results) {
            m_body.ratings.append({ country, std::move(**results) });
            ++m_outcome.ratings;
        }
        if (auto flushed = flushIfDue(stop); !flushed)
            return Unexpected(std::move(flushed.error()));
    }

    const qsizetype demandCount = plan->demand.size();
    for (qsizetype j = 0; j < demandCount; ++j) {
        if (m_outcome.throttled)
            continue;
        report(QStringLiteral("Checking search demand (%1 of %2)").arg(j + 1).arg(demandCount));
        auto probe = probeDemand(plan->demand[j], stop);
        if (!probe)
            return Unexpected(std::move(probe.error()));
        if (*probe) {
            m_body.demand.append(std::move(**probe));
            ++m_outcome.demand;
        }
        if (auto flushed = flushIfDue(stop); !flushed)
            return Unexpected(std::move(flushed.error()));
    }

    // The flag makes sendPending() send even when no reads are waiting, so the service still gets
    // a closing body after a batch has just gone out.
    m_body.finished = true;
    if (auto sent = sendPending(stop); !sent)
        return Unexpected(std::move(sent.error()));

    qCInfo(lcLookups).noquote() << QStringLiteral("Lookups: %1 apps, %2 rivals, %3 countries, %4 demand, %5 skipped")
                                           .arg(m_outcome.apps)
                                           .arg(m_outcome.rivals)
                                           .arg(m_outcome.ratings)
                                           .arg(m_outcome.demand)
                                           .arg(m_outcome.skipped);
    return m_outcome;
}

// Only the lookup is required: if it fails or lacks the app, nothing is uploaded for it. The
// product page, icon and reviews are extras whose failure leaves their field unset.
LookupChecker::Read<AppUpload> LookupChecker::readApp(const PlannedApp &app, std::stop_token stop)
{
    auto results = storeRead(ReadKind::Counted, [&] { return m_apple.lookup({ app.appStoreId }, app.country, appLookupFields(), stop); }, stop);
    if (!results)
        return Unexpected(std::move(results.error()));
    if (!*results)
        return std::optional<AppUpload>();

    // The entry is matched by id rather than taken by position. The pointer refers into results,
    // which has to stay alive and unchanged while picked is in use.
    const JSONValue *picked = nullptr;
    for (const JSONValue &result : **results) {
        if (result.object() && lookupInt(result[QStringLiteral("trackId")]) == app.appStoreId) {
            picked = &result;
            break;
        }
    }
    if (!picked)
        return std::optional<AppUpload>();

    AppUpload upload;
    upload.appStoreId = app.appStoreId;
    upload.country = app.country;
    upload.lookup = *picked;

    const auto trackName = (*picked)[QStringLiteral("trackName")];
    const std::optional<QString> name = trackName ? trackName->toString() : std::nullopt;

    auto page = storeRead(ReadKind::Optional, [&] { return m_apple.productPage(app.appStoreId, app.country, stop); }, stop);
    if (!page)
        return Unexpected(std::move(page.error()));
    if (*page)
        upload.subtitle = scrapeSubtitle(**page, name);

    auto artwork = (*picked)[QStringLiteral("artworkUrl512")];
    // The smaller artwork is tried only when the larger key is absent, not when its value turns
    // out to be unusable.
    if (!artwork)
        artwork = (*picked)[QStringLiteral("artworkUrl100")];
    const auto artworkText = artwork ? artwork->toString() : std::nullopt;
    if (const auto iconUrl = artworkText ? appStoreUrl(*artworkText) : std::nullopt) {
        auto icon = storeRead(ReadKind::Optional, [&] { return m_apple.get(*iconUrl, {}, stop); }, stop);
        if (!icon)
            return Unexpected(std::move(icon.error()));
        if (*icon)
            upload.iconHash = differenceHash(**icon);
    }

    // The clamp comes before the narrowing to int: a plan asking for 0 pages gets 1, and one
    // asking for 40 gets 10.
    const int pages = int(std::clamp<qint64>(app.reviewsPages, 1, kMaxReviewPages));
    QList<JSONValue> reviews;
    bool firstPageRead = false;
    for (int number = 1; number <= pages; ++number) {
        auto entries = storeRead(ReadKind::Optional, [&] { return m_apple.reviews(app.appStoreId, app.country, number, stop); }, stop);
        if (!entries)
            return Unexpected(std::move(entries.error()));
        // A page that fails ends the reading but keeps the pages before it.
        if (!*entries)
            break;
        firstPageRead = true;
        const qsizetype count = (*entries)->size();
        reviews.append(std::move(**entries));
        // A page with fewer than 50 entries is taken as the last, which saves a request for an
        // empty one.
        if (count < kReviewsPerFullPage)
            break;
    }
    // This keeps "no page could be read" (unset) apart from "read, but there are no reviews" (an
    // empty list).
    if (firstPageRead)
        upload.reviews = std::move(reviews);
    return std::optional<AppUpload>(std::move(upload));
}

LookupChecker::Read<DemandUpload> LookupChecker::probeDemand(const PlannedDemand &demand, std::stop_token stop)
{
    DemandUpload upload { demand.term, demand.country, {} };
    const QString wanted = demand.term.toLower();
    for (const QString &prefix : demand.prefixes) {
        auto terms = storeRead(ReadKind::Counted, [&] { return m_suggest.hints(prefix, demand.storeFront, stop); }, stop);
        if (!terms)
            return Unexpected(std::move(terms.error()));
        // A failed prefix drops the whole term, including the probes already made, so a demand
        // record never has a gap in its prefixes.
        if (!*terms)
            return std::optional<DemandUpload>();
        // The search must come before the terms are moved into the upload. Once the wanted term
        // shows up, the remaining prefixes are not asked.
        const bool found = std::any_of((*terms)->cbegin(), (*terms)->cend(), [&](const QString &term) { return term.toLower() == wanted; });
        upload.probes.append({ prefix, std::move(**terms) });
        if (found)
            break;
    }
    if (upload.probes.isEmpty())
        return std::optional<DemandUpload>();
    return std::optional<DemandUpload>(std::move(upload));
}

VelmoraResult<Done> LookupChecker::flushIfDue(std::stop_token stop)
{
    const qsizetype reads = m_body.reads();
    if (reads >= m_limits.uploadEvery)
        return sendPending(stop);
    // The size test encodes the entire body, so it is left for last and skipped when there is
    // nothing to send.
    if (reads == 0)
        return Done {};
    if (m_body.encode().size() >= m_limits.maxBodyBytes)
        return sendPending(stop);
    return Done {};
}

VelmoraResult<Done> LookupChecker::sendPending(std::stop_token stop)
{
    if (m_body.reads() == 0 && !m_body.finished)
        return Done {};
    // The body is taken out before the upload, and its successor needs the same date. Reads in a
    // failed upload are not put back, as run() ends with that error.
    LookupsBody taken = std::move(m_body);
    m_body = LookupsBody();
    m_body.date = taken.date;
    return upload(taken, stop);
}

VelmoraResult<Done> LookupChecker::upload(const LookupsBody &body, std::stop_token stop)
{
    auto answer = m_api.sendLookups<LookupsResponse>(body.encode(), stop);
    if (answer)
        return Done {};
    if (!answer.error().is(VelmoraError::Kind::TooLarge))
        return Unexpected(std::move(answer.error()));

    // A body that is too large is halved until the parts fit: 5 reads become 3 and 2. The order
    // matters, because only the second half can carry the finished flag, and it must arrive last.
    const qsizetype reads = body.reads();
    if (reads > 1) {
        const auto [first, second] = body.halves();
        if (auto sent = upload(first, stop); !sent)
            return sent;
        return upload(second, stop);
    }
    if (reads == 1) {
        qCCritical(lcLookups) << "Lookups: one read was too big to upload, skipped";
        ++m_outcome.skipped;
        // Dropping the read must not lose the finished flag, so a body without reads is sent in
        // its place. If even that is too large, the error below ends the recursion.
        if (!body.finished)
            return Done {};
        LookupsBody closing;
        closing.date = body.date;
        closing.finished = true;
        return upload(closing, stop);
    }
    return Unexpected(std::move(answer.error()));
}

} // namespace velmora
