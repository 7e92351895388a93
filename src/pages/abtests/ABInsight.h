#pragma once

#include "pages/abtests/ABTest.h"
#include "pages/abtests/ABVariant.h"
#include "platform/Json.h"
#include "service/JSONValue.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace velmora::abtests {

// The service's written reading of one test.
struct ABInsight
{
    struct ShotNote
    {
        qint64 position = 0; // 1-based
        bool same = false;
        QString original;
        QString treatment;
        QString likelyEffect;

        static ShotNote fromJson(const JsonReader &in);
        friend bool operator==(const ShotNote &, const ShotNote &) = default;
    };

    struct Difference
    {
        QString title;
        QString original;
        QString treatment;
        QString likelyEffect;

        static Difference fromJson(const JsonReader &in);
        friend bool operator==(const Difference &, const Difference &) = default;
    };

    QString headline;
    std::optional<QList<ShotNote>> screenshots;
    std::optional<QList<Difference>> differences;
    QString read;
    std::optional<QString> winner;
    std::optional<QString> why;
    QString nextTest;

    static ABInsight fromJson(const JsonReader &in);
    // The first note about a 0-based screenshot position.
    const ShotNote *noteAt(qsizetype position) const;

    friend bool operator==(const ABInsight &, const ABInsight &) = default;
};

// What the page holds for one test's insight.
struct ABInsightLoading
{
    friend bool operator==(const ABInsightLoading &, const ABInsightLoading &) = default;
};
struct ABInsightUnavailable
{
    QString message;
    friend bool operator==(const ABInsightUnavailable &, const ABInsightUnavailable &) = default;
};
using ABInsightState = std::variant<ABInsight, ABInsightUnavailable, ABInsightLoading>;

namespace insight {
inline const QString kAction = QStringLiteral("abInsight");
inline const QString noScreenshots = QStringLiteral("No screenshots");
inline const QString couldNotRead = QStringLiteral("Couldn't read this test right now");
inline const QString budgetUsed = QStringLiteral("This month's AI budget is used up");
inline const QString aiOff = QStringLiteral("AI insights are off");
} // namespace insight

// Whether a test gets an insight request at all: screenshots listed under "Original" (the key alone
// counts) and not a draft.
bool asksInsight(const ABTest &test, const QDateTime &now);
// The test's screenshots of the original are known and not empty: otherwise "No screenshots" with
// no request.
bool hasOriginalScreenshots(const ABTest &test);
// The state an action answer (the JSON of its data) gives.
ABInsightState insightStateFromAnswer(const QByteArray &data);
// The action's arguments: the test's facts and, per variant with screenshots, its numbers.
JSONValue::Object insightPayload(const ABTest &test, const std::optional<QList<ABVariant>> &variants, const QDateTime &now);

} // namespace velmora::abtests
