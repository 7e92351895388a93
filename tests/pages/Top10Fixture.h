/*
 * Supplies the Top 10 page's tests with release columns as JSON, the payload decoded from them,
 * and a ready-made rank comparison. Columns are built one at a time and listed from oldest to
 * newest, with ranks keyed by keyword id; the comparison is filled directly instead of being
 * decoded. Its ranks for k1 and k2 match the first and last columns.
 */
#pragma once

#include "pages/shared/ranks/RankCompareData.h"
#include "pages/top10/Top10Payload.h"
#include "store/TrackedApp.h"
#include "support/FixtureLoader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace velmora::test {

using namespace Qt::StringLiterals;

// The version is a QJsonValue so that a column can carry null in its place.
inline QJsonObject releaseColumnJson(const QJsonValue &version, const QString &date, const QJsonObject &ranks, bool sinceTracking = false,
                                     bool provisional = false)
{
    // The window starts and ends on the release date, while "days" stays 14; neither follows from
    // the other.
    return QJsonObject {
        { u"version"_s, version }, { u"date"_s, date }, { u"dateKind"_s, u"live"_s },
        { u"window"_s, QJsonObject { { u"start"_s, date }, { u"end"_s, date } } }, { u"days"_s, 14 }, { u"provisional"_s, provisional },
        { u"ranks"_s, ranks }, { u"title"_s, u"Fieldnotes"_s }, { u"subtitle"_s, QJsonValue::Null }, { u"keywordsField"_s, u"trail,notes"_s },
        { u"changes"_s, QJsonArray { QJsonObject { { u"field"_s, u"title"_s }, { u"added"_s, QJsonArray { u"trail"_s } }, { u"removed"_s, QJsonArray {} } } } },
        { u"sinceTracking"_s, sinceTracking },
    };
}

// Three releases: k1 climbs into the top 10, k2 drops out after the second, k3 stays at the top.
inline QJsonObject releasesJson()
{
    // Ids and ranks do not line up exactly. k4 has a null rank in the second column and is absent
    // from the others, k5 is ranked 2 in the last column without being in "keywords", and k1 is
    // listed twice with different terms. The last column has no version and is the provisional
    // one.
    return QJsonObject {
        { u"releaseColumns"_s, QJsonArray {
              releaseColumnJson(u"1.0"_s, u"2024-01-10"_s, QJsonObject { { u"k1"_s, 12 }, { u"k2"_s, 3 }, { u"k3"_s, 1 } }, true),
              releaseColumnJson(u"1.1"_s, u"2024-02-10"_s, QJsonObject { { u"k1"_s, 7 }, { u"k2"_s, 5 }, { u"k3"_s, 1 }, { u"k4"_s, QJsonValue::Null } }),
              releaseColumnJson(QJsonValue::Null, u"2024-03-05"_s, QJsonObject { { u"k1"_s, 4 }, { u"k2"_s, 14 }, { u"k3"_s, 1 }, { u"k5"_s, 2 } }, false, true),
          } },
        { u"keywords"_s, QJsonArray { QJsonObject { { u"id"_s, u"k1"_s }, { u"term"_s, u"trail"_s } }, QJsonObject { { u"id"_s, u"k2"_s }, { u"term"_s, u"notes"_s } },
                                   QJsonObject { { u"id"_s, u"k3"_s }, { u"term"_s, u"field notes"_s } }, QJsonObject { { u"id"_s, u"k4"_s }, { u"term"_s, u"hiking"_s } },
                                   QJsonObject { { u"id"_s, u"k1"_s }, { u"term"_s, u"duplicate"_s } } } },
        { u"timeline"_s, QJsonArray {} },
    };
}

// Without an argument it decodes the three releases above; pass a changed copy of that object to
// vary them.
inline top10::Top10Payload top10Payload(const QJsonObject &json = releasesJson())
{
    return loadFixture<top10::Top10Payload>(QJsonValue(json));
}

// `before` has three states: an empty outer optional, as for k3 below; an outer one holding an
// empty inner one; and a rank. Passing std::nullopt gives the first and std::optional<qint64>()
// the second, so the two are not interchangeable.
inline ranks::RankCompareData::Pair rankPair(std::optional<std::optional<qint64>> before, std::optional<qint64> after)
{
    return ranks::RankCompareData::Pair { before, after };
}

// The comparison of the worked example: k1 entered, k2 left, k3 new in the top 10.
inline ranks::RankCompareData compareData()
{
    ranks::RankCompareData data;
    data.latest = QStringLiteral("2024-03-05");
    // k1 goes from 12 to 4 and k2 from 3 to 14, crossing the limit of 10 in opposite directions.
    // Wrapping 12 and 3 in std::optional<qint64> fills the inner level of the pair.
    data.ranks = QMap<QString, ranks::RankCompareData::Pair> {
        { u"k1"_s, rankPair(std::optional<qint64>(12), 4) },
        { u"k2"_s, rankPair(std::optional<qint64>(3), 14) },
        { u"k3"_s, rankPair(std::nullopt, 2) },
    };
    return data;
}

// Name and id stay linked, so id "a" gives "App a"; the remaining members keep their defaults.
inline TrackedApp top10App(const QString &id)
{
    TrackedApp app;
    app.id = id;
    app.name = QStringLiteral("App ") + id;
    app.country = QStringLiteral("us");
    return app;
}

} // namespace velmora::test
