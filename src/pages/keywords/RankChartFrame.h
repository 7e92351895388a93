#pragma once

#include "pages/keywords/DeepDiveChart.h"

#include <QList>
#include <QPolygonF>
#include <QRectF>

#include <optional>

// What the rank chart draws at one moment of a change: the parts that move when an app is put on the
// chart or taken off (the lines, the rank scale, the top-ten band, the release rules and the post
// markers), each with its opacity.
namespace velmora::keywords::rankchart {

struct FrameLine
{
    Line line;
    double opacity = 1;
    friend bool operator==(const FrameLine &, const FrameLine &) = default;
};

struct FrameTick
{
    Tick tick;
    double opacity = 1;
};

struct FrameRule
{
    Rule rule;
    double opacity = 1;
    friend bool operator==(const FrameRule &, const FrameRule &) = default;
};

struct FrameMarker
{
    QPointF at;
    double opacity = 1;
    friend bool operator==(const FrameMarker &, const FrameMarker &) = default;
};

struct Frame
{
    QList<FrameLine> lines; // drawn in order: the user's app last, on top
    QList<FrameTick> yTicks;
    std::optional<QRectF> topTen;
    QList<QPointF> ownDots;
    QList<FrameRule> releases;
    QList<FrameMarker> postMarkers;
};

Frame frameOf(const Scene &scene);

// The frame `progress` of the way from `from` to `to` (0 gives `from`, 1 gives `to`; a spring may
// pass 1 a little). A line on both sides glides when its points match one to one, else takes its new
// points; a line on one side only fades; a rank label on both sides glides, others cross-fade; release
// rules and post markers glide when both sides have as many, else cross-fade.
// Whatever has faded out by 1 is left out.
Frame blendedFrame(const Frame &from, const Frame &to, double progress);

} // namespace velmora::keywords::rankchart
