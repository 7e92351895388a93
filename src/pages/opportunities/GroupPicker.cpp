#include "pages/opportunities/GroupPicker.h"

#include "design/BareBoxes.h"
#include "design/CapsuleTag.h"
#include "design/Fonts.h"
#include "design/Palette.h"
#include "design/PlainText.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>

namespace velmora::opportunities {

namespace {

constexpr qreal kOppPillPadX = 10;
constexpr qreal kOppPillPadY = 5;
constexpr qreal kOppPillGap = 5;

QFont oppPillFont()
{
    return uiFont(12.5, QFont::Medium);
}

} // namespace

GroupPill::GroupPill(const OppGroup &group, qsizetype count, bool selected, QWidget *parent)
    : QAbstractButton(parent), m_group(group), m_count(count), m_selected(selected)
{
    setObjectName(QStringLiteral("groupPill"));
    setText(group.label);
    setToolTip(plainToolTip(group.why));
    setAccessibleName(group.label);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize GroupPill::sizeHint() const
{
    const QFontMetricsF fm(oppPillFont());
    const qreal width = fm.horizontalAdvance(m_group.label) + kOppPillGap + fm.horizontalAdvance(QString::number(m_count));
    return QSize(qCeil(width + 2 * kOppPillPadX), qCeil(fm.height() + 2 * kOppPillPadY));
}

void GroupPill::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const DynamicColor fill = m_selected ? RDColor::brandPurple : RDColor::card;
    const DynamicColor border = m_selected ? RDColor::brandPurple : RDColor::border;
    paintCapsule(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), fill.color(), border.color());

    const QFont font = oppPillFont();
    const QFontMetricsF fm(font);
    painter.setFont(font);
    const qreal labelWidth = fm.horizontalAdvance(m_group.label);
    const QRectF labelRect(kOppPillPadX, 0, labelWidth + 1, height());
    painter.setPen(m_selected ? QColor(Qt::white) : RDColor::ink.color());
    painter.drawText(labelRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_group.label);
    QColor countColour = m_selected ? QColor(Qt::white) : RDColor::muted.color();
    if (m_selected)
        countColour.setAlphaF(0.75);
    painter.setPen(countColour);
    painter.drawText(QRectF(labelRect.right() - 1 + kOppPillGap, 0, width(), height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, QString::number(m_count));
}

void GroupPill::setInput(const OppGroup &group, qsizetype count, bool selected)
{
    if (group == m_group && count == m_count && selected == m_selected)
        return;
    const bool resized = group.label != m_group.label || count != m_count;
    m_group = group;
    m_count = count;
    m_selected = selected;
    setText(group.label);
    setToolTip(plainToolTip(group.why));
    setAccessibleName(group.label);
    if (resized)
        updateGeometry();
    update();
}

GroupPicker::GroupPicker(std::function<void(const QString &)> pick, QWidget *parent)
    : QWidget(parent), m_pick(std::move(pick))
{
    setObjectName(QStringLiteral("groupPicker"));
    auto *row = bareRow(this, 6);
    row->addStretch(1);
    m_pills.setPlacer(boxPlacer(row));
}

void GroupPicker::setInput(const QList<OppGroup> &groups, const QHash<QString, qsizetype> &counts,
                           const std::optional<QString> &current)
{
    QStringList keys;
    for (const OppGroup &group : groups) {
        const qsizetype count = counts.value(group.verdict, 0);
        const bool selected = current == group.verdict;
        GroupPill *pill = m_pills.ensure(group.verdict, [&] {
            auto *made = new GroupPill(group, count, selected, this);
            connect(made, &QAbstractButton::clicked, this, [this, verdict = group.verdict] {
                if (m_pick)
                    m_pick(verdict);
            });
            return made;
        });
        pill->setInput(group, count, selected);
        keys.append(group.verdict);
    }
    m_pills.reconcile(keys);
}

} // namespace velmora::opportunities
