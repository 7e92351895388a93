#include "pages/listing/RuleStrip.h"

#include "design/BareBoxes.h"
#include "design/CapsuleTag.h"
#include "design/FlowLayout.h"
#include "design/PlainText.h"
#include "design/TextLabel.h"
#include "pages/listing/WordingSummary.h"
#include "pages/shared/ListingParts.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace velmora::listing {

namespace {

class RuleChip final : public QWidget
{
public:
    RuleChip(const WordingPayload::RuleFinding &rule, QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("ruleChip"));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        auto *row = bareRow(this, 5);
        row->setContentsMargins(9, 4, 9, 4);
        row->addWidget(listingText(ruleKindLabel(rule.kind, rule.label), 12, QFont::Medium, RDColor::ink, this));
        row->addWidget(listingText(ruleChipCount(rule), 12, QFont::Normal, RDColor::secondary, this));
        setToolTip(plainToolTip(rule.answer));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintCapsule(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), RDColor::card.color(), RDColor::border.color());
    }
};

} // namespace

RuleStrip::RuleStrip(const QList<WordingPayload::RuleFinding> &rules, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ruleStrip"));
    auto *flow = new FlowLayout(6, this);
    for (const WordingPayload::RuleFinding &rule : rules)
        flow->addWidget(new RuleChip(rule, this));
}

} // namespace velmora::listing
