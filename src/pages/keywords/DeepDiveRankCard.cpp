/*
 * Draws the rank chart and the card around it, with a legend whose chips mirror the charted lines.
 * New input enters through the card, which rebuilds the legend while reusing chips that still show
 * the same thing, chooses between the chart and the empty text, and then hands the input on to the
 * chart. Chart and legend animate apart, each with its own value running from 0 to 1: the chart
 * blends from a stored frame to the layout of its current input, the legend moves kept chips from
 * old to new places. In both, the old state must be read before the new one is put in place.
 */
#include "pages/keywords/DeepDiveRankCard.h"

#include "design/AnimatedValue.h"
#include "design/AppIdentity.h"
#include "design/AppViews.h"
#include "design/CapsuleTag.h"
#include "design/Fonts.h"
#include "design/MarkerDot.h"
#include "design/Palette.h"
#include "design/PlainText.h"
#include "design/Symbols.h"
#include "design/TextLabel.h"
#include "design/WidgetColours.h"
#include "design/chart/ChartMarks.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPainter>
#include <QPainterPath>
#include <QStackedLayout>
#include <QToolButton>

#include <algorithm>
#include <functional>

namespace velmora::keywords {

namespace {

// Shared by the chart and the legend samples, so a chip shows the same dashes as its line. The
// user's own line is solid and ignores the slot; a compared one is thinner and takes its dashes
// from its slot.
chart::Stroke rankLineStroke(int slot, bool own)
{
    chart::Stroke stroke;
    stroke.width = own ? 2.5 : 1.5;
    stroke.cap = Qt::RoundCap;
    stroke.join = Qt::RoundJoin;
    stroke.dash = own ? QList<double> {} : rankDashPattern(slot);
    return stroke;
}

// The short line at the start of a legend chip, drawn as the app's line is.
class RankLineSample final : public QWidget
{
public:
    RankLineSample(int slot, bool own, QWidget *parent) : QWidget(parent), m_slot(slot), m_own(own) { setFixedSize(14, 4); }
    void setSlot(int slot)
    {
        // The slot decides the dashes alone, so a repaint is enough and the layout is left as it
        // is.
        m_slot = slot;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        chart::Stroke stroke = rankLineStroke(m_slot, m_own);
        // Half a pixel wider than on the chart, for both kinds of line, while dashes, caps and
        // joins stay as they are there.
        stroke.width = m_own ? 3 : 2;
        chart::strokePolyline(painter, QPolygonF { QPointF(1, 2), QPointF(13, 2) }, (m_own ? RDColor::accent : RDColor::muted).color(), stroke);
    }

private:
    int m_slot;
    bool m_own;
};

// An app's chip in the legend: its line, icon and name on a card-coloured capsule.
class RankLegendChip final : public QWidget
{
public:
    // The user's own chip gets no remove button, so removeButton() is null for it and callers must
    // connect to compared chips only.
    RankLegendChip(int slot, bool own, const std::optional<QUrl> &icon, const QString &name, QWidget *parent) : QWidget(parent)
    {
        setFixedHeight(24);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(8, 0, 8, 0);
        row->setSpacing(5);
        m_sample = new RankLineSample(slot, own, this);
        row->addWidget(m_sample);
        row->addWidget(new AppIconView(icon, 16, this));
        auto *label = new TextLabel(name, uiFont(11.5, QFont::Medium), RDColor::ink, this);
        label->setKeepsIdealWidth(true);
        label->setMaximumWidth(140);
        row->addWidget(label);
        if (!own) {
            m_remove = new QToolButton(this);
            m_remove->setAutoRaise(true);
            m_remove->setFixedSize(14, 14);
            setSymbolIcon(m_remove, QStringLiteral("xmark"), 8, RDColor::muted);
            m_remove->setToolTip(plainToolTip(QStringLiteral("Take ") + name + QStringLiteral(" off the chart")));
            m_remove->setObjectName(QStringLiteral("takeOffChart"));
            row->addWidget(m_remove);
        }
    }
    QToolButton *removeButton() const { return m_remove; }
    // A compared app's line changes its dashes with its place among the compared ones.
    void setSlot(int slot) { m_sample->setSlot(slot); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintCapsule(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), RDColor::card.color(), RDColor::border.color());
    }

private:
    RankLineSample *m_sample;
    QToolButton *m_remove = nullptr;
};

} // namespace

