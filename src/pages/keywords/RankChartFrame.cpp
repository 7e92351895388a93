/*
 * Works out what the rank chart shows part of the way through a change. A scene at rest first
 * becomes a frame with its parts at full opacity; two frames are then blended by a progress value,
 * pairing lines by app, rank labels by text, and marks and dots by place. Paired parts move, and
 * most of the others fade. Opacities are scaled from those in the starting frame, so a blended
 * frame can itself be the start of the next change.
 */
#include "pages/keywords/RankChartFrame.h"

#include <algorithm>

namespace velmora::keywords::rankchart {

namespace {

// Not clamped: 10 to 20 at 1.05 gives 20.5. Callers switch to the target at 1, and opacities go
// through rankFrameOpacity.
double rankFrameLerp(double a, double b, double t)
{
    return a + (b - a) * t;
}

QPointF rankFrameLerp(QPointF a, QPointF b, double t)
{
    return {rankFrameLerp(a.x(), b.x(), t), rankFrameLerp(a.y(), b.y(), t)};
}

QPolygonF rankFrameLerp(const QPolygonF &a, const QPolygonF &b, double t)
{
    // Points are paired by index, so with different counts there is no sensible path between them
    // and the new shape is taken at once.
    if (a.size() != b.size())
        return b;
    QPolygonF out(b.size());
    for (qsizetype i = 0; i < b.size(); ++i)
        out[i] = rankFrameLerp(a[i], b[i], t);
    return out;
}

QList<QPointF> rankFrameLerp(const QList<QPointF> &a, const QList<QPointF> &b, double t)
{
    if (a.size() != b.size())
        return b;
    QList<QPointF> out;
    out.reserve(b.size());
    for (qsizetype i = 0; i < b.size(); ++i)
        out.append(rankFrameLerp(a[i], b[i], t));
    return out;
}

// The own flag is part of the match: the same app id with a different flag counts as another line,
// and the two cross-fade.
bool sameRankLine(const Line &a, const Line &b)
{
    return a.appStoreId == b.appStoreId && a.own == b.own;
}

double rankFrameOpacity(double value)
{
    return std::clamp(value, 0.0, 1.0);
}

// Marks matched by place: as many on both sides glide, else the old ones fade out under the new ones
// fading in.
template<class Mark, class Glide>
QList<Mark> rankFrameMarks(const QList<Mark> &from, const QList<Mark> &to, double t, Glide glide)
{
    if (t >= 1)
        return to;
    QList<Mark> out;
    if (from.size() == to.size()) {
        for (qsizetype i = 0; i < to.size(); ++i) {
            Mark mark = glide(from.at(i), to.at(i), t);
            // Opacity is set here for both kinds of mark, replacing whatever the glide function
            // returned.
            mark.opacity = rankFrameOpacity(rankFrameLerp(from.at(i).opacity, to.at(i).opacity, t));
            out.append(mark);
        }
        return out;
    }
    // Going from two marks to three gives five in between: at 0.25 the old two are at 0.75 of
    // their opacity and the new three at 0.25.
    for (Mark mark : from) {
        mark.opacity = rankFrameOpacity(mark.opacity * (1 - t));
        out.append(mark);
    }
    for (Mark mark : to) {
        mark.opacity = rankFrameOpacity(mark.opacity * t);
        out.append(mark);
    }
    return out;
}

} // namespace

Frame frameOf(const Scene &scene)
{
    Frame frame;
    for (const Line &line : scene.lines)
        frame.lines.append({line, 1});
    for (const Tick &tick : scene.yTicks)
        frame.yTicks.append({tick, 1});
    frame.topTen = scene.topTen;
    frame.ownDots = scene.ownDots;
    for (const Rule &rule : scene.releases)
        frame.releases.append({rule, 1});
    for (const QPointF &marker : scene.postMarkers)
        frame.postMarkers.append({marker, 1});
    return frame;
}

Frame blendedFrame(const Frame &from, const Frame &to, double progress)
{
    const double t = progress;
    const bool done = t >= 1;
    Frame frame;
    // Lines leaving the chart go first, under the rest.
    if (!done) {
        for (const FrameLine &old : from.lines) {
            const bool stays = std::any_of(to.lines.cbegin(), to.lines.cend(), [&](const FrameLine &l) { return sameRankLine(l.line, old.line); });
            // A line caught halfway through an earlier fade carries on from there: 0.4 at progress
            // 0.5 becomes 0.2, with no jump back to full.
            if (!stays)
                frame.lines.append({old.line, rankFrameOpacity(old.opacity * (1 - t))});
        }
    }
    // Walking the target's lines keeps its drawing order, which puts the user's app on top.
    for (const FrameLine &line : to.lines) {
        const auto old = std::find_if(from.lines.cbegin(), from.lines.cend(), [&](const FrameLine &l) { return sameRankLine(l.line, line.line); });
        FrameLine blended = line;
        if (old != from.lines.cend()) {
            blended.line.points = rankFrameLerp(old->line.points, line.line.points, t);
            blended.opacity = rankFrameOpacity(rankFrameLerp(old->opacity, line.opacity, t));
        } else {
            blended.opacity = rankFrameOpacity(line.opacity * t);
        }
        // From 1 on the target is taken exactly, so an overshooting spring cannot push points past
        // their places.
        if (done)
            blended = line;
        frame.lines.append(blended);
    }

    // A label is known by its text, so "10" slides to its new height when the scale changes, while
    // a label missing from the target fades where it stood.
    for (const FrameTick &old : from.yTicks) {
        const bool kept = std::any_of(to.yTicks.cbegin(), to.yTicks.cend(), [&](const FrameTick &tick) { return tick.tick.text == old.tick.text; });
        if (!kept && !done)
            frame.yTicks.append({old.tick, rankFrameOpacity(old.opacity * (1 - t))});
    }
    for (const FrameTick &tick : to.yTicks) {
        const auto old = std::find_if(from.yTicks.cbegin(), from.yTicks.cend(), [&](const FrameTick &o) { return o.tick.text == tick.tick.text; });
        FrameTick blended = tick;
        if (!done) {
            if (old != from.yTicks.cend()) {
                blended.tick.position = rankFrameLerp(old->tick.position, tick.tick.position, t);
                blended.opacity = rankFrameOpacity(rankFrameLerp(old->opacity, tick.opacity, t));
            } else {
                blended.opacity = rankFrameOpacity(tick.opacity * t);
            }
        }
        frame.yTicks.append(blended);
    }

    // The band has no opacity to fade: unless both sides have one, it appears or vanishes at the
    // first step. Blending two opposite corners moves and resizes it together.
    frame.topTen = to.topTen;
    if (!done && from.topTen && to.topTen)
        frame.topTen = QRectF(rankFrameLerp(from.topTen->topLeft(), to.topTen->topLeft(), t),
                              rankFrameLerp(from.topTen->bottomRight(), to.topTen->bottomRight(), t));
    frame.ownDots = done ? to.ownDots : rankFrameLerp(from.ownDots, to.ownDots, t);
    frame.releases = rankFrameMarks(from.releases, to.releases, t, [](const FrameRule &a, const FrameRule &b, double at) {
        FrameRule rule = b;
        rule.rule.x = rankFrameLerp(a.rule.x, b.rule.x, at);
        // Moving only the centre keeps the target's label size, so the rectangle still fits the
        // target's text on the way.
        rule.rule.labelRect.moveCenter(rankFrameLerp(a.rule.labelRect.center(), b.rule.labelRect.center(), at));
        return rule;
    });
    frame.postMarkers = rankFrameMarks(from.postMarkers, to.postMarkers, t, [](const FrameMarker &a, const FrameMarker &b, double at) {
        return FrameMarker {rankFrameLerp(a.at, b.at, at), b.opacity};
    });
    return frame;
}

} // namespace velmora::keywords::rankchart
