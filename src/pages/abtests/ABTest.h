#pragma once

#include "design/Palette.h"
#include "platform/Json.h"

#include <QDateTime>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace velmora::abtests {

// Screenshot addresses by variant: "Original" for the live product page, else a treatment's name.
using VariantShots = QMap<QString, QStringList>;

inline const QString kOriginal = QStringLiteral("Original");

// One product page optimization experiment of one tracked app, as App Store Connect describes it. Built
// afresh on every load; phase, day and range are derived from the moment they are asked for.
struct ABTest
{
    enum class Phase { running = 0, review = 1, draft = 2, finished = 3 };

    QString id;
    QString appId; // the service's id of the tracked app
    QString name;
    QString state; // App Store Connect's state text, unchanged
    std::optional<qint64> trafficProportion;
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    QStringList treatments;
    std::optional<VariantShots> shots;
    std::optional<QString> locale;

    Phase phase(const QDateTime &now) const;
    QString phaseLabel(const QDateTime &now) const;
    DynamicColor phaseColor(const QDateTime &now) const;
    // 1-based day of a started test: elapsed 24-hour periods up to the earlier of the end and now.
    std::optional<qint64> dayNumber(const QDateTime &now) const;
    // Whole days from start to end, at least 1; 90 without both dates.
    qint64 plannedDays() const;
    // The Pacific day strings of the start and of the earlier of the end and now.
    std::optional<std::pair<QString, QString>> dayRange(const QDateTime &now) const;

    // The fixture form: the field names as keys, optional fields only when present.
    static ABTest fromJson(const JsonReader &in);
    QJsonObject toJson() const;

    friend bool operator==(const ABTest &, const ABTest &) = default;
};

// The App Store Connect reporting day of an instant ("yyyy-MM-dd", America/Los_Angeles).
QString pacificDayString(const QDateTime &date);

// An ISO 8601 internet date-time with "Z" or a numeric offset, with or without fractional seconds; the
// instant in UTC. Anything else (a bare day, no zone) gives nothing.
std::optional<QDateTime> parseInternetDate(QStringView text);
// The instant as "yyyy-MM-ddTHH:mm:ssZ" in UTC.
QString internetDateText(const QDateTime &date);

// The failure of the experiments chain that is its own: no App Store Connect key is stored.
struct ABTestError
{
    static QString noKeyText();
};

} // namespace velmora::abtests