// Starts at 1, the resting end, so the first input is drawn as it is and the still empty m_from is
// not blended in.
RankChartView::RankChartView(QWidget *parent) : QWidget(parent), m_progress(new AnimatedValue(this, pageSpring(), 1))
{
    setFixedHeight(int(rankchart::chartHeight));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setObjectName(QStringLiteral("deepDiveRankChart"));
}

// Springs only when the compared apps change while the user's own app stays the same. The ids are
// compared in order, so going from A, B to B, A counts as a change too. Fresh ranks for the same
// apps, or another own app, appear at once.
void RankChartView::setInput(RankChartInput input)
{
    QList<qint64> before;
    for (const RankSeries &series : m_input.compared)
        before.append(series.appStoreId);
    QList<qint64> after;
    for (const RankSeries &series : input.compared)
        after.append(series.appStoreId);
    const bool toggled = before != after && m_input.own.appStoreId == input.own.appStoreId;
    // A line put on or taken off springs into place from whatever is drawn at that moment, even when
    // an earlier change is still under way.
    const rankchart::Frame shown = shownFrame();
    // The shown frame had to be taken before this line: it is laid out from m_input, so afterwards
    // it would already describe the new lines and there would be nothing to spring from.
    m_input = std::move(input);
    if (toggled && isVisible()) {
        m_from = shown;
        // Back to 0 first, since the value usually rests at 1 and setting a target of 1 from there
        // would leave no way to go.
        m_progress->jumpTo(0);
        m_progress->setTarget(1);
    } else {
        m_progress->jumpTo(1);
    }
    // Asked for outright, because the value may have been at 1 already and then nothing else would
    // announce the new input.
    update();
}

rankchart::Scene RankChartView::scene() const
{
    // Laid out afresh on each call from the input and the current size, so a resize leaves no
    // stale positions behind. The price is a full layout per call, which is why painting takes the
    // scene once and derives the frame from it.
    return rankchart::layout(m_input, QSizeF(size()), chart::FontTextMetrics());
}

rankchart::Frame RankChartView::shownFrame() const
{
    const rankchart::Frame target = rankchart::frameOf(scene());
    return isMoving() ? rankchart::blendedFrame(m_from, target, m_progress->value()) : target;
}

bool RankChartView::isMoving() const
{
    return m_progress->isRunning();
}

QSize RankChartView::sizeHint() const
{
    return { 480, int(rankchart::chartHeight) };
}

QList<chart::PlacedLabel> RankChartView::placedLabels() const
{
    // Taken from the scene, so during a spring these are the places the labels are heading for
    // rather than the blended ones.
    return scene().labels(chart::FontTextMetrics());
}

