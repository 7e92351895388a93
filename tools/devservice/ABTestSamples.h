#pragma once

#include "DemoActions.h"
#include "DemoApps.h"
#include "support/FakeAppStoreConnect.h"

#include <QDate>
#include <QList>
#include <QStringList>

#include <optional>

namespace velmora::dev {

using test::FakeAppStoreConnect;

// One product page experiment of a demo app, dated from today.
struct SampleExperiment
{
    QString id;
    QString name;
    QString state;
    int startDay = 0; // days from today (negative: past)
    std::optional<int> endDay;
    QString treatment;
    double lift = 0; // the treatment's conversion over the original's, for its numbers
};

// A running test with a clear winner, one in review, one finished with a winner and one without.
QList<SampleExperiment> sampleExperiments(const DemoApp &app);

// The experiments of the own demo apps in App Store Connect, with treatments, live and treatment
// screenshots; the screenshots themselves are drawn by the service under "/abtests/shots/".
void addABTestSamples(FakeAppStoreConnect &asc, test::FakeServer &server, QDate today);

// A drawn phone screenshot (a BMP image) of a variant at a position.
QByteArray drawnScreenshot(int width, int height, bool treatment, int position);

// The "abInsight" action: a written reading of the test built from the arguments sent.
ActionReply abInsightAction(DemoAccount &account, const ActionCall &call);

} // namespace velmora::dev
