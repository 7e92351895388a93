#pragma once

#include "checks/AppStoreSuggest.h"
#include "checks/SuggestionRecords.h"
#include "platform/Sleeper.h"
#include "service/VelmoraAPI.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <stop_token>
#include <variant>

namespace velmora {

struct SuggestionCheckOutcome
{
    qint64 read = 0;
    qint64 skipped = 0;
    qint64 saved = 0;
    bool throttled = false;

    friend bool operator==(const SuggestionCheckOutcome &, const SuggestionCheckOutcome &) = default;
};

// One run of suggestion checks: plan after plan of watched prefixes, the store's hints read for each at
// the plan's pace, results uploaded in batches. Made for one run on a worker thread.
class SuggestionChecker final
{
public:
    struct Limits
    {
        int uploadEvery = 50;
        int maxRounds = 10;
        std::chrono::milliseconds throttleWait { std::chrono::seconds(60) };
        int stopAfterRefusals = 3;
    };
    using Progress = std::function<void(QString)>;
    using HintsResult = std::variant<QStringList, QString>; // the terms, or the reason given up

    SuggestionChecker(VelmoraAPI api, AppStoreSuggest suggest, Limits limits, Progress progress, Sleeper &sleeper);

    VelmoraResult<SuggestionCheckOutcome> run(std::stop_token stop = {});

    HintsResult fetchWithRetry(const QString &prefix, qint64 storeFront, std::stop_token stop);

private:
    VelmoraResult<qint64> upload(const QString &date, const QList<SuggestionUpload> &results, const QList<SkippedPrefix> &skipped,
                                 std::stop_token stop);

    VelmoraAPI m_api;
    AppStoreSuggest m_suggest;
    Limits m_limits;
    Progress m_progress;
    Sleeper &m_sleeper;
};

} // namespace velmora