void RankChartView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The same choice as in shownFrame(), repeated here so that one layout serves both the frame
    // and the plot area. The plot edges and the day ticks come straight from the scene and do not
    // spring; rank ticks, shading, releases, lines, dots and markers come from the frame. The
    // order below is the stacking order: grid, shading, releases, lines, dots, then post markers
    // on top.
    const rankchart::Scene scene = this->scene();
    const rankchart::Frame frame = isMoving() ? rankchart::blendedFrame(m_from, rankchart::frameOf(scene), m_progress->value())
                                              : rankchart::frameOf(scene);
    const QFont axisFont = chart::chartFont(rankchart::axisFontPoints);
    for (const rankchart::FrameTick &tick : frame.yTicks) {
        chart::drawHorizontalRule(painter, tick.tick.position, scene.plot.left(), scene.plot.right(), RDColor::border.color(tick.opacity), {});
        // The label sits 6 pixels right of the plot in a box 16 high, centred on its rule: a tick
        // at 100 gets the box from 92 to 108.
        chart::drawLabel(painter, QRectF(scene.plot.right() + 6, tick.tick.position - 8, width() - scene.plot.right() - 6, 16), tick.tick.text,
                         axisFont, RDColor::muted.color(tick.opacity), Qt::AlignLeft | Qt::AlignVCenter);
    }
    for (const rankchart::Tick &tick : scene.xTicks) {
        chart::drawVerticalRule(painter, tick.position, scene.plot.top(), scene.plot.bottom(), RDColor::border.color(0.6), {});
        chart::drawLabel(painter, QRectF(tick.position - 3, scene.plot.bottom() + 4, 60, 14), tick.text, axisFont, RDColor::muted.color(),
                         Qt::AlignLeft | Qt::AlignTop);
    }
    if (frame.topTen)
        chart::fillRect(painter, *frame.topTen, RDColor::accent.color(0.08));
    chart::Stroke dashed;
    dashed.dash = { 3, 3 };
    for (const rankchart::FrameRule &entry : frame.releases) {
        const rankchart::Rule &rule = entry.rule;
        // The rule is a little fainter than its label, and both fade together: at half opacity the
        // rule is drawn at 0.4 and the label at 0.5.
        chart::drawVerticalRule(painter, rule.x, scene.plot.top(), scene.plot.bottom(), RDColor::muted.color(0.8 * entry.opacity), dashed);
        if (!rule.label.isEmpty())
            chart::drawLabel(painter, rule.labelRect, rule.label, chart::chartFont(rankchart::axisFontPoints, QFont::DemiBold),
                             RDColor::muted.color(entry.opacity), Qt::AlignCenter);
    }
    for (const rankchart::FrameLine &entry : frame.lines) {
        const rankchart::Line &line = entry.line;
        // One point makes no line, and a line that has faded out fully needs no path worked out.
        if (line.points.size() < 2 || entry.opacity <= 0)
            continue;
        chart::strokePath(painter, chart::monotonePath(line.points), (line.own ? RDColor::accent : RDColor::muted).color(entry.opacity),
                          rankLineStroke(line.slot, line.own));
    }
    for (const QPointF &dot : frame.ownDots)
        chart::drawSymbol(painter, dot, 16, chart::Symbol::circle, RDColor::accent.color());
    const double side = rankchart::postMarkerSize;
    for (const rankchart::FrameMarker &marker : frame.postMarkers) {
        if (marker.opacity <= 0)
            continue;
        // The marker is painted in solid colours, so its fade goes through the painter. That
        // opacity stays until it is set again, hence the reset after the loop.
        painter.setOpacity(marker.opacity);
        paintMarkerDot(painter, QRectF(marker.at.x() - side / 2, marker.at.y() - side / 2, side, side), QStringLiteral("megaphone.fill"),
                       postMarkerColor.color(), QColor(Qt::white));
    }
    painter.setOpacity(1);
}

