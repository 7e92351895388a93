#include "pages/keywords/DeepDiveRankCard.h"

#include "design/AppIdentity.h"
#include "design/AppViews.h"
#include "design/Fonts.h"
#include "design/MarkerDot.h"
#include "design/Motion.h"
#include "design/Palette.h"
#include "design/PlainText.h"
#include "design/Symbols.h"
#include "design/TextLabel.h"
#include "design/chart/ChartMarks.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QStackedLayout>
#include <QToolButton>
#include <QVariantAnimation>

#include <algorithm>

namespace velmora::keywords {

namespace {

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

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        chart::Stroke stroke = rankLineStroke(m_slot, m_own);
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
    RankLegendChip(int slot, bool own, const std::optional<QUrl> &icon, const QString &name, QWidget *parent) : QWidget(parent)
    {
        setFixedHeight(24);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(8, 0, 8, 0);
        row->setSpacing(5);
        row->addWidget(new RankLineSample(slot, own, this));
        row->addWidget(new AppIconView(icon, 16, this));
        auto *label = new TextLabel(name, uiFont(11.5, QFont::Medium), RDColor::ink, this);
        label->setKeepsIdealWidth(true);
        label->setMaximumWidth(140);
        row->addWidget(label);
        if (!own) {
            m_remove = new QToolButton(this);
            m_remove->setAutoRaise(true);
            m_remove->setFixedSize(14, 14);
            m_remove->setIcon(symbolIcon(QStringLiteral("xmark"), 8, RDColor::muted.color()));
            m_remove->setToolTip(plainToolTip(QStringLiteral("Take ") + name + QStringLiteral(" off the chart")));
            m_remove->setObjectName(QStringLiteral("takeOffChart"));
            row->addWidget(m_remove);
        }
    }
    QToolButton *removeButton() const { return m_remove; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF capsule = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(RDColor::border.color(), 1));
        painter.setBrush(RDColor::card.color());
        painter.drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
    }

private:
    QToolButton *m_remove = nullptr;
};

} // namespace

RankChartView::RankChartView(QWidget *parent) : QWidget(parent), m_appear(new QVariantAnimation(this))
{
    // A line put on the chart comes in over half a second, easing out as a damped spring does.
    m_appear->setStartValue(0.0);
    m_appear->setEndValue(1.0);
    m_appear->setDuration(500);
    m_appear->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_appear, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        for (double &progress : m_appearing)
            progress = std::max(progress, value.toDouble());
        update();
    });
    setFixedHeight(int(rankchart::chartHeight));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setObjectName(QStringLiteral("deepDiveRankChart"));
}

void RankChartView::setInput(RankChartInput input)
{
    bool added = false;
    for (const RankSeries &series : input.compared) {
        const bool before = std::any_of(m_input.compared.cbegin(), m_input.compared.cend(),
                                        [&](const RankSeries &s) { return s.appStoreId == series.appStoreId; });
        if (!before && !reduceMotion()) {
            m_appearing.insert(series.appStoreId, 0.0);
            added = true;
        }
    }
    m_input = std::move(input);
    if (added) {
        m_appear->stop();
        m_appear->start();
    }
    update();
}

QSize RankChartView::sizeHint() const
{
    return { 480, int(rankchart::chartHeight) };
}

