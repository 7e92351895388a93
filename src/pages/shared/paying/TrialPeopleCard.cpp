#include "pages/shared/paying/TrialPeopleCard.h"

#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/TextLabel.h"
#include "pages/shared/paying/CustomerMixModel.h"
#include "pages/shared/paying/RevenueTable.h"

#include <QVBoxLayout>

namespace velmora::paying {

TrialPeopleCard::TrialPeopleCard(const std::vector<RevTrialPerson> &rows, const QList<TrackedApp> &apps, QWidget *parent)
    : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *card = new GrowthCard(QStringLiteral("In trial now"), std::nullopt, std::nullopt, this);
    outer->addWidget(card);
    if (rows.empty()) {
        auto *note = new TextLabel(QStringLiteral("Apple's subscriber report doesn't list them yet."), uiFont(12.5), RDColor::muted, card);
        note->setLines(TextLabel::Lines::wrap);
        card->bodyLayout()->addWidget(note);
        return;
    }
    m_table = new paying::RevenueTable(trialPeopleColumns(), 6, card);
    m_table->setRows(trialPeopleRows(rows, apps));
    card->bodyLayout()->addWidget(m_table);
}

} // namespace velmora::paying