DeepDiveRankCard::DeepDiveRankCard(QWidget *parent) : Card(16, 16, parent)
{
    m_legendMotion = new AnimatedValue(this, pageSpring(), 1);
    connect(m_legendMotion, &AnimatedValue::valueChanged, this, [this](double progress) { slideLegend(progress); });
    // Once the chips have arrived the list is dropped, so later changes of the value, such as the
    // jump to 1 in setInput(), have no chip to move.
    connect(m_legendMotion, &AnimatedValue::finished, this, [this] { m_legendSlides.clear(); });
    setObjectName(QStringLiteral("deepDiveRankCard"));
    contentLayout()->setSpacing(12);
    m_header = new QWidget(this);
    auto *header = new QHBoxLayout(m_header);
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(8);
    header->addWidget(new TextLabel(QStringLiteral("Rank"), uiFont(14, QFont::DemiBold), RDColor::ink, m_header));
    header->addStretch(1);
    m_legendHolder = new QWidget(m_header);
    m_legend = new QHBoxLayout(m_legendHolder);
    m_legend->setContentsMargins(0, 0, 0, 0);
    m_legend->setSpacing(8);
    header->addWidget(m_legendHolder);
    contentLayout()->addWidget(m_header);
    auto *bodyHolder = new QWidget(this);
    m_body = new QStackedLayout(bodyHolder);
    m_chart = new RankChartView(bodyHolder);
    m_empty = new TextLabel(QStringLiteral("No rank checks in this window yet."), uiFont(12), RDColor::secondary, bodyHolder);
    m_empty->setAlignment(Qt::AlignCenter);
    // The same height the body is given in setInput() when there are no points.
    m_empty->setMinimumHeight(200);
    m_empty->setObjectName(QStringLiteral("deepDiveNoRanks"));
    m_body->addWidget(m_chart);
    m_body->addWidget(m_empty);
    contentLayout()->addWidget(bodyHolder);
}

