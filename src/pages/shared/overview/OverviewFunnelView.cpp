/*
 * Draws the funnel as a column of labels beside a column of painted bars with conversion chips,
 * and opens a popover for a clicked stage or chip. The view owns the model, feeds it to the
 * labels, which are widgets kept by step, and to the bar column, which keeps its own copy and
 * paints everything itself. Clicks come back as steps, not as row numbers, so an open detail can
 * follow its step when the figures change. New figures must reach labels and bars before open
 * popovers are placed again, because the popovers take their position from them. A separate legend
 * shows the apps in the shades of the split bars.
 */
#include "pages/shared/overview/OverviewFunnelView.h"

#include "design/Bars.h"
#include "design/FlowLayout.h"
#include "design/FocusRing.h"
#include "design/Fonts.h"
#include "design/PaintedTargets.h"
#include "design/Palette.h"
#include "design/PlainButton.h"
#include "design/PlainText.h"
#include "design/StepIcon.h"
#include "design/TextLabel.h"
#include "pages/shared/AppStoreIcon.h"
#include "pages/shared/overview/FunnelGeometry.h"
#include "pages/shared/overview/OverviewPopover.h"
#include "pages/shared/overview/StepBarColor.h"
#include "pages/shared/overview/ToneColour.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora::overview {

namespace geo = funnelGeometry;

namespace {

// The label of one stage: its icon, title and change line; a click opens the stage's detail. It is
// kept for its step and fed the row again.
class FunnelRowLabel final : public QAbstractButton
{
public:
    // Icon, title and accessible name are set once from the step, so a label must not be reused
    // for another step; setRow changes only what depends on the figures.
    FunnelRowLabel(const OverviewFunnelModel::Row &row, QWidget *parent)
        : QAbstractButton(parent)
    {
        setFixedHeight(int(geo::rowHeight));
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(funnelStepTitle(row.step));
        FocusRingOverlay::whileFocused(this, 8);
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(10);
        layout->addWidget(new StepIcon(stepIconStyle(row.step, 30), this));
        m_inner = new QWidget(this);
        auto *texts = new QVBoxLayout(m_inner);
        texts->setContentsMargins(0, 0, 0, 0);
        texts->setSpacing(1);
        // The stretches above and below centre the text, so the title moves to the middle when the
        // change line is hidden.
        texts->addStretch(1);
        texts->addWidget(new TextLabel(funnelStepTitle(row.step), uiFont(13, QFont::DemiBold), RDColor::ink, m_inner));
        m_change = new TextLabel(QString(), uiFont(11.5, QFont::Medium, 0, true), RDColor::muted, m_inner);
        texts->addWidget(m_change);
        texts->addStretch(1);
        layout->addWidget(m_inner);
        layout->addStretch(1);
        // Lets clicks on icon and texts fall through to the button. It runs after the children are
        // made; one added later would take the mouse itself unless it gets the same attribute.
        for (QWidget *child : findChildren<QWidget *>())
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
        setRow(row);
    }
    void setRow(const OverviewFunnelModel::Row &row)
    {
        setToolTip(plainToolTip(row.detail.value_or(funnelStepTitle(row.step))));
        const auto change = row.changeText();
        m_change->setVisible(change.has_value());
        if (change) {
            m_change->setText(change->text);
            // The tone is carried over by its number, so the model's Tone and ToneText::Tone must
            // keep the same order: down 0, up 1, neutral 2.
            m_change->setColour(toneColour(ToneText::Tone(int(change->tone))));
        }
        setAccessibleDescription(change ? change->text : QString());
    }
    // The part with the texts, which is narrower than the fixed column, so a popover opens next to
    // the words and not after the empty space.
    QWidget *anchor() const { return m_inner; }
    QSize sizeHint() const override { return { int(geo::labelColumnWidth), int(geo::rowHeight) }; }

protected:
    // QAbstractButton leaves painting abstract, so an override is required; the child widgets draw
    // all there is to see.
    void paintEvent(QPaintEvent *) override { }
    void keyPressEvent(QKeyEvent *event) override
    {
        // A key that pressOnReturn does not take goes on to the base class, which handles Space
        // among others.
        if (!pressOnReturn(this, event))
            QAbstractButton::keyPressEvent(event);
    }

private:
    QWidget *m_inner;
    TextLabel *m_change;
};

// Rows are kept by their step, which stays when the figures change.
QString stepKey(FunnelStep step)
{
    // The raw number as text. It must stay a plain decimal: pressed() reads it back with toInt,
    // and rowAnchor builds the same key from the stored number.
    return QString::number(rawValue(step));
}

QStringList stepKeys(const OverviewFunnelModel &model)
{
    QStringList keys;
    for (const auto &row : model.rows) {
        if (!keys.contains(stepKey(row.step)))
            keys.append(stepKey(row.step));
    }
    return keys;
}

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
    // Set before feedLabels below, which creates the first labels, so that they have a layout to
    // go to.
    m_labelWidgets.setPlacer(boxPlacer(labels));
    layout->addWidget(m_labels, 0, Qt::AlignTop);
    layout->addWidget(m_bars, 1, Qt::AlignTop);
    connect(m_bars, &FunnelBarColumn::rowClicked, this, &OverviewFunnelView::openRowDetail);
    connect(m_bars, &FunnelBarColumn::chipClicked, this, &OverviewFunnelView::openChipDetail);
    feedLabels();
    // Uses the members, since the parameters were moved from in the initialiser list.
    m_bars->setModel(m_model, m_split);
}

