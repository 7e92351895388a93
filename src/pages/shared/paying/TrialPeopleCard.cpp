/*
 * Shows one growth card that holds either a sentence or a table of people in trial, and switches
 * between the two as the list empties and fills. The table is built when there is first somebody
 * to list and from then on is hidden rather than deleted, so one widget serves the later lists.
 */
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
    , m_card(new GrowthCard(QStringLiteral("In trial now"), std::nullopt, std::nullopt, this))
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_card);
    m_note = new TextLabel(QStringLiteral("Apple's subscriber report doesn't list them yet."), uiFont(12.5), RDColor::muted, m_card);
    m_note->setLines(TextLabel::Lines::wrap);
    m_card->bodyLayout()->addWidget(m_note);
    m_rows = rows;
    m_apps = apps;
    if (!rows.empty()) {
        m_note->hide();
        m_table = new paying::RevenueTable(trialPeopleColumns(), 6, m_card);
        m_table->setRows(trialPeopleRows(rows, apps));
        m_card->bodyLayout()->addWidget(m_table);
    }
}

void TrialPeopleCard::setInput(const std::vector<RevTrialPerson> &rows, const QList<TrackedApp> &apps)
{
    // The apps are compared too, because the table's rows are built from both; a change in either
    // draws them again.
    if (rows == m_rows && apps == m_apps)
        return;
    m_rows = rows;
    m_apps = apps;
    m_note->setVisible(rows.empty());
    if (rows.empty()) {
        if (m_table)
            m_table->hide();
        // The hidden table keeps its old rows; table() goes by m_rows and gives null meanwhile.
        return;
    }
    if (!m_table) {
        m_table = new paying::RevenueTable(trialPeopleColumns(), 6, m_card);
        m_card->bodyLayout()->addWidget(m_table);
    }
    m_table->setRows(trialPeopleRows(rows, apps));
    m_table->show();
}

} // namespace velmora::paying
