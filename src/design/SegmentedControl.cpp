/*
 * Builds a row of checkable buttons on a drawn track, with at most one of them current. Clicks and
 * arrow, Home or End keys all end in pick(), which emits activated() only when the index changes;
 * setCurrentIndex() and setLabels() alter what is shown without that signal. The current index and
 * the buttons' checked states describe the same choice and have to change together. Only the
 * control itself takes the keyboard focus, and it draws the focus outline.
 */
#include "design/SegmentedControl.h"

#include "design/Fonts.h"
#include "design/KeyedColumn.h"
#include "design/LinkPointer.h"
#include "design/Palette.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QtMath>

#include <algorithm>

namespace velmora {

namespace {

constexpr int kSegmentHeight = 24;
constexpr int kSegmentInset = 2;
constexpr int kSegmentMinimumWidth = 46;
constexpr int kSegmentPadding = 12;

QFont segmentFont(bool current)
{
    return uiFont(12, current ? QFont::DemiBold : QFont::Medium);
}

// One segment: the control draws the track, the segment its own fill and label.
class KitSegment final : public QAbstractButton
{
public:
    KitSegment(const QString &label, QWidget *parent) : QAbstractButton(parent)
    {
        // Auto-exclusive buttons exclude each other when they share a parent, so each segment has
        // to be a direct child of the control.
        setCheckable(true);
        setAutoExclusive(true);
        // The control takes the focus and moves between segments with the arrow keys.
        setFocusPolicy(Qt::NoFocus);
        // Makes Qt repaint the segment when the pointer enters or leaves, which the hover fill in
        // paintEvent depends on.
        setAttribute(Qt::WA_Hover);
        linkPointer(this);
        setLabel(label);
    }

    void setLabel(const QString &label)
    {
        setText(label);
        // Measured in the heavier font of the current segment, so picking a segment does not
        // change its width.
        const qreal labelWidth = QFontMetricsF(segmentFont(true)).horizontalAdvance(label);
        setFixedSize(SegmentedControl::segmentWidth(labelWidth), kSegmentHeight);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool hovered = underMouse();
        if (isChecked() || hovered) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(isChecked() ? RDColor::accentSoft.color() : RDColor::track.color(0.6));
            painter.drawRoundedRect(QRectF(rect()), 6, 6);
        }
        painter.setFont(segmentFont(isChecked()));
        painter.setPen(isChecked() ? RDColor::accent.color() : (hovered ? RDColor::ink : RDColor::secondary).color());
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
    }
};

} // namespace

int SegmentedControl::segmentWidth(qreal labelWidth)
{
    // A label 20 wide needs 20 + 24 = 44 and gets the minimum of 46; one 30.2 wide gets 31 + 24 =
    // 55.
    return std::max(kSegmentMinimumWidth, qCeil(labelWidth) + 2 * kSegmentPadding);
}

SegmentedControl::SegmentedControl(const QStringList &labels, QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(kSegmentInset, kSegmentInset, kSegmentInset, kSegmentInset);
    row->setSpacing(kSegmentInset);
    row->setSizeConstraint(QLayout::SetFixedSize);
    setLabels(labels);
}

void SegmentedControl::setLabels(const QStringList &labels)
{
    while (count() > labels.size()) {
        // Cleared while the segment is still in the list, since setCurrentIndex unchecks the
        // listed segments. Going from four labels to three with the last one current leaves none
        // current.
        if (m_current == count() - 1)
            setCurrentIndex(-1);
        // The segment may be the sender of the click that led here.
        retireWidget(m_segments.back());
        m_segments.pop_back();
    }
    for (int i = 0; i < labels.size(); ++i) {
        if (i < count()) {
            static_cast<KitSegment *>(m_segments[std::size_t(i)])->setLabel(labels.at(i));
            continue;
        }
        auto *segment = new KitSegment(labels.at(i), this);
        // The captured index stays right because segments are added and removed only at the end.
        connect(segment, &QAbstractButton::clicked, this, [this, i] { pick(i); });
        layout()->addWidget(segment);
        // A child added to a parent that is already visible stays hidden until it is shown.
        segment->show();
        m_segments.push_back(segment);
    }
    setFixedSize(sizeHint());
}

void SegmentedControl::setCurrentIndex(int index)
{
    if (index < 0 || index >= count()) {
        // Auto-exclusive buttons cannot all be unchecked by hand; leaving exclusivity for a moment can.
        for (QAbstractButton *segment : m_segments) {
            segment->setAutoExclusive(false);
            segment->setChecked(false);
            segment->setAutoExclusive(true);
        }
        m_current = -1;
        return;
    }
    m_current = index;
    // Exclusivity unchecks the former segment, so only the new one is set here.
    m_segments[std::size_t(index)]->setChecked(true);
}

QAbstractButton *SegmentedControl::segment(int index) const
{
    return index >= 0 && index < count() ? m_segments[std::size_t(index)] : nullptr;
}

void SegmentedControl::pick(int index)
{
    // Home and End on a control without segments arrive as 0 and -1 and are dropped here.
    if (index < 0 || index >= count())
        return;
    // A clicked segment is already checked by now, but one picked by key is not.
    m_segments[std::size_t(index)]->setChecked(true);
    if (index == m_current)
        return;
    // Stored before the signal, so a slot that reads currentIndex() or sets it again sees the new
    // value.
    m_current = index;
    emit activated(index);
}

void SegmentedControl::keyPressEvent(QKeyEvent *event)
{
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    // With nothing current, the start lies just outside the row: of three segments, Left starts at
    // 3 and picks 2, Right starts at -1 and picks 0. Clamping gives the same two ends in a
    // right-to-left layout.
    const int from = m_current < 0 ? (event->key() == Qt::Key_Left ? count() : -1) : m_current;
    switch (event->key()) {
    case Qt::Key_Left:
        // A right-to-left row is mirrored, so Left moves to the higher index there. At an end the
        // clamp returns the current index, and pick() then reports nothing.
        pick(std::clamp(from + (rightToLeft ? 1 : -1), 0, count() - 1));
        break;
    case Qt::Key_Right:
        pick(std::clamp(from + (rightToLeft ? -1 : 1), 0, count() - 1));
        break;
    case Qt::Key_Home:
        pick(0);
        break;
    case Qt::Key_End:
        pick(count() - 1);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void SegmentedControl::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    update();
}

void SegmentedControl::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}

void SegmentedControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(hasFocus() ? RDColor::accent.color() : RDColor::border.color(), hasFocus() ? 2 : 1));
    painter.setBrush(RDColor::card.color());
    // Half the pen's width, so that the outline lies wholly inside the widget: 1 for the focused
    // pen of 2, 0.5 for the pen of 1.
    const qreal inset = hasFocus() ? 1 : 0.5;
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 8, 8);
}

} // namespace velmora
