#include "pages/listing/WordingContent.h"

#include "design/AdaptiveGridLayout.h"
#include "design/BareBoxes.h"
#include "design/Headers.h"
#include "pages/listing/FlagCard.h"
#include "pages/listing/RuleStrip.h"
#include "pages/listing/VariantCard.h"
#include "pages/listing/WordingSummary.h"
#include "pages/shared/SmallViews.h"

#include <QVBoxLayout>

namespace velmora::listing {

WordingContent::WordingContent(const WordingPayload &data, bool showRules, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("wordingContent"));
    auto *column = bareColumn(this, 20);
    if (data.variantGroups.isEmpty() && data.metadataFlags.isEmpty()) {
        auto *empty = new EmptyState(QStringLiteral("Nothing to compare yet"), wordingSummary::emptyDetail(data),
                                     QStringLiteral("textformat.abc"), std::nullopt, this);
        empty->setObjectName(QStringLiteral("wordingEmpty"));
        column->addWidget(empty);
        return;
    }
    if (!data.metadataFlags.isEmpty()) {
        auto *section = new QWidget(this);
        section->setObjectName(QStringLiteral("flagsSection"));
        auto *sectionColumn = bareColumn(section, 12);
        auto *title = new RDSectionTitle(QStringLiteral("Title and subtitle"), wordingSummary::flagsSentence(data), section);
        title->setToolTip(QStringLiteral("Apple drops apostrophes (\u201CNew Year's\u201D counts as \u201Cnew years\u201D, not "
                                         "\u201Cnew year\u201D) and treats \u201C&\u201D and \u201Cand\u201D as different "
                                         "words. Ranks are five-day medians."));
        sectionColumn->addWidget(title);
        for (const WordingPayload::MetadataFlag &flag : data.metadataFlags)
            sectionColumn->addWidget(new FlagCard(flag, section));
        column->addWidget(section);
    }
    if (!data.variantGroups.isEmpty()) {
        auto *section = new QWidget(this);
        section->setObjectName(QStringLiteral("familiesSection"));
        auto *sectionColumn = bareColumn(section, 12);
        auto *title = new RDSectionTitle(QStringLiteral("Families"), wordingSummary::familiesSentence(data), section);
        title->setToolTip(wordingSummary::familiesHelp(data));
        sectionColumn->addWidget(title);
        if (showRules && !data.rules.isEmpty())
            sectionColumn->addWidget(new RuleStrip(data.rules, section));
        auto *grid = new QWidget(section);
        auto *gridLayout = new AdaptiveGridLayout(460, 12, 12, grid);
        for (const WordingPayload::VariantGroup &group : data.variantGroups)
            gridLayout->addWidget(new VariantCard(group, grid));
        sectionColumn->addWidget(grid);
        column->addWidget(section);
    }
}

} // namespace velmora::listing
