/*
 * Places two items, a lead and a rest, side by side while the rest keeps at least m_besideFrom of
 * width, else one above the other. items() picks the pair from the shown items and besideAt()
 * makes the choice, which heightForWidth() and setGeometry() both follow; their arithmetic has to
 * stay in step, or the height asked for differs from the height used. The size hint and minimum
 * are kept until invalidate(), which each setter calls after a change. Shown items past the second
 * get no geometry here.
 */
#include "design/LeadBlockLayout.h"

#include <QWidget>

#include <algorithm>

namespace velmora {

namespace {

int heightAt(const QLayoutItem *item, int width)
{
    // An item without height for width has the same height at every width.
    return item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
}

} // namespace

LeadBlockLayout::LeadBlockLayout(int spacing, int besideFrom, QWidget *parent)
    : ItemListLayout(parent), m_spacing(spacing), m_besideFrom(besideFrom)
{
}

void LeadBlockLayout::setBesideFrom(int besideFrom)
{
    // An unchanged value returns early, so the kept sizes survive and no new layout pass is asked
    // for.
    if (besideFrom == m_besideFrom)
        return;
    m_besideFrom = besideFrom;
    invalidate();
}

void LeadBlockLayout::setLeadAtEnd(bool atEnd)
{
    if (atEnd == m_leadAtEnd)
        return;
    m_leadAtEnd = atEnd;
    invalidate();
}

void LeadBlockLayout::setCentred(bool centred)
{
    if (centred == m_centred)
        return;
    m_centred = centred;
    invalidate();
}

bool LeadBlockLayout::items(QLayoutItem *&lead, QLayoutItem *&rest) const
{
    const std::vector<QLayoutItem *> shown = shownItems();
    lead = shown.size() >= 1 ? shown[0] : nullptr;
    rest = shown.size() >= 2 ? shown[1] : nullptr;
    // A lone item is never swapped: it stays in `lead` with `rest` null, and the false result
    // tells callers to treat it alone.
    if (m_leadAtEnd && rest)
        std::swap(lead, rest);
    return lead && rest;
}

int LeadBlockLayout::leadWidth(const QLayoutItem *lead) const
{
    return std::clamp(lead->sizeHint().width(), lead->minimumSize().width(), lead->maximumSize().width());
}

// With a hint of 300 and a minimum of 200, a row of 250 gives 250, but a row of 150 still gives
// 200 and the lead runs past it.
int LeadBlockLayout::stackedLeadWidth(const QLayoutItem *lead, int innerWidth) const
{
    // Above or below the rest, a lead wider than the row is narrowed to it, as far as it can be.
    return std::max(lead->minimumSize().width(), std::min(leadWidth(lead), innerWidth));
}

bool LeadBlockLayout::besideAt(int width) const
{
    QLayoutItem *lead = nullptr;
    QLayoutItem *rest = nullptr;
    if (!items(lead, rest))
        return true;
    const QMargins m = contentsMargins();
    // Margins 0, lead 180, spacing 20 and m_besideFrom 300 put them side by side from a width of
    // 500; at 499 they stack.
    return width - m.left() - m.right() - leadWidth(lead) - m_spacing >= m_besideFrom;
}

int LeadBlockLayout::heightForWidth(int width) const
{
    if (const auto known = keptHeight(width))
        return *known;
    const QMargins m = contentsMargins();
    const int inner = width - m.left() - m.right();
    QLayoutItem *lead = nullptr;
    QLayoutItem *rest = nullptr;
    if (!items(lead, rest)) {
        const QLayoutItem *only = lead ? lead : rest;
        return keepHeight(width, (only ? heightAt(only, inner) : 0) + m.top() + m.bottom());
    }
    // Side by side the taller one counts; stacked, both heights and the spacing add up.
    const int height = besideAt(width)
                         ? std::max(heightAt(lead, leadWidth(lead)), heightAt(rest, inner - leadWidth(lead) - m_spacing))
                         : heightAt(lead, stackedLeadWidth(lead, inner)) + m_spacing + heightAt(rest, inner);
    return keepHeight(width, height + m.top() + m.bottom());
}

QSize LeadBlockLayout::sizeHint() const
{
    if (m_sizeHint)
        return *m_sizeHint;
    // Beside, with the rest at the width from which it sits there.
    QLayoutItem *lead = nullptr;
    QLayoutItem *rest = nullptr;
    const QMargins m = contentsMargins();
    int width = m.left() + m.right();
    if (items(lead, rest))
        width += leadWidth(lead) + m_spacing + std::max(m_besideFrom, rest->sizeHint().width());
    else if (lead || rest)
        width += (lead ? lead : rest)->sizeHint().width();
    // The rest's share of this width is at least m_besideFrom, so the height comes from the side
    // by side arrangement.
    m_sizeHint = QSize(width, heightForWidth(width));
    return *m_sizeHint;
}

QSize LeadBlockLayout::minimumSize() const
{
    if (!m_minimumSize)
        m_minimumSize = ItemListLayout::minimumSize();
    return *m_minimumSize;
}

void LeadBlockLayout::invalidate()
{
    // The hint includes a height measured from the items, so it goes stale along with them.
    m_sizeHint.reset();
    m_minimumSize.reset();
    ItemListLayout::invalidate();
}

void LeadBlockLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    const QRect inner = rect.marginsRemoved(contentsMargins());
    QLayoutItem *lead = nullptr;
    QLayoutItem *rest = nullptr;
    if (!items(lead, rest)) {
        // A lone item takes the full inner width at its own height, from the top, whatever the
        // lead settings.
        if (QLayoutItem *only = lead ? lead : rest)
            only->setGeometry(QRect(inner.topLeft(), QSize(inner.width(), heightAt(only, inner.width()))));
        return;
    }
    // Takes the full width, as in heightForWidth(): besideAt() subtracts the margins itself.
    if (besideAt(rect.width())) {
        const int width = leadWidth(lead);
        const int leadHeight = heightAt(lead, width);
        const int restWidth = inner.width() - width - m_spacing;
        const int restHeight = heightAt(rest, restWidth);
        // A lead at the end is centred even without m_centred, unless its item is aligned to the
        // top; the rest is centred by m_centred alone.
        const bool leadCentred = (m_leadAtEnd || m_centred) && !(lead->alignment() & Qt::AlignTop);
        // A lead 20 high beside a rest 60 high moves down by 20. The max keeps a taller lead at
        // the top, so at most one of the two is shifted.
        const int leadTop = inner.top() + (leadCentred ? std::max(0, restHeight - leadHeight) / 2 : 0);
        const int restTop = inner.top() + (m_centred ? std::max(0, leadHeight - restHeight) / 2 : 0);
        if (m_leadAtEnd) {
            rest->setGeometry(QRect(inner.left(), restTop, restWidth, restHeight));
            lead->setGeometry(QRect(inner.left() + restWidth + m_spacing, leadTop, width, leadHeight));
        } else {
            lead->setGeometry(QRect(inner.left(), leadTop, width, leadHeight));
            rest->setGeometry(QRect(inner.left() + width + m_spacing, restTop, restWidth, restHeight));
        }
        return;
    }
    const int width = stackedLeadWidth(lead, inner.width());
    const int leadHeight = heightAt(lead, width);
    if (m_leadAtEnd) {
        // The rest is measured first because the lead's top depends on its height.
        const int restHeight = heightAt(rest, inner.width());
        rest->setGeometry(QRect(inner.topLeft(), QSize(inner.width(), restHeight)));
        lead->setGeometry(QRect(inner.left(), inner.top() + restHeight + m_spacing, width, leadHeight));
    } else {
        lead->setGeometry(QRect(inner.topLeft(), QSize(width, leadHeight)));
        rest->setGeometry(QRect(inner.left(), inner.top() + leadHeight + m_spacing, inner.width(), heightAt(rest, inner.width())));
    }
}

} // namespace velmora
