/*
 * Draws the spelling rules as a flow of outlined chips and reuses the chip widgets from one feed
 * to the next. A feed gives each finding a distinct key, fetches or makes the chip under that key,
 * fills it, and finally reconciles the chip column with the full key list.
 */
#include "pages/listing/RuleStrip.h"

#include "design/BareBoxes.h"
#include "design/CapsuleTag.h"
#include "design/DistinctKey.h"
#include "design/FlowLayout.h"
#include "design/PlainText.h"
#include "design/TextLabel.h"
#include "pages/listing/WordingSummary.h"
#include "pages/shared/ListingParts.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace velmora::listing {

class RuleStrip::Chip final : public QWidget
{
public:
    explicit Chip(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("ruleChip"));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        auto *row = bareRow(this, 5);
        row->setContentsMargins(9, 4, 9, 4);
        m_label = listingText(QString(), 12, QFont::Medium, RDColor::ink, this);
        row->addWidget(m_label);
        m_count = listingText(QString(), 12, QFont::Normal, RDColor::secondary, this);
        row->addWidget(m_count);
    }

    void setInput(const WordingPayload::RuleFinding &rule)
    {
        m_label->setText(ruleKindLabel(rule.kind, rule.label));
        m_count->setText(ruleChipCount(rule));
        setToolTip(plainToolTip(rule.answer));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset puts the outline on pixel centres, so a one-pixel line is not half
        // cut off at the widget's edge.
        paintCapsule(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), RDColor::card.color(), RDColor::border.color());
    }

private:
    TextLabel *m_label;
    TextLabel *m_count;
};

RuleStrip::RuleStrip(const QList<WordingPayload::RuleFinding> &rules, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ruleStrip"));
    // The placer has to be set before the first feed below, which already creates chips through
    // m_chips.
    m_chips.setPlacer(appendPlacer(new FlowLayout(6, this)));
    setInput(rules);
}

void RuleStrip::setInput(const QList<WordingPayload::RuleFinding> &rules)
{
    // An unchanged list is skipped only once chips exist. While the column is empty a feed always
    // runs through, so the constructor's call is not lost when its list equals the default
    // m_rules.
    if (rules == m_rules && !m_chips.keys().isEmpty())
        return;
    m_rules = rules;
    // A kind the service names twice keeps a chip for each.
    DistinctKeys keys;
    for (const WordingPayload::RuleFinding &rule : rules)
        m_chips.ensure(keys.take(rule.kind), [this] { return new Chip(this); })->setInput(rule);
    m_chips.reconcile(keys.list());
}

} // namespace velmora::listing
