/*
 * Builds the JSON and the app records that tests of the countries view start from.
 * countryStatJson() makes one country row, countriesJson() sets such rows into a whole answer, and
 * countriesPayload() passes that through loadFixture() to get the typed payload. A test can edit
 * the JSON before the last step to vary a single value.
 */
#pragma once

#include "pages/keywords/CountriesPayload.h"
#include "store/TrackedApp.h"
#include "support/FixtureLoader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace velmora::test {

using namespace Qt::StringLiterals;

// The name and flag derive from the code: "gb" gives "GB land" and "GB". The median and check date
// are JSON values so a caller can pass null, while aheadOfHome and best are the same in every row.
inline QJsonObject countryStatJson(const QString &country, const QString &kind, qint64 checked, qint64 ranked, qint64 top10, qint64 top3,
                                   const QJsonValue &median, const QJsonValue &checkedOn = QStringLiteral("2024-03-05"))
{
    return QJsonObject {
        { u"country"_s, country }, { u"name"_s, QString(country.toUpper() + QStringLiteral(" land")) }, { u"flag"_s, country.toUpper() },
        { u"kind"_s, kind }, { u"checkedOn"_s, checkedOn }, { u"checked"_s, checked }, { u"ranked"_s, ranked }, { u"top10"_s, top10 },
        { u"top3"_s, top3 }, { u"medianRank"_s, median }, { u"aheadOfHome"_s, 1 },
        { u"best"_s, QJsonArray { QJsonObject { { u"term"_s, u"notes"_s }, { u"rank"_s, 3 } } } },
    };
}

// One app at home in the US, tracking Great Britain and Germany, with a scan that found Canada.
inline QJsonObject countriesJson()
{
    // The rows are chosen for their edge cases. Home comes second among the tracked countries and
    // carries a time with an offset instead of a plain date; Germany has neither a median nor a
    // check date. In the grid, k1 holds a null rank for gb but no de key at all, and k2 and k3 tie
    // at rank 2 in the US. The scan writes "GB" in capitals against the tracked "gb", and has "au"
    // with nothing checked.
    return QJsonObject {
        { u"homeCountry"_s, u"us"_s },
        { u"headline"_s, u"Strongest at home."_s },
        { u"tracked"_s, QJsonArray { countryStatJson(u"gb"_s, u"tracked"_s, 20, 12, 4, 1, 18),
                                  countryStatJson(u"us"_s, u"home"_s, 20, 15, 6, 2, 12, u"2024-03-07T09:00:00-08:00"_s),
                                  countryStatJson(u"de"_s, u"tracked"_s, 20, 3, 0, 0, QJsonValue::Null, QJsonValue::Null) } },
        { u"grid"_s, QJsonArray {
                      QJsonObject { { u"keywordId"_s, u"k1"_s }, { u"term"_s, u"field notes"_s }, { u"ranks"_s, QJsonObject { { u"us"_s, 4 }, { u"gb"_s, QJsonValue::Null } } } },
                      QJsonObject { { u"keywordId"_s, u"k2"_s }, { u"term"_s, u"notes 10"_s }, { u"ranks"_s, QJsonObject { { u"us"_s, 2 }, { u"gb"_s, 2 }, { u"de"_s, 9 } } } },
                      QJsonObject { { u"keywordId"_s, u"k3"_s }, { u"term"_s, u"Notes 2"_s }, { u"ranks"_s, QJsonObject { { u"us"_s, 2 } } } },
                  } },
        { u"scan"_s, QJsonObject { { u"createdAt"_s, u"2024-02-28"_s }, { u"keywordCount"_s, 10 },
                                { u"home"_s, countryStatJson(u"us"_s, u"home"_s, 10, 9, 5, 2, 7) },
                                { u"countries"_s, QJsonArray { countryStatJson(u"ca"_s, u"scan"_s, 10, 8, 4, 1, 9),
                                                            countryStatJson(u"GB"_s, u"scan"_s, 10, 9, 6, 3, 5),
                                                            countryStatJson(u"au"_s, u"scan"_s, 0, 0, 0, 0, QJsonValue::Null) } } } },
        { u"pendingChecks"_s, 2 },
        { u"nextScanAt"_s, u"2024-03-06"_s },
    };
}

inline keywords::CountriesPayload countriesPayload(const QJsonObject &json = countriesJson())
{
    return loadFixture<keywords::CountriesPayload>(QJsonValue(json));
}

// Leaves the App Store id and the parent app at their defaults, even for a competitor.
inline TrackedApp countriesApp(const QString &id, bool competitor = false)
{
    TrackedApp app;
    app.id = id;
    app.name = QStringLiteral("App ") + id;
    app.country = QStringLiteral("us");
    app.isCompetitor = competitor;
    return app;
}

} // namespace velmora::test
