/*
 * Shows one comparison as either a chart of moved searches or a sentence saying why there is none.
 * Each changed input is stored first and then decides which of the two child widgets is visible;
 * both are built on first need and kept afterwards. The chart's callbacks read the stored input
 * when they are called, so they need no rebuilding when the data or the apps change.
 */
#include "pages/rankings/RankCompareContent.h"

#include "design/BareBoxes.h"
#include "design/Fonts.h"
#include "design/TextLabel.h"
#include "pages/shared/ranks/RankMovesChart.h"

#include <QVBoxLayout>

namespace velmora::rankings {

using ranks::RankCompareData;

namespace {

// The tests run from the least data to the most, and the first that fits wins: no latest check, no
// search checked in both spans, then the wording for the baseline. Only the "best" kind has its
// own sentence.
QString nothingMovedText(const RankCompareData &data)
{
    if (!data.latest)
        return QStringLiteral("No ranks yet. The first daily check runs within 24 hours.");
    if (data.moves.compared == 0)
        return QStringLiteral("No searches were checked in both spans of days yet.");
    if (data.against && data.against->kind == QLatin1String("best"))
        return QStringLiteral("Every search is within 2 places of its best rank.");
    return QStringLiteral("No search moved by 3 or more places.");
}

} // namespace

RankCompareContent::RankCompareContent(Open open, QWidget *parent) : QWidget(parent), m_open(std::move(open))
{
    // setInput adds widgets to layout() without a null check, so the column has to be in place
    // before the first input.
    bareColumn(this, 0);
}

// A keyword absent from the payload's map falls back to the first app, and with no apps the id is
// empty.
QString RankCompareContent::ownerOf(const RankCompareData::Move &move) const
{
    const std::optional<RankCompareData> &data = m_input.data;
    if (data && data->appIdByKeyword && !data->appIdByKeyword->isEmpty() && data->appIdByKeyword->contains(move.keywordId))
        return data->appIdByKeyword->value(move.keywordId);
    return m_input.apps.isEmpty() ? QString() : m_input.apps.first().id;
}

void RankCompareContent::setInput(const Input &input)
{
    // Input compares the data and the apps, so a changed app list alone still gets through. A
    // first input equal to the default one builds nothing.
    if (input == m_input)
        return;
    // Stored before the chart is fed, because the callbacks below and the data reference read
    // m_input.
    m_input = input;
    const std::optional<RankCompareData> &data = m_input.data;
    // The full lists decide whether anything moved; the climbed and slipped values are merely
    // passed on to the chart.
    const bool moved = data && (!data->moves.allClimbing.isEmpty() || !data->moves.allSlipping.isEmpty());
    if (data && !moved) {
        if (!m_empty) {
            m_empty = new TextLabel(QString(), uiFont(13), RDColor::secondary, this);
            m_empty->setObjectName(QStringLiteral("compareEmpty"));
            m_empty->setContentsMargins(0, 24, 0, 24);
            layout()->addWidget(m_empty);
        }
        m_empty->setText(nothingMovedText(*data));
    }
    // Without data both widgets are hidden. A hidden chart keeps its last lists until the next
    // input that has moves.
    if (m_empty)
        m_empty->setVisible(data && !moved);
    if (moved) {
        ranks::rankmoves::MoveLists lists;
        lists.climbing = data->moves.allClimbing;
        lists.slipping = data->moves.allSlipping;
        lists.climbed = data->moves.climbed;
        lists.slipped = data->moves.slipped;
        if (!m_chart) {
            auto open = [this](const RankCompareData::Move &move) {
                if (m_open)
                    m_open(ownerOf(move), move.keywordId, move.term);
            };
            // Rows carry their app's icon only where several apps are shown.
            auto icon = [this](const RankCompareData::Move &move) -> std::optional<QString> {
                if (m_input.apps.size() < 2)
                    return std::nullopt;
                const QString owner = ownerOf(move);
                for (const TrackedApp &app : std::as_const(m_input.apps)) {
                    // If no app has the owner's id, the loop ends and the row gets no icon.
                    if (app.id == owner)
                        return app.iconUrl;
                }
                return std::nullopt;
            };
            m_chart = new ranks::RankMovesChart(lists, open, icon, this);
            m_chart->setContentsMargins(6, 0, 6, 0);
            layout()->addWidget(m_chart);
        } else {
            m_chart->setLists(lists);
        }
    }
    if (m_chart)
        m_chart->setVisible(moved);
}

} // namespace velmora::rankings
