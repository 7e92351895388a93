#pragma once

#include "design/ItemListLayout.h"

namespace velmora {

// A block of its own width (the lead: a card's title and date) beside the rest, or above it once the
// rest would get less than `besideFrom` next to it; then the rest takes the whole width. Its first item
// is the lead, its second the rest; both sit at the top. With the lead at the end, the first item is the
// rest and the second the lead, which sits after the rest, centred on its height (at its top when the
// lead's item is aligned to the top), or below it. Its height follows its width.
class LeadBlockLayout final : public ItemListLayout
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LeadBlockLayout)

public:
    LeadBlockLayout(int spacing, int besideFrom, QWidget *parent = nullptr);

    void setBesideFrom(int besideFrom);
    void setLeadAtEnd(bool atEnd);
    // Beside each other, the shorter block is centred on the taller one's height (by default only a lead
    // at the end is, on the rest's).
    void setCentred(bool centred);
    // Whether the rest sits beside the lead at that width (margins included).
    bool besideAt(int width) const;

    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;
    void invalidate() override;

private:
    // The lead and the rest where both are shown; none where either is missing.
    bool items(QLayoutItem *&lead, QLayoutItem *&rest) const;
    int leadWidth(const QLayoutItem *lead) const;
    int stackedLeadWidth(const QLayoutItem *lead, int innerWidth) const;

    int m_spacing;
    int m_besideFrom;
    bool m_leadAtEnd = false;
    bool m_centred = false;
    // Asked again and again within one pass, as the heights are: kept until the layout changes.
    mutable std::optional<QSize> m_sizeHint;
    mutable std::optional<QSize> m_minimumSize;
};

} // namespace velmora