// Equal input returns early, so a refresh without news does not touch widgets or an open detail.
// The order below matters: the bars need the new model before showChipPopover asks them for the
// chip's place.
void OverviewFunnelView::setModel(OverviewFunnelModel model, QHash<QString, QUrl> icons)
{
    if (model == m_model && icons == m_icons)
        return;
    m_model = std::move(model);
    m_icons = std::move(icons);
    feedLabels();
    m_bars->setModel(m_model, m_split);
    // An open detail stays with its step and shows the new figures.
    if (m_rowPopover)
        showRowPopover();
    if (m_chipPopover)
        showChipPopover();
}

void OverviewFunnelView::feedLabels()
{
    for (const auto &row : m_model.rows) {
        QWidget *label = m_labelWidgets.ensure(stepKey(row.step), [this, &row] {
            auto *made = new FunnelRowLabel(row, m_labels);
            made->setObjectName(stepKey(row.step));
            // The step is captured by value. `row` refers into m_model, which the next setModel
            // replaces while the label and its connection live on.
            connect(made, &QAbstractButton::clicked, this, [this, step = row.step] { openRowDetail(step); });
            return made;
        });
        // Runs for new and kept labels alike. The cast is valid because the factory above is the
        // only maker of widgets for this set.
        static_cast<FunnelRowLabel *>(label)->setRow(row);
    }
    m_labelWidgets.reconcile(stepKeys(m_model));
    // The same height formula as in the bar column. Together with the top alignment of both
    // columns it keeps each label level with its bar.
    m_labels->setFixedHeight(int(geo::columnHeight(m_model.rows.size())));
}

QWidget *OverviewFunnelView::rowAnchor(int step) const
{
    if (QWidget *label = m_labelWidgets.find(QString::number(step)))
        return static_cast<FunnelRowLabel *>(label)->anchor();
    // With no label for the step, the whole label column serves as the anchor, so the popover
    // still has a place.
    return m_labels;
}

void OverviewFunnelView::openRowDetail(FunnelStep step)
{
    // Stored before the call, because showRowPopover looks up the step to show from this member.
    // Keeping the step instead of a row pointer lets it survive a new model.
    m_openRow = rawValue(step);
    showRowPopover();
}

void OverviewFunnelView::openChipDetail(FunnelStep to)
{
    m_openChip = rawValue(to);
    showChipPopover();
}

// Brings the popover in line with m_openRow and the current model. With a popover and a row it
// updates in place; with a popover whose step has no row any more it closes it; with a row alone
// it makes a new popover; with neither it does nothing.
void OverviewFunnelView::showRowPopover()
{
    const auto step = m_openRow ? funnelStepFromRaw(*m_openRow) : std::nullopt;
    const OverviewFunnelModel::Row *row = step ? m_model.row(*step) : nullptr;
    if (m_rowPopover && row) {
        // The open detail stays open: the same step's detail shows the new figures, another step's is new.
        auto *detail = qobject_cast<StageDetail *>(m_rowPopover->content());
        // The same step keeps its detail widget and gets new figures. Another step, or content of
        // another type, for which the cast gives null, is replaced by a new detail.
        if (detail && detail->step() == row->step)
            detail->setRow(*row, m_icons);
        else
            m_rowPopover->setContent(new StageDetail(*row, m_icons));
        m_rowPopover->showAt(rowAnchor(*m_openRow), OverviewPopover::Edge::trailing);
        return;
    }
    if (m_rowPopover) {
        // Disconnected first, so closing from here does not run the handler for a dismissal by the
        // user.
        m_rowPopover->disconnect(this);
        m_rowPopover->close();
    }
    if (!row)
        return;
    auto *popover = new OverviewPopover(new StageDetail(*row, m_icons), this);
    connect(popover, &OverviewPopover::dismissed, this, [this, popover] {
        // The comparison makes sure that a late signal from an earlier popover cannot clear the
        // step of the one now open.
        if (m_rowPopover == popover)
            m_openRow.reset();
    });
    m_rowPopover = popover;
    popover->showAt(rowAnchor(*m_openRow), OverviewPopover::Edge::trailing);
}

