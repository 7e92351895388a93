/*
 * Paints pills with a label and a count, and keeps a wrapping row of them in step with the
 * picker's input. GroupPicker::setInput derives one pill input per group, reuses or makes the pill
 * kept under that verdict, and reconciles the row last. A click only reports its verdict; the
 * purple look follows once a new input names that verdict as current.
 */
#include "pages/opportunities/GroupPicker.h"

#include "design/CapsuleTag.h"
#include "design/FlowLayout.h"
#include "design/Fonts.h"
#include "design/Palette.h"
#include "design/PlainText.h"

#include <QFontMetricsF>
#include <QPainter>

namespace velmora::opportunities {

namespace {

constexpr qreal kOppPillPadX = 10;
constexpr qreal kOppPillPadY = 5;
constexpr qreal kOppPillGap = 5;

// Shared by sizeHint and paintEvent, so the text is measured in the font it is drawn in.
QFont oppPillFont()
{
    return uiFont(12.5, QFont::Medium);
}

} // namespace

// Sets text, tip and name itself because setInput returns early for an equal input. Both places
// have to cover the same properties.
GroupPill::GroupPill(const Input &input, QWidget *parent)
    : QAbstractButton(parent), m_input(input)
{
    setObjectName(QStringLiteral("groupPill"));
    setText(input.group.label);
    setToolTip(plainToolTip(input.group.why));
    setAccessibleName(input.group.label);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// A label 40 wide and a count 14 wide give 40 + 5 + 14 + 2 * 10 = 79. Rounding up keeps fractional
// text widths from being cut.
QSize GroupPill::sizeHint() const
{
    const QFontMetricsF fm(oppPillFont());
    const qreal width = fm.horizontalAdvance(m_input.group.label) + kOppPillGap + fm.horizontalAdvance(QString::number(m_input.count));
    return QSize(qCeil(width + 2 * kOppPillPadX), qCeil(fm.height() + 2 * kOppPillPadY));
}

void GroupPill::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const DynamicColor fill = m_input.selected ? RDColor::brandPurple : RDColor::card;
    const DynamicColor border = m_input.selected ? RDColor::brandPurple : RDColor::border;
    paintCapsule(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), fill.color(), border.color());

    const QFont font = oppPillFont();
    const QFontMetricsF fm(font);
    painter.setFont(font);
    const qreal labelWidth = fm.horizontalAdvance(m_input.group.label);
    // The extra pixel gives the label some slack against clipping. The count's position takes it
    // off again: for a label 40 wide the rectangle ends at 51, and the count starts at 51 - 1 + 5
    // = 55, as sizeHint assumes.
    const QRectF labelRect(kOppPillPadX, 0, labelWidth + 1, height());
    painter.setPen(m_input.selected ? QColor(Qt::white) : RDColor::ink.color());
    painter.drawText(labelRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_input.group.label);
    QColor countColour = m_input.selected ? QColor(Qt::white) : RDColor::muted.color();
    if (m_input.selected)
        countColour.setAlphaF(0.75);
    painter.setPen(countColour);
    painter.drawText(QRectF(labelRect.right() - 1 + kOppPillGap, 0, width(), height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, QString::number(m_input.count));
}

void GroupPill::setInput(const Input &input)
{
    if (input == m_input)
        return;
    // Only label and count enter sizeHint, so a changed selection needs a repaint but no new
    // layout.
    const bool resized = input.group.label != m_input.group.label || input.count != m_input.count;
    m_input = input;
    setText(input.group.label);
    setToolTip(plainToolTip(input.group.why));
    setAccessibleName(input.group.label);
    if (resized)
        updateGeometry();
    update();
}

GroupPicker::GroupPicker(std::function<void(const QString &)> pick, QWidget *parent)
    : QWidget(parent), m_pick(std::move(pick))
{
    setObjectName(QStringLiteral("groupPicker"));
    // The pills wrap onto a second line where the window is too narrow for all of them.
    auto *row = new FlowLayout(6, this);
    row->setContentsMargins(0, 0, 0, 0);
    m_pills.setPlacer(appendPlacer(row));
}

void GroupPicker::setInput(const Input &input)
{
    // m_input is empty before the first call, so even an input without groups gets through once.
    if (m_input == input)
        return;
    m_input = input;
    QStringList keys;
    for (const OppGroup &group : input.groups) {
        // A verdict missing from the counts shows 0, and with no current verdict no pill is
        // selected.
        const GroupPill::Input pillInput { group, input.counts.value(group.verdict, 0), input.current == group.verdict };
        GroupPill *pill = m_pills.ensure(group.verdict, [&] {
            auto *made = new GroupPill(pillInput, this);
            // Capturing the verdict alone is enough: it is the pill's key, so it stays right when
            // label or count change.
            connect(made, &QAbstractButton::clicked, this, [this, verdict = group.verdict] {
                if (m_pick)
                    m_pick(verdict);
            });
            return made;
        });
        // Brings a reused pill up to date; for one just made the input is equal and this does
        // nothing.
        pill->setInput(pillInput);
        keys.append(group.verdict);
    }
    m_pills.reconcile(keys);
}

} // namespace velmora::opportunities
