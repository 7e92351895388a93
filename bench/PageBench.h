#pragma once

#include "store/TrackedApp.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSize>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

namespace velmora::pagebench {

// One page's benchmark cases, with the page's own functions type-erased. decode parses and decodes the
// bytes and drops the result, false when they do not decode; buildModel builds the model from a payload
// decoded once; makeWidget makes the page widget from a model built once.
struct Hooks
{
    std::function<bool(const QByteArray &)> decode;
    std::function<void()> buildModel;
    std::function<std::unique_ptr<QWidget>()> makeWidget;
};

// Registers `name`: decoding the bytes timed against a bare QJsonDocument parse of the same bytes in the
// same iterations, the ratio reported as the counter "vs_parse". decode returns false when the bytes do
// not decode.
void registerDecodeCase(const std::string &name, const QByteArray &bytes,
                        const std::function<bool(const QByteArray &)> &decode);

// Registers "<page>/decode" (as registerDecodeCase), "<page>/model", "<page>/layout" (make the widget and
// lay it out whole: at the width of `size` and its own full height, at least that of `size`) and
// "<page>/paint" (make the widget, lay it out at `size` and paint it into an image).
void registerCases(const std::string &page, const QByteArray &fixture, const Hooks &hooks, QSize size);

// Lays a page out at `width` and its own full height (at least `minHeight`), every layout in it set.
void layOutWhole(QWidget &page, int width, int minHeight);

// Registers "<page>/refresh_equal" and "<page>/refresh_one_changed": the widget made by `make` and laid
// out at `size`, then fed again and again by `feed`, with `changed` false each time (an equal payload,
// which should cost next to nothing), or false and true in turn (one card's data changes back and forth).
void registerRefreshCases(const std::string &page, const std::function<std::unique_ptr<QWidget>()> &make,
                          const std::function<void(QWidget &, bool changed)> &feed, QSize size);

// decode: QByteArray -> std::optional<Payload>; buildModel: Payload -> Model;
// makeWidget: Model -> std::unique_ptr<QWidget-derived>.
template<class Decode, class BuildModel, class MakeWidget>
void registerPage(const std::string &page, const QByteArray &fixture, Decode decode, BuildModel buildModel,
                  MakeWidget makeWidget, QSize size)
{
    using Payload = typename std::invoke_result_t<Decode, const QByteArray &>::value_type;
    using Model = std::invoke_result_t<BuildModel, const Payload &>;
    // The payload and the model are made on first use, once the application exists.
    auto payload = std::make_shared<std::optional<Payload>>();
    auto model = std::make_shared<std::optional<Model>>();
    auto payloadOnce = [=]() -> const Payload & {
        if (!*payload)
            *payload = decode(fixture);
        return payload->value();
    };
    Hooks hooks;
    hooks.decode = [=](const QByteArray &bytes) { return decode(bytes).has_value(); };
    hooks.buildModel = [=] {
        auto built = buildModel(payloadOnce());
        benchmark::DoNotOptimize(built);
    };
    hooks.makeWidget = [=]() -> std::unique_ptr<QWidget> {
        if (!*model)
            *model = buildModel(payloadOnce());
        return makeWidget(**model);
    };
    registerCases(page, fixture, hooks, size);
}

// The feeds of an all-apps page's refresh cases: `count` apps ("a0", "a1", ...) that each show one
// payload, and the same with one app's payload changed.
template<class Payload>
struct AppsFeeds
{
    QList<TrackedApp> apps;
    QHash<QString, Payload> same;
    QHash<QString, Payload> changed;
};

// `change` edits the payload of the app at `changedAt`.
template<class Payload, class Change>
AppsFeeds<Payload> appsFeeds(int count, const Payload &payload, int changedAt, Change change)
{
    AppsFeeds<Payload> feeds;
    for (int i = 0; i < count; ++i) {
        TrackedApp app;
        app.id = QStringLiteral("a%1").arg(i);
        app.name = QStringLiteral("App %1").arg(i);
        feeds.apps.append(app);
        feeds.same.insert(app.id, payload);
    }
    feeds.changed = feeds.same;
    change(feeds.changed[feeds.apps.at(changedAt).id]);
    return feeds;
}

// What the development service answers for an account view ("/api/v1/mac/overview") with the query
// ("period=month"), built for a fixed day so every run decodes the same bytes.
QByteArray sample(const QByteArray &path, const QString &query);
// The development service's per-app view `view` of the demo account's first own app.
QByteArray appSample(const QString &view, const QString &query);

// A benchmark program's main: runs every registered benchmark in an application on the offscreen
// platform with the design kit's fonts; registerPages adds page cases once the application exists.
int run(int argc, char **argv, const std::function<void()> &registerPages);

} // namespace velmora::pagebench
