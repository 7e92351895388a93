/*
 * Runs an all-apps overview section against a real store whose service is a scripted loopback
 * server. The constructor registers the handlers before it creates the store; a test then sets
 * replies by period, loads the apps and builds a section from what the store holds at that moment.
 * The destructor lets running loads end before the members go away.
 */
#pragma once

#include "pages/allappsoverview/OverviewSection.h"
#include "pages/shared/overview/DashboardPayload.h"
#include "platform/CurlTransport.h"
#include "platform/Settings.h"
#include "store/MainStore.h"
#include "support/FakeServer.h"
#include "support/OverviewSamples.h"
#include "support/TestStore.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace velmora::test {

// A real store on a loopback service whose overview answers are scripted per period.
struct OverviewFixture
{
    FakeServer fake;
    QTemporaryDir data;
    MemorySettings settings;
    std::unique_ptr<MainStore> store;
    // Read at request time, so a test can add or replace an answer after construction.
    QHash<QByteArray, FakeReply> replies; // by period, "week" for the plain request

    OverviewFixture()
    {
        replies.insert("week", FakeReply::json(appsAndWeekBody()));
        fake.onPrefix("GET", "/api/v1/mac/overview", [this](const RecordedRequest &request) {
            QByteArray period = "week";
            // "period=" is 7 characters long, so "period=month" looks up "month". A period without
            // a scripted reply gets an empty object with 404.
            if (request.query.startsWith("period="))
                period = request.query.mid(7);
            return replies.value(period, FakeReply::json("{}", 404));
        });
        fake.onPrefix("GET", "/api/v1/mac/apps/", [](const RecordedRequest &) { return FakeReply::json("{}", 404); });
        store = makeTestStore(fake.url(), data.path());
    }

    ~OverviewFixture()
    {
        (void)QTest::qWaitFor([this] { return !store->loadingApps() && !store->prefetching(); }, 5000);
        QTest::qWait(50);
    }

    int periodRequests(const QByteArray &period) const
    {
        // A "week" request is one with an empty query, matching the plain request; another period
        // must match the whole query.
        int count = 0;
        for (const auto &request : fake.requests("GET", "/api/v1/mac/overview"))
            count += (period == "week" ? request.query.isEmpty() : request.query == "period=" + period) ? 1 : 0;
        return count;
    }

    std::unique_ptr<allappsoverview::OverviewSection> page(OverviewPeriod period, bool showsPeriods = true)
    {
        // The context carries raw pointers to this fixture's store and settings, so the section
        // must not outlive the fixture.
        PageContext context;
        context.store = store.get();
        context.settings = &settings;
        PageTarget target;
        target.allApps = true;
        PageFeed feed;
        feed.period = period;
        // Apps and generation are read now, so call loadApps() first if the section should start
        // with apps.
        feed.ownApps = store->ownApps();
        feed.generation = store->generation();
        auto section = std::make_unique<allappsoverview::OverviewSection>(context, target, feed, showsPeriods);
        section->resize(1100, 900);
        return section;
    }

    bool loadApps()
    {
        store->loadApps(false);
        // Waits for both the overview and the end of loading; false means that 10 seconds passed
        // first.
        return QTest::qWaitFor([this] { return store->overview().has_value() && !store->loadingApps(); }, 10000);
    }
};

} // namespace velmora::test
