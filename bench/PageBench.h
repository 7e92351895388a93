#pragma once

#include "platform/Json.h"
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
#include <utility>

namespace velmora::pagebench {

// Where a page is drawn: the window at its default size (1280x800) less the sidebar and its divider.
inline constexpr QSize kPageArea(1280 - 241, 800);

// The size of the development service's demo account, which the page samples take as the largest an
// account believably holds: its own apps, the rivals it follows, and its heaviest app (the first) with
// its rivals, tracked searches and storefronts. Printed in each benchmark program's context.
struct DemoSize
{
    int ownApps = 0;
    int rivals = 0;
    int searches = 0;
    int heaviestRivals = 0;
    int heaviestSearches = 0;
    int heaviestStorefronts = 0;
};
const DemoSize &demoSize();

// One page's benchmark cases, with the page's own functions type-erased. decode parses and decodes the
// bytes and drops the result, false when they do not decode; buildModel builds the model from a payload
// decoded once; makeWidget makes the page widget from a model built once; makeFromPayload builds the
// model from a payload decoded once and makes the widget from it, all the main thread does for a page.
struct Hooks
{
    std::function<bool(const QByteArray &)> decode;
    std::function<void()> buildModel;
    std::function<std::unique_ptr<QWidget>()> makeWidget;
    std::function<std::unique_ptr<QWidget>()> makeFromPayload;
};

// Registers `name`: decoding the bytes timed against a bare QJsonDocument parse of the same bytes in the
// same iterations, the ratio reported as the counter "vs_parse". decode returns false when the bytes do
// not decode.
void registerDecodeCase(const std::string &name, const QByteArray &bytes,
                        const std::function<bool(const QByteArray &)> &decode);

// Registers "<page>/parse" (a bare QJsonDocument parse of the fixture), "<page>/decode" (as
// registerDecodeCase), "<page>/model", "<page>/layout" (make the widget and lay it out whole: at the width
// of `size` and its own full height, at least that of `size`), "<page>/paint" (make the widget, lay it
// out at `size` and paint it into an image) and "<page>/total" (model, widget, layout and paint: what the
// main thread does to show the page once the payload is decoded on the pool).
void registerCases(const std::string &page, const QByteArray &fixture, const Hooks &hooks, QSize size = kPageArea);

// Registers "<page>/parse" alone: a bare QJsonDocument parse of `bytes`.
void registerParseCase(const std::string &page, const QByteArray &bytes);

// Registers "<page>/paint" and "<page>/total" for a page whose model and widget come from elsewhere
// than registerPage: `make` makes the widget from a model built once, `makeFromPayload` builds the model
// too.
void registerPaintCases(const std::string &page, const std::function<std::unique_ptr<QWidget>()> &make,
                        const std::function<std::unique_ptr<QWidget>()> &makeFromPayload, QSize size = kPageArea);

// Lays a page out at `width` and its own full height (at least `minHeight`), every layout in it set.
void layOutWhole(QWidget &page, int width, int minHeight);

// Registers "<page>/refresh_equal" and "<page>/refresh_changed": the widget made by `make` and laid
// out at `size`, then fed again and again by `feed`, with `changed` false each time (an equal payload,
// which should cost next to nothing), or false and true in turn (one card's data changes back and forth).
void registerRefreshCases(const std::string &page, const std::function<std::unique_ptr<QWidget>()> &make,
                          const std::function<void(QWidget &, bool changed)> &feed, QSize size = kPageArea);

// The bytes decoded as the page's loader decodes them; none when they do not decode.
template<class Payload>
std::optional<Payload> decoded(const QByteArray &bytes)
{
    auto result = decodeJson<Payload>(bytes);
    return result ? std::optional<Payload>(std::move(*result)) : std::nullopt;
}

// What a refresh case feeds: the input `make` makes (with `changed` false) or a copy that `change`
// changed (true), both made on first use, once the application exists.
template<class Input>
std::function<const Input &(bool changed)> equalAndChanged(std::function<Input()> make, std::function<void(Input &)> change)
{
    auto inputs = std::make_shared<std::optional<std::pair<Input, Input>>>();
    return [inputs, make = std::move(make), change = std::move(change)](bool changed) -> const Input & {
        if (!*inputs) {
            Input equal = make();
            Input other = equal;
            change(other);
            *inputs = std::pair { std::move(equal), std::move(other) };
        }
        return changed ? (*inputs)->second : (*inputs)->first;
    };
}

// decode: QByteArray -> std::optional<Payload>; buildModel: Payload -> Model;
// makeWidget: Model -> std::unique_ptr<QWidget-derived>.
template<class Decode, class BuildModel, class MakeWidget>
void registerPage(const std::string &page, const QByteArray &fixture, Decode decode, BuildModel buildModel,
                  MakeWidget makeWidget, QSize size = kPageArea)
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
    hooks.makeFromPayload = [=]() -> std::unique_ptr<QWidget> {
        const auto built = buildModel(payloadOnce());
        return makeWidget(built);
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
// The development service's per-app view `view` of the demo account's own app `index` (the first, the
// heaviest, by default).
QByteArray appSample(const QString &view, const QString &query, int index = 0);

// The development service's view `view` of every own app of the demo account but the heaviest, decoded
// once: the other apps' answers of a page of all apps, which came before the heaviest one's.
template<class Decode>
auto otherAppPayloads(const QString &view, const QString &query, Decode decode)
{
    using Payload = typename std::invoke_result_t<Decode, const QByteArray &>::value_type;
    QList<Payload> payloads;
    for (int i = 1; i < demoSize().ownApps; ++i) {
        std::optional<Payload> decoded = decode(appSample(view, query, i));
        if (!decoded)
            qFatal("the development service's %s view of app %d does not decode", qPrintable(view), i);
        payloads.append(std::move(*decoded));
    }
    return payloads;
}

// A benchmark program's main: runs every registered benchmark in an application on the offscreen
// platform with the design kit's fonts; registerPages adds page cases once the application exists.
int run(int argc, char **argv, const std::function<void()> &registerPages);

} // namespace velmora::pagebench
