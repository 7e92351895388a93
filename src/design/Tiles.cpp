#include "design/Tiles.h"

#include "design/CardPainter.h"
#include "design/Fonts.h"
#include "design/KitGeometry.h"
#include "design/LinkPointer.h"
#include "design/PlainText.h"
#include "design/StepIcon.h"
#include "design/TextLabel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace velmora {

MiniLine::MiniLine(const std::vector<std::optional<double>> &values, DynamicColor colour, QWidget *parent)
    : QWidget(parent), m_values(values), m_colour(colour)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void MiniLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = width();
    const double h = height();
    const double top = miniLineTop(m_values);
    const int count = int(m_values.size());
    const QColor colour = m_colour.color();
    for (const SparkRun &run : miniLineRuns(m_values)) {
        QPainterPath line;
        QPainterPath area;
        const QPointF first = miniLinePoint(run.front().first, run.front().second, count, top, w, h);
        area.moveTo(first.x(), h);
        for (std::size_t i = 0; i < run.size(); ++i) {
            const QPointF p = miniLinePoint(run[i].first, run[i].second, count, top, w, h);
            area.lineTo(p);
            if (i == 0)
                line.moveTo(p);
            else
                line.lineTo(p);
        }
        const QPointF last = miniLinePoint(run.back().first, run.back().second, count, top, w, h);
        area.lineTo(last.x(), h);
        area.closeSubpath();
        QColor fill = colour;
        fill.setAlphaF(colour.alphaF() * 0.1f);
        painter.fillPath(area, fill);
        painter.strokePath(line, QPen(colour, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
}

QString upText(std::int64_t up)
{
    return text::up + QLatin1Char(' ') + groupedIntegerText(up);
}

QString downText(std::int64_t down)
{
    return text::down + QLatin1Char(' ') + groupedIntegerText(down);
}

GrowthTileView::GrowthTileView(const GrowthTile &tile, bool on, QWidget *parent)
    : QWidget(parent), m_tile(tile), m_on(on), m_icon(new StepIcon(StepIconStyle{tile.symbol, tile.colour, tile.tint, 26}, this))
{
    const int m = 14 + kCardShadowMargin;
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(m, m, m, m);
    stack->setSpacing(6);

    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(m_icon, 0, Qt::AlignVCenter);
    header->addWidget(new TextLabel(tile.label, uiFont(12.5, QFont::Medium), RDColor::secondary, this), 1,
                      Qt::AlignVCenter);
    stack->addLayout(header);

    const QFont figureFont = uiFont(26, QFont::DemiBold, 0, tile.mono);
    if (tile.upDown) {
        auto *figures = new QHBoxLayout;
        figures->setSpacing(10);
        for (auto [text, colour] : {std::pair{upText(tile.upDown->up), RDColor::good},
                                    std::pair{downText(tile.upDown->down), RDColor::bad}}) {
            auto *label = new TextLabel(text, figureFont, colour, this);
            label->setMinScale(0.7);
            figures->addWidget(label);
        }
        figures->addStretch(1);
        stack->addLayout(figures);
    } else {
        auto *value = new TextLabel(tile.value, figureFont, RDColor::ink, this);
        value->setMinScale(0.7);
        stack->addWidget(value);
    }
    if (tile.delta)
        stack->addWidget(new TextLabel(tile.delta->text, uiFont(12, QFont::Medium), toneDynamicColor(tile.delta->good), this));
    else if (tile.note)
        stack->addWidget(new TextLabel(*tile.note, uiFont(12), RDColor::muted, this));
    stack->addStretch(1);
    if (showsSparkline(tile.spark)) {
        auto *spark = new MiniLine(tile.spark, tile.colour, this);
        spark->setFixedHeight(22);
        stack->addWidget(spark);
    }
    setMinimumHeight(118 + 2 * kCardShadowMargin);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    if (tile.help)
        setToolTip(plainToolTip(*tile.help));
    setAccessibleName(tile.label + QLatin1Char(' ') + tile.value);
    setOn(on);
}

void GrowthTileView::setOn(bool on)
{
    m_on = on;
    m_icon->setTint(on ? RDColor::card : m_tile.tint);
    update();
}

void GrowthTileView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    CardLook look = restingCardLook(16);
    if (m_on) {
        look.fill = m_tile.tint.color();
        look.border = m_tile.colour.color();
        look.borderWidth = 1.5;
    }
    paintCard(painter, cardPanelRect(rect()), look);
}

void GrowthTileView::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && cardPanelRect(rect()).contains(event->position()))
        emit clicked();
}

GrowthTileRow::GrowthTileRow(const std::vector<GrowthTile> &tiles, const std::optional<QString> &selected,
                             bool offersSelection, QWidget *parent)
    : QWidget(parent), m_selected(selected), m_offersSelection(offersSelection)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // The tiles' shadow margins add to the gap between their panels.
    row->setSpacing(12 - 2 * kCardShadowMargin);
    for (const GrowthTile &tile : tiles) {
        auto *view = new GrowthTileView(tile, false, this);
        if (m_offersSelection && tile.selectable) {
            linkPointer(view);
            const QString id = tile.id;
            connect(view, &GrowthTileView::clicked, this, [this, id] {
                setSelected(id);
                emit selectedChanged(id);
            });
        }
        m_views.push_back(view);
        row->addWidget(view, 1);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    refresh();
}

void GrowthTileRow::setSelected(const QString &id)
{
    m_selected = id;
    refresh();
}

void GrowthTileRow::refresh()
{
    for (GrowthTileView *view : m_views) {
        const GrowthTile &tile = view->tile();
        view->setOn(m_offersSelection && tile.selectable && m_selected == tile.id);
    }
}

RDTile::RDTile(const QString &symbol, const QString &label, const QString &value, const std::optional<ChangeResult> &note,
               DynamicColor colour, DynamicColor tint, QWidget *parent)
    : QWidget(parent)
{
    const int m = 14 + kCardShadowMargin;
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(m, m, m, m);
    stack->setSpacing(6);
    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(new StepIcon(StepIconStyle{symbol, colour, tint, 28}, this), 0, Qt::AlignVCenter);
    header->addWidget(new TextLabel(label, uiFont(12.5, QFont::Medium), RDColor::secondary, this), 1, Qt::AlignVCenter);
    stack->addLayout(header);
    stack->addSpacing(2);
    auto *figure = new TextLabel(value, uiFont(26, QFont::DemiBold), RDColor::ink, this);
    figure->setMinScale(0.6);
    stack->addWidget(figure);
    if (note)
        stack->addWidget(new TextLabel(note->text, uiFont(12, QFont::Medium), toneDynamicColor(note->good), this));
    stack->addStretch(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAccessibleName(label + QLatin1Char(' ') + value);
}

void RDTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintCard(painter, cardPanelRect(rect()), restingCardLook(16));
}

TileRow::TileRow(QWidget *parent) : QWidget(parent), m_row(new QHBoxLayout(this))
{
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(12 - 2 * kCardShadowMargin);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TileRow::addTile(QWidget *tile)
{
    tile->setParent(this);
    m_row->addWidget(tile, 1);
}

void TileRow::finish(int count)
{
    for (int i = 0; i < tileRowFillers(count); ++i) {
        auto *filler = new QWidget(this);
        filler->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        filler->setFixedHeight(1);
        m_row->addWidget(filler, 1);
    }
}

} // namespace velmora