void DeepDiveRankCard::setInput(const DeepDive &dive, RankChartInput input)
{
    // Chips are kept by what they show: one that stays slides from where it was to its new place,
    // new ones come in at theirs and the ones no longer charted go.
    QHash<QString, QPoint> placedBefore;
    // Positions are those on screen now, so a chip caught in the middle of a slide goes on from
    // there. With the legend hidden the map stays empty and the chips simply appear in place.
    if (m_legendHolder->isVisible()) {
        for (const LegendEntry &entry : m_legendEntries)
            placedBefore.insert(entry.key, entry.widget->pos());
    }
    // Comes after the positions are read, because ending a running slide can put its chips at
    // their final places.
    m_legendMotion->jumpTo(1);
    std::vector<LegendEntry> old = std::move(m_legendEntries);
    m_legendEntries.clear();
    // Deleting a layout item leaves its widget alive. The layout is emptied so that kept and new
    // chips can be added again in the new order.
    while (QLayoutItem *item = m_legend->takeAt(0))
        delete item;
    // Takes a chip with this key out of the old list, or makes one, and adds it at the end of the
    // legend. The calls below therefore set the legend's order, and whatever is left in the old
    // list afterwards is no longer wanted.
    const auto place = [&](const QString &key, const std::function<QWidget *()> &make) {
        const auto kept = std::find_if(old.begin(), old.end(), [&key](const LegendEntry &entry) { return entry.key == key; });
        QWidget *widget = nullptr;
        if (kept != old.end()) {
            widget = kept->widget;
            old.erase(kept);
        } else {
            widget = make();
        }
        m_legend->addWidget(widget);
        // A widget made under a parent that is already visible stays hidden until it is shown.
        widget->show();
        m_legendEntries.push_back({ key, widget });
        return widget;
    };
    const auto appKey = [&dive](qint64 id) {
        // Holds id, name and icon address, so an app whose name or icon changes gets a new chip
        // instead of an outdated one. Name and address are filled in by one call, which keeps a
        // "%3" inside a name from being taken for the next placeholder.
        return QStringLiteral("%1|%2|%3").arg(id).arg(deepDiveAppName(dive, id), deepDiveIconUrl(dive, id).value_or(QUrl()).toString());
    };
    // The prefixes keep the roles apart: an app that turns from compared to own can't inherit a
    // chip with a remove button. The short name is in the key as well because this chip shows it.
    place(QStringLiteral("own|") + appKey(dive.app.appStoreId) + shortAppName(dive.app.name), [&] {
        return new RankLegendChip(0, true, deepDiveIconUrl(dive, dive.app.appStoreId), shortAppName(dive.app.name), m_legendHolder);
    });
    for (const RankSeries &series : input.compared) {
        const qint64 id = series.appStoreId;
        QWidget *chip = place(QStringLiteral("app|") + appKey(id), [&] {
            auto *made = new RankLegendChip(series.slot, false, deepDiveIconUrl(dive, id), deepDiveAppName(dive, id), m_legendHolder);
            made->setObjectName(QStringLiteral("legend:") + QString::number(id));
            // The id is captured by value, since the chip outlives this call and the series it was
            // made from.
            connect(made->removeButton(), &QToolButton::clicked, this, [this, id] { emit removeRequested(id); }, Qt::QueuedConnection);
            return made;
        });
        // The slot is left out of the key, so a kept chip has to be told its new one: when the
        // first compared app goes, the others may move up a place. The cast holds because keys
        // starting with "app|" are placed here alone, with this chip type.
        static_cast<RankLegendChip *>(chip)->setSlot(series.slot);
    }
    if (!input.posts.isEmpty()) {
        place(QStringLiteral("posts"), [&] {
            auto *posts = new QWidget(m_legendHolder);
            posts->setObjectName(QStringLiteral("deepDivePostsLegend"));
            auto *row = new QHBoxLayout(posts);
            row->setContentsMargins(4, 0, 0, 0);
            row->setSpacing(5);
            row->addWidget(new MarkerDot(QStringLiteral("megaphone.fill"), postMarkerColor, dynamicColor(0xFFFFFF, 0xFFFFFF), 14, posts));
            row->addWidget(new TextLabel(QStringLiteral("Posts"), uiFont(11.5), RDColor::muted, posts));
            return posts;
        });
    }
    // Hidden and taken from its parent at once, so it is gone from the legend before the event
    // loop deletes it.
    for (const LegendEntry &gone : old) {
        gone.widget->hide();
        gone.widget->setParent(nullptr);
        gone.widget->deleteLater(); // a chip may be the sender of the click that got us here
    }
    if (!placedBefore.isEmpty()) {
        // The new places, worked out now rather than when the layouts get round to it, so the kept
        // chips can start from their old ones.
        m_legend->activate();
        m_header->layout()->activate();
        // Slides left from an interrupted change hold old targets and would pull chips to the
        // wrong places.
        m_legendSlides.clear();
        for (const LegendEntry &entry : m_legendEntries) {
            const auto before = placedBefore.constFind(entry.key);
            // A new chip has no earlier position, and one that has not moved needs no slide.
            if (before != placedBefore.constEnd() && *before != entry.widget->pos())
                m_legendSlides.push_back({ entry.widget, *before, entry.widget->pos() });
        }
        if (!m_legendSlides.empty()) {
            m_legendMotion->jumpTo(0);
            // The layouts have just put the chips at their new places. This moves them back before
            // anything is painted, so they don't flash at the end of their way first.
            slideLegend(0);
            m_legendMotion->setTarget(1);
        }
    }
    m_body->setCurrentWidget(input.hasPoints() ? static_cast<QWidget *>(m_chart) : m_empty);
    // A stacked layout asks for room for its largest page, so the height is fixed to that of the
    // page on show.
    m_body->parentWidget()->setFixedHeight(input.hasPoints() ? m_chart->height() : 200);
    // Last, because the input is moved away here and the lines above still read it.
    m_chart->setInput(std::move(input));
}

QList<QWidget *> DeepDiveRankCard::legendChips() const
{
    QList<QWidget *> chips;
    for (const LegendEntry &entry : m_legendEntries)
        chips.append(entry.widget);
    return chips;
}

bool DeepDiveRankCard::isLegendSliding() const
{
    return m_legendMotion->isRunning();
}

void DeepDiveRankCard::slideLegend(double progress)
{
    for (const LegendSlide &slide : m_legendSlides) {
        // A straight mix of both ends: from x 100 to x 40, progress 0.5 gives 70. The pointer
        // turns null when a chip is deleted while its slide is still listed.
        if (slide.widget)
            slide.widget->move(slide.from + (slide.to - slide.from) * progress);
    }
}

} // namespace velmora::keywords