// The counterpart of showRowPopover for chips. A chip is known by the step it leads to, which is
// enough because each step has at most one row and so at most one chip above it.
void OverviewFunnelView::showChipPopover()
{
    const auto chip = std::find_if(m_model.chips.cbegin(), m_model.chips.cend(),
                                   [this](const auto &c) { return m_openChip && rawValue(c.to) == *m_openChip; });
    const bool found = chip != m_model.chips.cend();
    if (m_chipPopover && !found) {
        m_chipPopover->disconnect(this);
        m_chipPopover->close();
    }
    if (!found)
        return;
    // Names for the detail come from the legend's apps, so this map is empty when the model has
    // fewer than two apps.
    QHash<QString, QString> names;
    for (const auto &app : m_model.apps) {
        if (!names.contains(app.id))
            names.insert(app.id, app.name);
    }
    // Beside the chip itself, not the top of the bar column.
    const QRect chipArea = m_bars->chipRect(chip - m_model.chips.cbegin()).toAlignedRect();
    if (m_chipPopover) {
        auto *detail = qobject_cast<ChipDetail *>(m_chipPopover->content());
        if (detail && detail->to() == chip->to)
            detail->setChip(*chip, names, m_icons);
        else
            m_chipPopover->setContent(new ChipDetail(*chip, names, m_icons, m_open));
        m_chipPopover->showAt(m_bars, chipArea, OverviewPopover::Edge::trailing);
        return;
    }
    auto *popover = new OverviewPopover(new ChipDetail(*chip, names, m_icons, m_open), this);
    connect(popover, &OverviewPopover::dismissed, this, [this, popover] {
        if (m_chipPopover == popover)
            m_openChip.reset();
    });
    m_chipPopover = popover;
    popover->showAt(m_bars, chipArea, OverviewPopover::Edge::trailing);
}

FunnelBarColumn::FunnelBarColumn(QWidget *parent)
    : QWidget(parent)
    , m_targets(new PaintedTargets(this, [this](const PaintedTarget &target, QPoint) { pressed(target.key); }))
{
    setAccessibleName(QStringLiteral("Funnel"));
    m_targets->setWalk(PaintedTargets::Walk::arrows);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_targets, &PaintedTargets::changed, this, qOverload<>(&QWidget::update));
}

// Leaves at least 4 pixels of the bar free on each side. A text 40 wide gets a capsule of 56; in a
// bar only 50 wide it is cut to 42. The height is at most 26.
QRectF FunnelBarColumn::valueCapsule(const QRectF &bar, qreal textWidth)
{
    const qreal height = std::min<qreal>(bar.height() - 8, 26);
    const qreal width = std::min(bar.width() - 8, textWidth + 16);
    return QRectF(bar.center().x() - width / 2, bar.center().y() - height / 2, width, height);
}

void FunnelBarColumn::setModel(const OverviewFunnelModel &model, bool split)
{
    m_model = model;
    m_split = split;
    // The row count decides the height, so it is set before the targets are placed. updateGeometry
    // tells the layout that the size hints have changed too.
    setFixedHeight(int(geo::columnHeight(m_model.rows.size())));
    placeTargets();
    updateGeometry();
    update();
}

