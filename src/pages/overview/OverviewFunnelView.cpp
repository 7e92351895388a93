/*
 * Shows the funnel as stage labels beside a painted column of bars and conversion chips, with a
 * popover for the stage or chip that was clicked. The view holds the model and hands it to both
 * columns, which take row height and total height from the same geometry so that a label lines up
 * with its bar. Clicks on labels and bars meet in openRowDetail, clicks on chips go to
 * openChipDetail. Each stores the raw step and then builds the popover from the current model, so
 * setModel can build an open one again from new figures.
 */
#include "pages/overview/OverviewFunnelView.h"

#include "design/Bars.h"
#include "design/Fonts.h"
#include "design/Palette.h"
#include "design/PlainText.h"
#include "design/StepIcon.h"
#include "design/TextLabel.h"
#include "pages/overview/FunnelGeometry.h"
#include "pages/overview/OverviewPopover.h"
#include "pages/overview/StepBarColor.h"
#include "pages/overview/ToneColour.h"
#include "pages/shared/AppStoreIcon.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QVBoxLayout>

namespace velmora::overview {

namespace geo = funnelGeometry;

namespace {

// The label of one stage: its icon, title and change line; a click opens the stage's detail.
class FunnelRowLabel final : public QAbstractButton
{
public:
    FunnelRowLabel(const OverviewFunnelModel::Row &row, QWidget *parent)
        : QAbstractButton(parent)
    {
        setFixedHeight(int(geo::rowHeight));
        setCursor(Qt::PointingHandCursor);
        // A row without its own detail text falls back to the stage title.
        setToolTip(plainToolTip(row.detail.value_or(funnelStepTitle(row.step))));
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(10);
        layout->addWidget(new StepIcon(stepIconStyle(row.step, 30), this));
        m_inner = new QWidget(this);
        auto *texts = new QVBoxLayout(m_inner);
        texts->setContentsMargins(0, 0, 0, 0);
        texts->setSpacing(1);
        texts->addStretch(1);
        texts->addWidget(new TextLabel(funnelStepTitle(row.step), uiFont(13, QFont::DemiBold), RDColor::ink, m_inner));
        // The change line is left out when the row has none, and the stretches above and below
        // keep the title centred. The tone is carried over by number, so both enums need the same
        // order: down 0, up 1, neutral 2.
        if (const auto change = row.changeText())
            texts->addWidget(new TextLabel(change->text, uiFont(11.5, QFont::Medium, 0, true), toneColour(ToneText::Tone(int(change->tone))), m_inner));
        texts->addStretch(1);
        layout->addWidget(m_inner);
        layout->addStretch(1);
        // Clicks and hover have to pass through the icon and texts to the button. The search is
        // recursive, so it also reaches the texts inside m_inner, but it finds only children that
        // exist by now and must stay last.
        for (QWidget *child : findChildren<QWidget *>())
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // The text block is only as wide as its content, so a popover anchored here sits next to the
    // words and not at the far edge of the fixed-width label.
    QWidget *anchor() const { return m_inner; }
    QSize sizeHint() const override { return { int(geo::labelColumnWidth), int(geo::rowHeight) }; }

protected:
    // QAbstractButton leaves this pure virtual, so it must be overridden. The child widgets do all
    // the drawing.
    void paintEvent(QPaintEvent *) override { }

private:
    QWidget *m_inner;
};

// The shade of one app in the legend.
class LegendSwatch final : public QWidget
{
public:
    LegendSwatch(double opacity, QWidget *parent)
        : QWidget(parent)
        , m_opacity(opacity)
    {
        setFixedSize(22, 10);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 3, 3);
        // A neutral colour is used because the bars differ in hue from stage to stage; what they
        // share with the legend is the opacity.
        painter.fillPath(path, RDColor::secondary.color(m_opacity));
    }

private:
    double m_opacity;
};

} // namespace

OverviewFunnelView::OverviewFunnelView(OverviewFunnelModel model, bool split, QHash<QString, QUrl> icons, AppOpener open,
                                       QWidget *parent)
    : QWidget(parent)
    , m_model(std::move(model))
    , m_split(split)
    , m_icons(std::move(icons))
    , m_open(std::move(open))
    , m_labels(new QWidget(this))
    , m_bars(new FunnelBarColumn(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(int(geo::columnGap));
    m_labels->setFixedWidth(int(geo::labelColumnWidth));
    auto *labels = new QVBoxLayout(m_labels);
    labels->setContentsMargins(0, 0, 0, 0);
    labels->setSpacing(int(geo::rowGap));
    // Both columns are pinned to the top, so row i of the labels starts level with bar i even if
    // one column is given more height.
    layout->addWidget(m_labels, 0, Qt::AlignTop);
    layout->addWidget(m_bars, 1, Qt::AlignTop);
    connect(m_bars, &FunnelBarColumn::rowClicked, this, &OverviewFunnelView::openRowDetail);
    connect(m_bars, &FunnelBarColumn::chipClicked, this, &OverviewFunnelView::openChipDetail);
    // The parameter is taken by value, so m_model is copied first and then moved back into itself
    // without harm.
    setModel(m_model);
}

void OverviewFunnelView::setModel(OverviewFunnelModel model)
{
    // The labels are rebuilt before the popovers because a stage popover is anchored to one of the
    // new labels.
    m_model = std::move(model);
    rebuildLabels();
    m_bars->setModel(m_model, m_split);
    // An open detail stays with its step and shows the new figures.
    if (m_rowPopover)
        showRowPopover();
    if (m_chipPopover)
        showChipPopover();
}

void OverviewFunnelView::rebuildLabels()
{
    auto *layout = m_labels->layout();
    // takeAt hands over the layout item but not its widget, so both are deleted. Deleting at once,
    // not later, keeps rowAnchor from finding an old label that bears the same object name.
    while (QLayoutItem *item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const auto &row : m_model.rows) {
        auto *label = new FunnelRowLabel(row, m_labels);
        // The raw step serves as the object name, by which rowAnchor finds the label again after a
        // rebuild.
        label->setObjectName(QString::number(rawValue(row.step)));
        // The step is captured by value because the row belongs to a model that the next setModel
        // replaces.
        connect(label, &QAbstractButton::clicked, this, [this, step = row.step] { openRowDetail(step); });
        layout->addWidget(label);
    }
    m_labels->setFixedHeight(int(geo::columnHeight(m_model.rows.size())));
}

// Finds the label whose object name matches the raw step. The cast holds because rebuildLabels
// puts only FunnelRowLabel buttons directly under m_labels. If no label matches, the popover
// points at the whole column.
QWidget *OverviewFunnelView::rowAnchor(int step) const
{
    for (auto *label : m_labels->findChildren<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (label->objectName() == QString::number(step))
            return static_cast<FunnelRowLabel *>(label)->anchor();
    }
    return m_labels;
}

// The step has to be stored first, since showRowPopover reads it to choose both row and anchor.
void OverviewFunnelView::openRowDetail(FunnelStep step)
{
    m_openRow = rawValue(step);
    showRowPopover();
}

void OverviewFunnelView::openChipDetail(FunnelStep to)
{
    m_openChip = rawValue(to);
    showChipPopover();
}

void OverviewFunnelView::showRowPopover()
{
    // The old popover is disconnected before it is closed, so that its dismissal cannot reset
    // m_openRow, which is still needed below.
    if (m_rowPopover) {
        m_rowPopover->disconnect(this);
        m_rowPopover->close();
    }
    // If no step is stored, the raw value maps to none, or the model has no row for it, the old
    // popover is closed and no new one opens.
    const auto step = m_openRow ? funnelStepFromRaw(*m_openRow) : std::nullopt;
    const OverviewFunnelModel::Row *row = step ? m_model.row(*step) : nullptr;
    if (!row)
        return;
    auto *popover = new OverviewPopover(new StageDetail(*row, m_icons), this);
    // Only the popover that is still current may clear the step; a late signal from a replaced one
    // changes nothing.
    connect(popover, &OverviewPopover::dismissed, this, [this, popover] {
        if (m_rowPopover == popover)
            m_openRow.reset();
    });
    m_rowPopover = popover;
    popover->showAt(rowAnchor(*m_openRow), OverviewPopover::Edge::trailing);
}

void OverviewFunnelView::showChipPopover()
{
    if (m_chipPopover) {
        m_chipPopover->disconnect(this);
        m_chipPopover->close();
    }
    // A chip is identified by the step it leads to, so it is found again in a new model even if
    // its position moved. With no step stored the test fails for each chip and nothing opens.
    const auto chip = std::find_if(m_model.chips.cbegin(), m_model.chips.cend(),
                                   [this](const auto &c) { return m_openChip && rawValue(c.to) == *m_openChip; });
    if (chip == m_model.chips.cend())
        return;
    // If an id occurs twice, the first name is kept.
    QHash<QString, QString> names;
    for (const auto &app : m_model.apps) {
        if (!names.contains(app.id))
            names.insert(app.id, app.name);
    }
    auto *popover = new OverviewPopover(new ChipDetail(*chip, names, m_icons, m_open), this);
    connect(popover, &OverviewPopover::dismissed, this, [this, popover] {
        if (m_chipPopover == popover)
            m_openChip.reset();
    });
    m_chipPopover = popover;
    popover->showAt(m_bars, OverviewPopover::Edge::trailing);
}

FunnelBarColumn::FunnelBarColumn(QWidget *parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// The height follows the number of rows, so a new model may change the size hint too; the layout
// is told of that apart from the repaint.
void FunnelBarColumn::setModel(const OverviewFunnelModel &model, bool split)
{
    m_model = model;
    m_split = split;
    setFixedHeight(int(geo::columnHeight(m_model.rows.size())));
    updateGeometry();
    update();
}

QSize FunnelBarColumn::sizeHint() const
{
    return { 400, int(geo::columnHeight(m_model.rows.size())) };
}

QSize FunnelBarColumn::minimumSizeHint() const
{
    return { int(geo::minBarWidth), int(geo::columnHeight(m_model.rows.size())) };
}

// Centres the bar in the column: in a column 500 wide, a bar of 300 starts at (500 - 300) / 2 =
// 100.
QRectF FunnelBarColumn::barRect(qsizetype row) const
{
    const double w = geo::barWidth(row, width());
    return { (width() - w) / 2, geo::rowTop(row), w, geo::rowHeight };
}

// Painting, clicks and tooltips all use this rectangle, so they agree on where a chip is. A chip
// of 50 by 20 centred on (200, 60) starts at (175, 50).
QRectF FunnelBarColumn::chipRect(qsizetype chip) const
{
    const auto &c = m_model.chips.at(chip);
    const QSizeF size = conversionChipSize(c.text, c.falling);
    const QPointF centre = geo::chipCentre(chip, width());
    return { centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height() };
}

void FunnelBarColumn::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = isDarkAppearance();
    for (qsizetype i = 0; i < m_model.rows.size(); ++i) {
        const auto &row = m_model.rows.at(i);
        const QRectF bar = barRect(i);
        QPainterPath shape;
        shape.addRoundedRect(bar, 12, 12);
        // A stage without a figure gets a dashed outline and a question mark, not a bar that could
        // be read as zero.
        if (!row.value) {
            QPen dashed(funnelStepColor(row.step).color(0.6), 1.5, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
            // Qt measures dashes in pen widths, so dividing by 1.5 gives dashes of 4 and gaps of 3
            // pixels.
            dashed.setDashPattern({ 4 / 1.5, 3 / 1.5 });
            painter.setPen(dashed);
            painter.setBrush(Qt::NoBrush);
            // Half the pen width is taken off each side, which keeps the whole stroke inside the
            // bar.
            painter.drawRoundedRect(bar.adjusted(0.75, 0.75, -0.75, -0.75), 12, 12);
            painter.setPen(funnelStepColor(row.step).color());
            painter.setFont(uiFont(15, QFont::Bold));
            painter.drawText(bar, Qt::AlignCenter, QStringLiteral("?"));
            continue;
        }
        // The fills are plain rectangles, and the clip gives them the rounded corners. It must be
        // lifted again before the next row, whose bar lies outside it.
        painter.save();
        painter.setClipPath(shape);
        const auto segments = m_split ? geo::splitSegments(row.shares, m_model.apps, bar.width()) : QList<geo::Segment>();
        if (segments.isEmpty()) {
            painter.fillRect(bar, rgbColor(stepBarColor(row.step)));
        } else {
            // Segments run from left to right, and the gap after each is left unpainted. With a
            // gap of 2, a segment of 60 starting at 100 puts the next one at 162.
            double x = bar.left();
            for (const auto &segment : segments) {
                painter.fillRect(QRectF(x, bar.top(), segment.width, bar.height()),
                                 cardBlendedColor(dark, stepBarColor(row.step), geo::shadeOpacity(segment.shade)));
                x += segment.width + geo::segmentGap;
            }
        }
        painter.restore();
        const QString text = geo::valueText(*row.value, row.estimate);
        painter.setFont(uiFont(15, QFont::Bold, 0, true));
        // A half-transparent black copy, drawn first and 0.8 lower, keeps the white figure
        // readable on the paler shades of a split bar.
        if (m_split) {
            painter.setPen(QColor(0, 0, 0, 128));
            painter.drawText(bar.translated(0, 0.8), Qt::AlignCenter, text);
        }
        painter.setPen(Qt::white);
        painter.drawText(bar, Qt::AlignCenter, text);
    }
    // Chips come after all the bars so that they lie on top where the two overlap.
    for (qsizetype i = 0; i < m_model.chips.size(); ++i) {
        const auto &c = m_model.chips.at(i);
        paintConversionChip(painter, chipRect(i), c.text, c.worst, c.falling);
    }
}

void FunnelBarColumn::mousePressEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    // Chips are tested first because they are painted over the bars. A row then answers across the
    // full column width, not just on its bar, while a press between rows that misses the chips
    // does nothing.
    for (qsizetype i = 0; i < m_model.chips.size(); ++i) {
        if (chipRect(i).contains(at)) {
            emit chipClicked(m_model.chips.at(i).to);
            return;
        }
    }
    for (qsizetype i = 0; i < m_model.rows.size(); ++i) {
        if (QRectF(0, geo::rowTop(i), width(), geo::rowHeight).contains(at)) {
            emit rowClicked(m_model.rows.at(i).step);
            return;
        }
    }
}

QString FunnelBarColumn::toolTipAt(QPointF at) const
{
    for (qsizetype i = 0; i < m_model.chips.size(); ++i) {
        if (chipRect(i).contains(at))
            return m_model.chips.at(i).label;
    }
    for (qsizetype i = 0; i < m_model.rows.size(); ++i) {
        const QRectF bar = barRect(i);
        const auto &row = m_model.rows.at(i);
        // Only a split bar with a figure has shares to name, and here the pointer must be on the
        // bar itself, unlike for a click.
        if (!bar.contains(at) || !row.value || !m_split)
            continue;
        double x = bar.left();
        // The same segments are computed as in paintEvent, so the tip matches the shade under the
        // pointer. The gap counts towards the segment on its left, which leaves no dead spots
        // between two shares.
        for (const auto &segment : geo::splitSegments(row.shares, m_model.apps, bar.width())) {
            if (at.x() >= x && at.x() < x + segment.width + geo::segmentGap) {
                const auto &share = row.shares.at(segment.share);
                return share.name + QStringLiteral(": ") + geo::valueText(share.value, row.estimate);
            }
            x += segment.width + geo::segmentGap;
        }
    }
    return {};
}

bool FunnelBarColumn::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QString tip = toolTipAt(help->pos());
        // An empty tip hides one still showing from an earlier spot. The event counts as handled
        // either way, so the base class does not act on it as well.
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), plainToolTip(tip), this);
        return true;
    }
    return QWidget::event(event);
}

FunnelAppLegend::FunnelAppLegend(const QList<OverviewFunnelModel::Share> &apps, const QHash<QString, QUrl> &icons,
                                 QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    // The place in the list picks the shade, so the apps must come in the order of the model's own
    // list for legend and bars to agree.
    for (qsizetype k = 0; k < apps.size(); ++k) {
        const auto &app = apps.at(k);
        auto *entry = new QHBoxLayout;
        entry->setSpacing(6);
        // The entry with the id "other" gets no icon, just swatch and name. An app without a known
        // address still gets an icon widget, built without one.
        if (app.id != QLatin1String("other"))
            entry->addWidget(new AppStoreIcon(icons.contains(app.id) ? std::optional<QUrl>(icons.value(app.id)) : std::nullopt, 18, this));
        entry->addWidget(new LegendSwatch(geo::shadeOpacity(k), this));
        entry->addWidget(new TextLabel(app.name, uiFont(12), RDColor::secondary, this));
        layout->addLayout(entry);
    }
}

} // namespace velmora::overview
