/*
 * Lays out the head of the rankings card once and afterwards only refeeds it. The constructor
 * builds the fixed parts and empty boxes for the chips and the picker, which depend on data and
 * are made during setInput. Each setInput passes the mode, titles and legend on directly and
 * leaves the chips, the add-search field and the picker to one helper each, two of which remember
 * what they last showed to avoid needless rebuilding. User picks go out through the hooks.
 */
#include "pages/rankings/RankingsHeader.h"

#include "design/AppViews.h"
#include "design/BareBoxes.h"
#include "design/Fonts.h"
#include "design/LeadBlockLayout.h"
#include "design/MenuPicker.h"
#include "design/PlainText.h"
#include "design/SegmentedControl.h"
#include "design/TextLabel.h"
#include "pages/rankings/CompareLegend.h"

#include <QHBoxLayout>

namespace velmora::rankings {

RankingsHeader::RankingsHeader(MainStore *store, Hooks hooks, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
    , m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("rankingsHeader"));
    // The tools stand at the end of the modes' line while the line has room for both; in a narrow
    // window they go under the modes.
    m_row = new LeadBlockLayout(10, 0, this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setLeadAtEnd(true);
    m_start = new QWidget(this);
    QHBoxLayout *row = bareRow(m_start, 10);
    m_modes = new SegmentedControl({ QStringLiteral("Table"), QStringLiteral("Chart") }, m_start);
    m_modes->setObjectName(QStringLiteral("rankingsMode"));
    m_modes->setAccessibleName(QStringLiteral("Show rankings as"));
    // The index follows the order of the labels given above, 0 for Table and 1 for Chart, so a new
    // or moved segment has to be matched here and in setInput.
    connect(m_modes, &SegmentedControl::activated, this, [this](int index) {
        if (m_hooks.setMode)
            m_hooks.setMode(index == 1 ? RankingsMode::chart : RankingsMode::table);
    });
    row->addWidget(m_modes);
    // The box holds the chips' place between the modes and the title, so they can be removed and
    // made again without working out a position in the row.
    auto *chipsBox = new QWidget(m_start);
    m_chipsRow = bareRow(chipsBox, 0);
    row->addWidget(chipsBox);
    m_title = new TextLabel(QString(), uiFont(14, QFont::DemiBold), RDColor::ink, m_start);
    m_title->setObjectName(QStringLiteral("compareTitle"));
    m_title->hide();
    row->addWidget(m_title);
    m_span = new TextLabel(QString(), uiFont(12), RDColor::muted, m_start);
    m_span->setObjectName(QStringLiteral("compareSpan"));
    m_span->setContentsMargins(4, 0, 0, 0);
    m_span->hide();
    row->addWidget(m_span);
    row->addStretch(1);
    m_row->addWidget(m_start);

    auto *end = new QWidget(this);
    QHBoxLayout *endRow = bareRow(end, 10);
    m_tools = new QWidget(end);
    m_tools->setObjectName(QStringLiteral("rankingsTools"));
    QHBoxLayout *tools = bareRow(m_tools, 8);
    m_fields.setPlacer(boxPlacer(tools, 0));
    // Keeps a fixed place in the tools for the picker, which comes and goes with the list of
    // competitors.
    auto *pickerBox = new QWidget(m_tools);
    m_pickerRow = bareRow(pickerBox, 0);
    tools->addWidget(pickerBox);
    endRow->addWidget(m_tools);
    m_legend = new CompareLegend(end);
    m_legend->hide();
    endRow->addWidget(m_legend);
    m_row->addWidget(end);
}

void RankingsHeader::setInput(const Input &input)
{
    const bool chart = input.mode == RankingsMode::chart;
    m_modes->setCurrentIndex(chart ? 1 : 0);
    m_modes->setToolTip(chart ? QStringLiteral("What moved, and how far") : QStringLiteral("Every search, day by day"));

    showChips(input);

    const CompareMeta &meta = input.compareMeta;
    // The span follows the title: in chart mode with an empty title both are hidden, even if the
    // span has text.
    const bool titled = chart && !meta.title.isEmpty();
    m_title->setText(meta.title);
    m_span->setText(meta.span);
    m_title->setVisible(titled);
    m_span->setVisible(titled);

    showAddSearch(input);
    showPicker(input);
    m_tools->setVisible(!chart);

    m_legend->setBest(meta.best);
    m_legend->setVisible(chart && meta.moved);
    // Has to come last: the width of the leading block depends on the chips, title and span that
    // were just filled, shown or hidden.
    m_row->setBesideFrom(m_start->sizeHint().width());
}

void RankingsHeader::showChips(const Input &input)
{
    std::vector<AppIdentity> chipApps;
    // A single app needs no filter, so the list stays empty. Going from two apps to one therefore
    // counts as a change, and the chips are retired with none made in their place.
    if (input.apps.size() >= 2) {
        for (const TrackedApp &app : input.apps)
            chipApps.push_back(appIdentity(app));
    }
    if (chipApps != m_chipApps || (!m_chips && !chipApps.empty())) {
        m_chipApps = chipApps;
        retireWidget(m_chips);
        // Cleared at once, so the check at the end of this method cannot reach the retired chips
        // when no new ones are made.
        m_chips = nullptr;
        if (!chipApps.empty()) {
            m_chips = new AppFilterChips(chipApps, input.appFilter, m_chipsRow->parentWidget());
            m_chips->setObjectName(QStringLiteral("rankingsChips"));
            // Under the modes in a narrow card, the chips wrap rather than widen the page.
            m_chips->setWraps(true);
            connect(m_chips, &AppFilterChips::pickedChanged, this, [this](const std::optional<QString> &picked) {
                if (m_hooks.pickApp)
                    m_hooks.pickApp(picked);
            });
            m_chipsRow->addWidget(m_chips);
        }
    }
    // The pick is fed on every call because a new filter alone does not change the list of apps
    // and so does not make the chips again.
    if (m_chips)
        m_chips->setPicked(input.appFilter);
}

// The add-search field is kept per app, hidden in chart mode: what was typed, and an add still running,
// outlive a mode switch, a period switch and every answer.
void RankingsHeader::showAddSearch(const Input &input)
{
    // Holds one key when there is an app to add searches to and none otherwise.
    QStringList fieldKeys;
    if (const std::optional<TrackedApp> &target = input.addSearchTarget) {
        m_fields.ensure(target->id, [&] {
            auto *field = new AddSearchField(m_store, target->id, m_tools);
            field->setObjectName(QStringLiteral("addSearch"));
            return field;
        });
        fieldKeys.append(target->id);
    }
    m_fields.reconcile(fieldKeys);
}

void RankingsHeader::showPicker(const Input &input)
{
    const QList<RankingsData::Competitor> &choices = input.competitors;
    std::optional<RankingsData::Competitor> chosen;
    // An empty compareId matches no competitor, and neither does an id missing from the list; in
    // both cases nothing is chosen and the picker falls back to "Just you".
    for (const RankingsData::Competitor &competitor : choices) {
        if (competitor.id == input.compareId) {
            chosen = competitor;
            break;
        }
    }
    auto shown = std::pair{choices, chosen ? std::optional<QString>(chosen->id) : std::nullopt};
    // On the first call m_pickerShown is unset and equals nothing, so the picker is worked out
    // even for an empty list. Later calls with the same choices and pick stop here and leave the
    // picker alone.
    if (shown == m_pickerShown)
        return;
    // Stored ahead of the early return below, so that a second empty list is recognised as already
    // shown.
    m_pickerShown = std::move(shown);
    if (choices.isEmpty()) {
        retireWidget(m_picker);
        m_picker = nullptr;
        return;
    }
    // Two fixed entries without an id come before the competitors, so three competitors make five
    // entries. The ids that follow are what the pick is matched against.
    std::vector<MenuPickerEntry> entries { { QStringLiteral("Just you"), std::nullopt, false }, { QString(), std::nullopt, true } };
    for (const RankingsData::Competitor &competitor : choices)
        entries.push_back(MenuPickerEntry { competitor.name, competitor.id, false });
    const MenuPicker::Input picker { QStringLiteral("Compare"), std::move(entries), chosen ? std::optional<QString>(chosen->id) : std::nullopt, QString() };
    // Made once and fed again, so a menu the user has open stays open through a new list.
    if (!m_picker) {
        m_picker = new MenuPicker(picker, m_pickerRow->parentWidget());
        m_picker->setObjectName(QStringLiteral("competitorPicker"));
        m_picker->setMaximumWidth(200);
        connect(m_picker, &MenuPicker::picked, this, [this](const std::optional<QString> &id) {
            if (m_hooks.setCompareId)
                m_hooks.setCompareId(id);
        });
        m_pickerRow->addWidget(m_picker);
    } else {
        m_picker->setInput(picker);
    }
    // With no competitor picked the menu checks "Just you" while the button still reads "Compare".
    if (!chosen)
        m_picker->setShownText(QStringLiteral("Compare"));
    // Qt renders a tooltip that looks like markup as rich text, so the one containing a
    // competitor's name goes through plainToolTip. The other is fixed wording.
    m_picker->setToolTip(chosen ? plainToolTip(QStringLiteral("Comparing with ") + chosen->name)
                                : QStringLiteral("Compare your ranks with a competitor's, search by search"));
}

} // namespace velmora::rankings