// Keys name what a control opens, so hover and focus stay on it when the figures change: "bar/<step>",
// "segment/<step>/<app>" (opening its bar's detail) and "chip/<step it leads to>".
void FunnelBarColumn::placeTargets()
{
    std::vector<PaintedTarget> targets;
    for (qsizetype i = 0; i < m_model.rows.size(); ++i) {
        const auto &row = m_model.rows.at(i);
        const QString step = stepKey(row.step);
        // A placeholder says nothing; a bar reads as its step and figure.
        if (row.value) {
            // The chips lie over the ends of the bars next to them, and a click there is the chip's.
            QRectF bar = barRect(i);
            // Only the top and bottom are trimmed, never the sides, so the segment widths below
            // still match the painted ones. A bar from 60 to 110 with chips ending at 66 and
            // starting at 104 keeps 66 to 104.
            if (i > 0 && i - 1 < m_model.chips.size())
                bar.setTop(std::max(bar.top(), chipRect(i - 1).bottom()));
            if (i < m_model.chips.size())
                bar.setBottom(std::min(bar.bottom(), chipRect(i).top()));
            // The segments come first: a point on one finds it, with its app's tip, before the whole bar.
            double x = bar.left();
            const auto segments = m_split ? geo::splitSegments(row.shares, m_model.apps, bar.width()) : QList<geo::Segment>();
            for (const auto &segment : segments) {
                const auto &share = row.shares.at(segment.share);
                const QString value = geo::valueText(share.value, row.estimate);
                const QString name = share.name + QStringLiteral(": ") + value;
                // The area takes in the gap after the segment, so no dead strip lies between two
                // apps. The intersection with the bar cuts off what the last one has too much.
                const QRectF area(x, bar.top(), segment.width + geo::segmentGap, bar.height());
                targets.push_back({ QStringLiteral("segment/") + step + u'/' + share.id, area.intersected(bar).toAlignedRect(), name,
                                    plainToolTip(name), QAccessible::Button, true, value });
                x += segment.width + geo::segmentGap;
            }
            const QString value = geo::valueText(*row.value, row.estimate);
            targets.push_back({ QStringLiteral("bar/") + step, bar.toAlignedRect(), funnelStepTitle(row.step) + u' ' + value, QString(),
                                QAccessible::Button, true, value });
        }
        // The chip below the bar leads from it to the next step.
        if (i < m_model.chips.size()) {
            const auto &chip = m_model.chips.at(i);
            targets.push_back({ QStringLiteral("chip/") + stepKey(chip.to), chipRect(i).toAlignedRect(), chip.label + u' ' + chip.text,
                                plainToolTip(chip.label), QAccessible::Button, true, chip.text });
        }
    }
    m_targets->setTargets(std::move(targets));
}

// Reads only the first two parts of the key. A segment thus opens its bar's stage, and an app id
// that itself contains a slash does no harm.
void FunnelBarColumn::pressed(const QString &key)
{
    const QStringList parts = key.split(u'/');
    const std::optional<FunnelStep> step = parts.size() >= 2 ? funnelStepFromRaw(parts.at(1).toInt()) : std::nullopt;
    if (!step)
        return;
    if (parts.constFirst() == QLatin1String("chip"))
        emit chipClicked(*step);
    else
        emit rowClicked(*step);
}

void FunnelBarColumn::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Bar widths and chip centres follow from the width of the column, so targets placed for the
    // old width would no longer lie on what is painted.
    placeTargets();
}

QSize FunnelBarColumn::sizeHint() const
{
    return { 400, int(geo::columnHeight(m_model.rows.size())) };
}

QSize FunnelBarColumn::minimumSizeHint() const
{
    return { int(geo::minBarWidth), int(geo::columnHeight(m_model.rows.size())) };
}

QRectF FunnelBarColumn::barRect(qsizetype row) const
{
    // Centres the bar: in a column 400 wide a bar of 300 starts at 50. Painting, targets and focus
    // ring all go through this method and so agree.
    const double w = geo::barWidth(row, width());
    return { (width() - w) / 2, geo::rowTop(row), w, geo::rowHeight };
}