void RankChartView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const rankchart::Scene scene = rankchart::layout(m_input, QSizeF(size()), chart::FontTextMetrics());
    const QFont axisFont = chart::chartFont(rankchart::axisFontPoints);
    for (const rankchart::Tick &tick : scene.yTicks) {
        chart::drawHorizontalRule(painter, tick.position, scene.plot.left(), scene.plot.right(), RDColor::border.color(), {});
        chart::drawLabel(painter, QRectF(scene.plot.right() + 6, tick.position - 8, width() - scene.plot.right() - 6, 16), tick.text, axisFont,
                         RDColor::muted.color(), Qt::AlignLeft | Qt::AlignVCenter);
    }
    for (const rankchart::Tick &tick : scene.xTicks) {
        chart::drawVerticalRule(painter, tick.position, scene.plot.top(), scene.plot.bottom(), RDColor::border.color(0.6), {});
        chart::drawLabel(painter, QRectF(tick.position - 3, scene.plot.bottom() + 4, 60, 14), tick.text, axisFont, RDColor::muted.color(),
                         Qt::AlignLeft | Qt::AlignTop);
    }
    if (scene.topTen)
        chart::fillRect(painter, *scene.topTen, RDColor::accent.color(0.08));
    chart::Stroke dashed;
    dashed.dash = { 3, 3 };
    for (const rankchart::Rule &rule : scene.releases) {
        chart::drawVerticalRule(painter, rule.x, scene.plot.top(), scene.plot.bottom(), RDColor::muted.color(0.8), dashed);
        if (!rule.label.isEmpty())
            chart::drawLabel(painter, rule.labelRect, rule.label, chart::chartFont(rankchart::axisFontPoints, QFont::DemiBold), RDColor::muted.color(),
                             Qt::AlignCenter);
    }
    for (const rankchart::Line &line : scene.lines) {
        if (line.points.size() < 2)
            continue;
        const double opacity = line.own ? 1.0 : m_appearing.value(line.appStoreId, 1.0);
        chart::strokePath(painter, chart::monotonePath(line.points), (line.own ? RDColor::accent : RDColor::muted).color(opacity),
                          rankLineStroke(line.slot, line.own));
    }
    for (const QPointF &dot : scene.ownDots)
        chart::drawSymbol(painter, dot, 16, chart::Symbol::circle, RDColor::accent.color());
    const double side = rankchart::postMarkerSize;
    for (const QPointF &marker : scene.postMarkers)
        paintMarkerDot(painter, QRectF(marker.x() - side / 2, marker.y() - side / 2, side, side), QStringLiteral("megaphone.fill"),
                       postMarkerColor.color(), QColor(Qt::white));
}

DeepDiveRankCard::DeepDiveRankCard(QWidget *parent) : Card(16, 16, parent)
{
    setObjectName(QStringLiteral("deepDiveRankCard"));
    contentLayout()->setSpacing(12);
    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(new TextLabel(QStringLiteral("Rank"), uiFont(14, QFont::DemiBold), RDColor::ink, this));
    header->addStretch(1);
    m_legendHolder = new QWidget(this);
    m_legend = new QHBoxLayout(m_legendHolder);
    m_legend->setContentsMargins(0, 0, 0, 0);
    m_legend->setSpacing(8);
    header->addWidget(m_legendHolder);
    contentLayout()->addLayout(header);
    auto *bodyHolder = new QWidget(this);
    m_body = new QStackedLayout(bodyHolder);
    m_chart = new RankChartView(bodyHolder);
    m_empty = new TextLabel(QStringLiteral("No rank checks in this window yet."), uiFont(12), RDColor::secondary, bodyHolder);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setMinimumHeight(200);
    m_empty->setObjectName(QStringLiteral("deepDiveNoRanks"));
    m_body->addWidget(m_chart);
    m_body->addWidget(m_empty);
    contentLayout()->addWidget(bodyHolder);
}

void DeepDiveRankCard::setInput(const DeepDive &dive, RankChartInput input)
{
    while (QLayoutItem *item = m_legend->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater(); // a chip may be the sender of the click that got us here
        }
        delete item;
    }
    m_legend->addWidget(new RankLegendChip(0, true, deepDiveIconUrl(dive, dive.app.appStoreId), shortAppName(dive.app.name), m_legendHolder));
    for (const RankSeries &series : input.compared) {
        auto *chip = new RankLegendChip(series.slot, false, deepDiveIconUrl(dive, series.appStoreId), deepDiveAppName(dive, series.appStoreId), m_legendHolder);
        const qint64 id = series.appStoreId;
        connect(chip->removeButton(), &QToolButton::clicked, this, [this, id] { emit removeRequested(id); }, Qt::QueuedConnection);
        m_legend->addWidget(chip);
    }
    if (!input.posts.isEmpty()) {
        auto *posts = new QWidget(m_legendHolder);
        posts->setObjectName(QStringLiteral("deepDivePostsLegend"));
        auto *row = new QHBoxLayout(posts);
        row->setContentsMargins(4, 0, 0, 0);
        row->setSpacing(5);
        row->addWidget(new MarkerDot(QStringLiteral("megaphone.fill"), postMarkerColor, dynamicColor(0xFFFFFF, 0xFFFFFF), 14, posts));
        row->addWidget(new TextLabel(QStringLiteral("Posts"), uiFont(11.5), RDColor::muted, posts));
        m_legend->addWidget(posts);
    }
    m_body->setCurrentWidget(input.hasPoints() ? static_cast<QWidget *>(m_chart) : m_empty);
    m_body->parentWidget()->setFixedHeight(input.hasPoints() ? m_chart->height() : 200);
    m_chart->setInput(std::move(input));
}

} // namespace velmora::keywords
