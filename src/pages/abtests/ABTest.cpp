/*
 * Turns an A/B test's state text and dates into what the pages show, and reads and writes the test
 * as JSON. The derived values take the current moment as an argument and store nothing, so one
 * test can change phase or day between two calls. Label and colour both switch on phase(), while
 * the day number and the day range share one check for a start and one rule for where the run
 * ends. JSON dates go through the strict parser and the UTC writer near the end.
 */
#include "pages/abtests/ABTest.h"

#include "service/DayStrings.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>

namespace velmora::abtests {

namespace {

constexpr qint64 kDaySeconds = 86'400;

// The earlier of the end date and now: how far a test has run.
QDateTime runEnd(const ABTest &test, const QDateTime &now)
{
    return test.endDate && *test.endDate < now ? *test.endDate : now;
}

// False without a start date; a start equal to now counts. Callers dereference startDate once this
// is true.
bool hasStarted(const ABTest &test, const QDateTime &now)
{
    return test.startDate && *test.startDate <= now;
}

} // namespace

ABTest::Phase ABTest::phase(const QDateTime &now) const
{
    // The state text is asked before the dates, so a stopped test is finished even with its end
    // date still ahead. A state not named here, such as APPROVED, is settled by the dates below.
    if (state == u"COMPLETED" || state == u"STOPPED")
        return Phase::finished;
    if (state == u"WAITING_FOR_REVIEW" || state == u"IN_REVIEW" || state == u"READY_FOR_REVIEW")
        return Phase::review;
    if (state == u"REJECTED" || state == u"PREPARE_FOR_SUBMISSION")
        return Phase::draft;
    // The end is tested before the start: a test with both dates in the past would otherwise count
    // as running.
    if (endDate && *endDate <= now)
        return Phase::finished;
    if (hasStarted(*this, now))
        return Phase::running;
    return Phase::draft;
}

QString ABTest::phaseLabel(const QDateTime &now) const
{
    switch (phase(now)) {
    case Phase::running:
        return QStringLiteral("Running");
    case Phase::review:
        return QStringLiteral("Waiting for review");
    case Phase::draft:
        if (state == u"APPROVED" || state == u"ACCEPTED")
            return QStringLiteral("Approved");
        if (state == u"REJECTED")
            return QStringLiteral("Rejected");
        return QStringLiteral("Draft");
    case Phase::finished:
        return state == u"STOPPED" ? QStringLiteral("Stopped") : QStringLiteral("Completed");
    }
    return {};
}

DynamicColor ABTest::phaseColor(const QDateTime &now) const
{
    switch (phase(now)) {
    case Phase::running:
        return RDColor::good;
    case Phase::review:
        return RDColor::warn;
    case Phase::draft:
        return state == u"REJECTED" ? RDColor::bad : RDColor::accent;
    case Phase::finished:
        return RDColor::muted;
    }
    return RDColor::muted;
}

std::optional<qint64> ABTest::dayNumber(const QDateTime &now) const
{
    if (!hasStarted(*this, now))
        return std::nullopt;
    const qint64 days = startDate->secsTo(runEnd(*this, now)) / kDaySeconds; // truncates toward zero
    // 47 hours after the start gives 169200 / 86400 = 1, so day 2. The lower bound matters when
    // the end date lies before the start and the difference is negative.
    return std::max<qint64>(days + 1, 1);
}

qint64 ABTest::plannedDays() const
{
    if (!startDate || !endDate)
        return 90;
    // Rounding absorbs an hour lost or gained to a clock change: 7772400 seconds, 90 days less an
    // hour, is 89.96 and becomes 90.
    const double days = std::round(double(startDate->secsTo(*endDate)) / double(kDaySeconds));
    return std::max<qint64>(qint64(days), 1);
}

std::optional<std::pair<QString, QString>> ABTest::dayRange(const QDateTime &now) const
{
    if (!hasStarted(*this, now))
        return std::nullopt;
    return std::pair { pacificDayString(*startDate), pacificDayString(runEnd(*this, now)) };
}

ABTest ABTest::fromJson(const JsonReader &in)
{
    ABTest test;
    if (!in.expectObject())
        return test;
    test.id = in["id"].required<QString>();
    test.appId = in["appId"].required<QString>();
    test.name = in["name"].required<QString>();
    test.state = in["state"].required<QString>();
    test.trafficProportion = in["trafficProportion"].optional<qint64>();
    for (auto [key, date] : { std::pair { "startDate", &test.startDate }, std::pair { "endDate", &test.endDate } }) {
        const JsonReader member = in[key];
        // An absent date leaves the field empty without an error; text that does not parse also
        // leaves it empty but is reported on that member.
        if (const auto text = member.optional<QString>()) {
            *date = parseInternetDate(*text);
            if (!*date)
                member.fail(QStringLiteral("is not an internet date-time"));
        }
    }
    test.treatments = in["treatments"].required<QStringList>();
    test.shots = in["shots"].optional<QMap<QString, QStringList>>();
    test.locale = in["locale"].optional<QString>();
    return test;
}

QJsonObject ABTest::toJson() const
{
    QJsonObject object { { QStringLiteral("id"), id }, { QStringLiteral("appId"), appId },
        { QStringLiteral("name"), name }, { QStringLiteral("state"), state },
        { QStringLiteral("treatments"), QJsonArray::fromStringList(treatments) } };
    if (trafficProportion)
        object.insert(QStringLiteral("trafficProportion"), *trafficProportion);
    if (startDate)
        object.insert(QStringLiteral("startDate"), internetDateText(*startDate));
    if (endDate)
        object.insert(QStringLiteral("endDate"), internetDateText(*endDate));
    if (shots) {
        QJsonObject byVariant;
        for (auto it = shots->cbegin(); it != shots->cend(); ++it)
            byVariant.insert(it.key(), QJsonArray::fromStringList(it.value()));
        object.insert(QStringLiteral("shots"), byVariant);
    }
    if (locale)
        object.insert(QStringLiteral("locale"), *locale);
    return object;
}

QString pacificDayString(const QDateTime &date)
{
    return formatDay(date, losAngelesTimeZone());
}

std::optional<QDateTime> parseInternetDate(QStringView text)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})(?:\.(\d{1,9}))?(Z|[+-](\d{2}):(\d{2}))$)"));
    const QRegularExpressionMatch match = pattern.match(text.toString());
    if (!match.hasMatch())
        return std::nullopt;
    auto number = [&](int group) { return match.capturedView(group).toInt(); };
    const QDate day(number(1), number(2), number(3));
    const int hour = number(4), minute = number(5), second = number(6);
    // The pattern checks only the shape of the digits, so 30 February or hour 25 is turned away
    // here. A leap second, written as 60, is refused too.
    if (!day.isValid() || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    int millis = 0;
    // Padded, then cut to three digits: "5" becomes "500" and so 500 ms, while "123456" is cut to
    // 123, not rounded.
    if (const QStringView fraction = match.capturedView(7); !fraction.isEmpty())
        millis = QString(fraction.toString() + QStringLiteral("00")).left(3).toInt();
    int offsetSeconds = 0;
    if (match.capturedView(8) != u"Z") {
        const int offsetHours = number(9), offsetMinutes = number(10);
        if (offsetHours > 23 || offsetMinutes > 59)
            return std::nullopt;
        // The sign covers hours and minutes together: -07:30 gives (7 * 60 + 30) * 60 * -1 =
        // -27000 seconds.
        offsetSeconds = (offsetHours * 60 + offsetMinutes) * 60 * (match.capturedView(8).startsWith(u'-') ? -1 : 1);
    }
    const QDateTime local(day, QTime(hour, minute, second, millis), QTimeZone(offsetSeconds));
    return local.toUTC();
}

QString internetDateText(const QDateTime &date)
{
    // Fractions of a second are dropped, so a date read with .750 is written back as the whole
    // second.
    return date.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QLatin1Char('Z');
}

QString ABTestError::noKeyText()
{
    return QStringLiteral("Connect App Store Connect in Settings to see your A/B tests.");
}

} // namespace velmora::abtests