// The size depends on the chip's text and on whether it is falling, so the area changes with the
// figures. The index must be a valid chip; callers check it against the list first.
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
        if (!row.value) {
            QPen dashed(funnelStepColor(row.step).color(0.6), 1.5, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
            // Qt measures dash patterns in pen widths. Dividing by the width of 1.5 gives dashes
            // of 4 pixels and gaps of 3.
            dashed.setDashPattern({ 4 / 1.5, 3 / 1.5 });
            painter.setPen(dashed);
            painter.setBrush(Qt::NoBrush);
            // Inset by half the pen width, so that the stroke stays inside the bar's outline.
            painter.drawRoundedRect(bar.adjusted(0.75, 0.75, -0.75, -0.75), 12, 12);
            painter.setPen(funnelStepColor(row.step).color());
            painter.setFont(uiFont(15, QFont::Bold));
            painter.drawText(bar, Qt::AlignCenter, QStringLiteral("?"));
            continue;
        }
        // The clip gives the square fills below their rounded corners. It has to be undone before
        // the next bar and the chips, which reach beyond this shape.
        painter.save();
        painter.setClipPath(shape);
        const auto segments = m_split ? geo::splitSegments(row.shares, m_model.apps, bar.width()) : QList<geo::Segment>();
        // Not split, or no segments for this row: the whole bar is filled in the step's colour.
        // The capsule drawn later in split mode has the same colour and does not show on it.
        if (segments.isEmpty()) {
            painter.fillRect(bar, rgbColor(stepBarColor(row.step)));
        } else {
            double x = bar.left();
            for (const auto &segment : segments) {
                // Fills the segment without its gap, so the background shows between the apps. The
                // stepping of x must match placeTargets, or tips and clicks would belong to the
                // wrong app.
                painter.fillRect(QRectF(x, bar.top(), segment.width, bar.height()),
                                 cardBlendedColor(dark, stepBarColor(row.step), geo::shadeOpacity(segment.shade)));
                x += segment.width + geo::segmentGap;
            }
        }
        painter.restore();
        const QString text = geo::valueText(*row.value, row.estimate);
        // Set before the capsule is measured, because fontMetrics() reads the font the painter has
        // at that moment.
        painter.setFont(uiFont(15, QFont::Bold, 0, true));
        if (m_split) {
            // The figure sits on a capsule of the step's colour, so that the gaps between the apps'
            // parts never run through its digits.
            const QRectF figure = valueCapsule(bar, painter.fontMetrics().horizontalAdvance(text));
            painter.setPen(Qt::NoPen);
            painter.setBrush(rgbColor(stepBarColor(row.step)));
            painter.drawRoundedRect(figure, figure.height() / 2, figure.height() / 2);
            // Half-transparent black drawn 0.8 lower gives the white figure a shadow; on the
            // capsule it is left out.
            painter.setPen(QColor(0, 0, 0, 128));
            painter.drawText(bar.translated(0, 0.8), Qt::AlignCenter, text);
        }
        painter.setPen(Qt::white);
        painter.drawText(bar, Qt::AlignCenter, text);
    }
    // Painted after all the bars, since a chip lies over the ends of the two bars it joins.
    for (qsizetype i = 0; i < m_model.chips.size(); ++i) {
        const auto &c = m_model.chips.at(i);
        paintConversionChip(painter, chipRect(i), c.text, c.worst, c.falling);
    }
    if (const std::optional<QString> ring = m_targets->focusRing()) {
        if (const PaintedTarget *target = m_targets->find(*ring)) {
            // A bar's control leaves the ends under the chips out; its ring goes round the whole bar.
            QRectF around = target->rect;
            for (qsizetype i = 0; i < m_model.rows.size(); ++i) {
                if (*ring == QStringLiteral("bar/") + stepKey(m_model.rows.at(i).step))
                    around = barRect(i);
            }
            painter.setPen(QPen(RDColor::accent.color(), 2));
            painter.setBrush(Qt::NoBrush);
            // Two pixels outside the control, with the bar's corner radius of 12 raised by the
            // same 2, so that the ring runs parallel to the bar's edge.
            painter.drawRoundedRect(around.adjusted(-2, -2, 2, 2), 14, 14);
        }
    }
}

// A click beside a narrow bar still opens its stage, as on the bar itself; the controls take their own.
void FunnelBarColumn::mousePressEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    // A press on a control is left to m_targets; handling it here as well would open a detail
    // twice.
    if (event->button() != Qt::LeftButton || m_targets->at(at.toPoint()))
        return;
    for (qsizetype i = 0; i < m_model.rows.size(); ++i) {
        // Tests the full width of the row and does not ask for a figure, so a placeholder, which
        // has no control of its own, opens its stage from here.
        if (QRectF(0, geo::rowTop(i), width(), geo::rowHeight).contains(at)) {
            emit rowClicked(m_model.rows.at(i).step);
            return;
        }
    }
}

FunnelAppLegend::FunnelAppLegend(const QList<OverviewFunnelModel::Share> &apps, const QHash<QString, QUrl> &icons,
                                 QWidget *parent)
    : OneLineFlow(kEntrySpacing, parent)
{
    // One line where the header has room for it; in a narrow card the apps wrap onto further lines.
    for (qsizetype k = 0; k < apps.size(); ++k) {
        const auto &app = apps.at(k);
        auto *entry = new QWidget(this);
        auto *row = new QHBoxLayout(entry);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        // "other" is the id that capShares gives to the summed apps. It stands for no single app
        // and so has no icon, only a shade and a name.
        if (app.id != QLatin1String("other"))
            row->addWidget(new AppStoreIcon(icons.contains(app.id) ? std::optional<QUrl>(icons.value(app.id)) : std::nullopt, 18, entry));
        // The place in the list picks the shade through the same function the bars use, so `apps`
        // has to be the model's list in its own order for the colours to match.
        row->addWidget(new LegendSwatch(geo::shadeOpacity(k), entry));
        auto *name = new TextLabel(app.name, uiFont(12), RDColor::secondary, entry);
        name->setKeepsIdealWidth(true);
        row->addWidget(name);
        flow()->addWidget(entry);
    }
}

} // namespace velmora::overview
