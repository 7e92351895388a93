/*
 * Lays out the arrivals next to a side column of up to three cards and feeds them from one
 * payload. The constructor builds the frame with an empty arrivals block, and setInput does the
 * rest: it feeds the arrivals, makes or refeeds each side card that has data, and hands the keys
 * of those cards to m_side. The width at which the column may stand beside the arrivals is
 * measured at the end, once the arrivals hold their new content.
 */
#include "pages/ratings/RatingsArrivalsRow.h"

#include "design/DrawnBlock.h"
#include "design/LeadBlockLayout.h"
#include "pages/ratings/Arrivals.h"
#include "pages/ratings/ByCountry.h"
#include "pages/ratings/RatingsModel.h"
#include "pages/ratings/ReleaseTable.h"
#include "pages/ratings/Rivals.h"

#include <QVBoxLayout>

#include <tuple>

namespace velmora::ratings {

namespace {

using RatingsArrivalsInput = std::tuple<std::vector<Arrival>, bool, QList<TrackedApp>, OverviewPeriod>;
using RatingsReleaseTableInput = std::tuple<std::vector<ReleaseEffect>, QList<TrackedApp>>;

} // namespace

RatingsArrivalsRow::RatingsArrivalsRow(QWidget *parent)
    : QWidget(parent)
{
    // The side column follows the arrivals, at their top; where the arrivals would get less than they
    // need beside it (a narrow window), it goes below them.
    m_layout = new LeadBlockLayout(12, 0, this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setLeadAtEnd(true);
    m_arrivals = new DrawnBlock<RatingsArrivalsInput>(QStringLiteral("ratingsArrivals"), {}, this);
    m_layout->addWidget(m_arrivals);
    auto *side = m_sideColumn = new QWidget(this);
    side->setObjectName(QStringLiteral("ratingsSideColumn"));
    side->setFixedWidth(kSideWidth);
    auto *column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addStretch();
    m_side.setPlacer(boxPlacer(column));
    m_layout->addWidget(side);
    m_layout->setAlignment(side, Qt::AlignTop);
}

// The cast holds because setInput puts nothing but a ByCountry under this key.
ByCountry *RatingsArrivalsRow::byCountry() const
{
    return static_cast<ByCountry *>(m_side.find(QStringLiteral("byCountry")));
}

void RatingsArrivalsRow::setInput(const Input &input)
{
    // m_fed lets the first call through even when its input equals a default-constructed one;
    // without it such an input would be skipped and the row never fed.
    if (m_fed && input == m_input)
        return;
    m_fed = true;
    m_input = input;
    const Payload &shown = m_input.shown;
    const QList<TrackedApp> &apps = m_input.apps;
    const OverviewPeriod period = m_input.period;
    // m_arrivals is held as a plain QWidget because the tuple type is local to this file, so the
    // type in this cast must stay the one used in the constructor. The builder captures nothing
    // and reads only the tuple, so whatever Arrivals draws has to be in there.
    static_cast<DrawnBlock<RatingsArrivalsInput> *>(m_arrivals)
        ->setInput(RatingsArrivalsInput{shown.arrivals, ratingsArrivalFlags(shown), apps, period}, [](const RatingsArrivalsInput &in) {
            return new Arrivals(std::get<0>(in), std::get<1>(in), std::get<2>(in), std::get<3>(in));
        });

    QWidget *side = m_sideColumn;
    QStringList keys;
    if (!shown.countries.empty()) {
        // Within this block, input is the card's own input and hides the parameter.
        const ByCountry::Input input = ByCountry::inputOf(shown, period);
        // The signal is connected where the card is made, so a card that is fed again does not
        // gain a second connection.
        auto *card = static_cast<ByCountry *>(m_side.ensure(QStringLiteral("byCountry"), [&]() -> QWidget * {
            auto *fresh = new ByCountry(input, side);
            connect(fresh, &ByCountry::countryPicked, this, &RatingsArrivalsRow::countryPicked);
            return fresh;
        }));
        card->setInput(input);
        keys << QStringLiteral("byCountry");
    }
    if (!shown.releases.empty()) {
        auto *block = static_cast<DrawnBlock<RatingsReleaseTableInput> *>(m_side.ensure(
            QStringLiteral("releases"), [&] { return new DrawnBlock<RatingsReleaseTableInput>(QStringLiteral("ratingsReleases"), {}, side); }));
        block->setInput(RatingsReleaseTableInput{shown.releases, apps},
                        [](const RatingsReleaseTableInput &in) { return new ReleaseTable(std::get<0>(in), std::get<1>(in)); });
        keys << QStringLiteral("releases");
    }
    // A list of one has nothing to compare, so its card is left out like an empty one.
    if (shown.rivals.size() >= 2) {
        const Rivals::Input input = Rivals::inputOf(shown, period);
        auto *card = static_cast<Rivals *>(m_side.ensure(QStringLiteral("rivals"), [&]() -> QWidget * {
            auto *fresh = new Rivals(input, side);
            fresh->setObjectName(QStringLiteral("ratingsRivals"));
            return fresh;
        }));
        card->setInput(input);
        keys << QStringLiteral("rivals");
    }
    // Has to follow the three blocks above, since a card whose key is missing here counts as gone.
    // A payload with countries, no releases and one rival passes only "byCountry".
    m_side.reconcile(keys);
    // Read after the arrivals were fed, as their minimum width depends on what they show.
    m_layout->setBesideFrom(m_arrivals->minimumSizeHint().width());
}

} // namespace velmora::ratings
