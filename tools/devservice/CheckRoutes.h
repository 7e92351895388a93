#pragma once

#include "support/FakeServer.h"

#include <QByteArray>

namespace velmora::dev {

// A small public App Store for the demo's checks, under "/appstore/": web search, search hints,
// lookups, review feeds, product pages and icons, with made-up but stable answers. The demo points
// its App Store clients at "<service address>/appstore".
void addAppStoreRoutes(test::FakeServer &server);

// The demo's check plans for a day, all answerable by the App Store above: a few keywords and watched
// prefixes in two countries, and lookups of the demo apps (the own apps, their rivals, their ratings
// in both countries, the search demand for two terms).
test::FakeReply ranksPlan(const QByteArray &day);
test::FakeReply suggestionsPlan(const QByteArray &day);
test::FakeReply lookupsPlan(const QByteArray &day);

// The answers to the checks' uploads, counting what they carry; an upload that is not a JSON object
// gets a 400.
test::FakeReply acceptRanks(const test::RecordedRequest &request);
test::FakeReply acceptSuggestions(const test::RecordedRequest &request);
test::FakeReply acceptLookups(const test::RecordedRequest &request);

} // namespace velmora::dev
