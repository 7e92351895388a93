// Decoding an overview-sized document through the typed reader, against the bare parse of the same
// bytes (the floor every decoder pays). "typedDecodeVsParse" times both in the same iterations, so its
// "vs_parse" ratio holds on a busy machine where the separate medians drift.
#include "PageBench.h"

#include "platform/Json.h"

#include <QJsonDocument>

#include <benchmark/benchmark.h>

using namespace velmora;

namespace {

// Innermost record of the sample. Like the two types below, it returns a default object when the
// JSON is not an object, before looking up any key.
struct Point
{
    QString day;
    qint64 value = 0;
    std::optional<double> rate;
    static Point fromJson(const JsonReader &in)
    {
        Point point;
        if (!in.expectObject())
            return point;
        point.day = in["day"].required<QString>();
        point.value = in["value"].required<qint64>();
        point.rate = in["rate"].optional<double>();
        return point;
    }
};

// Holds its points by value, so decoding one series of the sample fills a list of 365 points.
struct Series
{
    QString name;
    QList<Point> points;
    std::optional<QString> note;
    static Series fromJson(const JsonReader &in)
    {
        Series series;
        if (!in.expectObject())
            return series;
        series.name = in["name"].required<QString>();
        series.points = in["points"].required<QList<Point>>();
        // Read with lenient, where the name uses required and a point's rate uses optional, so the
        // sample goes through all three ways of reading a field.
        series.note = in["note"].lenient<QString>();
        return series;
    }
};

// Root of the decode: its list of series leads to Series::fromJson, and that one's list to
// Point::fromJson. One pass over the sample makes 48 series and 17,520 points.
struct Overview
{
    QString period;
    QList<Series> apps;
    static Overview fromJson(const JsonReader &in)
    {
        Overview overview;
        if (!in.expectObject())
            return overview;
        overview.period = in["period"].required<QString>();
        overview.apps = in["apps"].required<QList<Series>>();
        return overview;
    }
};

// About 1 MB: 12 apps × 4 series × 365 days.
QByteArray overviewDocument()
{
    QByteArray json = R"({"period":"year","apps":[)";
    // The 12 × 4 series lie flat in one "apps" array. A comma goes before each element except the
    // first, here and in the inner loop, because JSON allows no trailing comma.
    for (int s = 0; s < 48; ++s) {
        if (s)
            json += ',';
        json += R"({"name":"Series )" + QByteArray::number(s) + R"(","note":"sample","points":[)";
        for (int d = 0; d < 365; ++d) {
            if (d)
                json += ',';
            // Day 30 of series 2 gives "2026-01-12", value 1112 and rate 0.31. Adding 10 keeps the
            // day part at two digits, so the day strings are equally long; Point reads them as
            // plain text.
            json += R"({"day":"2026-01-)" + QByteArray::number(d % 28 + 10) + R"(","value":)"
                + QByteArray::number(d * 37 + s) + R"(,"rate":0.)" + QByteArray::number(d % 97 + 1) + '}';
        }
        json += "]}";
    }
    json += "]}";
    return json;
}

// Times Qt's parser alone, on the bytes typedDecode also reads.
void bareParse(benchmark::State &state)
{
    const QByteArray json = overviewDocument();
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(json));
    state.SetBytesProcessed(qint64(state.iterations()) * json.size());
}

void typedDecode(benchmark::State &state)
{
    const QByteArray json = overviewDocument();
    for (auto _ : state) {
        auto decoded = decodeJson<Overview>(json);
        if (!decoded)
            state.SkipWithError("the sample did not decode");
        // Keeps the compiler from dropping a decode whose result is not used otherwise.
        benchmark::DoNotOptimize(decoded);
    }
    state.SetBytesProcessed(qint64(state.iterations()) * json.size());
}

// BENCHMARK_MAIN offers no place to register further cases, so the initialiser of this constant
// does it before main starts. The value itself is never read.
[[maybe_unused]] const bool registeredRatio = [] {
    pagebench::registerDecodeCase("typedDecodeVsParse", overviewDocument(),
                                  [](const QByteArray &bytes) { return decodeJson<Overview>(bytes).hasValue(); });
    return true;
}();

} // namespace

// No repetitions are set here, so the aggregates-only setting takes effect only when the command
// line asks for several.
BENCHMARK(bareParse)->Unit(benchmark::kMillisecond)->ReportAggregatesOnly(true);
BENCHMARK(typedDecode)->Unit(benchmark::kMillisecond)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
