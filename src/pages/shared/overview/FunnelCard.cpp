/*
 * Keeps the funnel widgets in step with the latest input, changing only the parts whose data
 * differ. setInput first chooses between bare bars and a card, then, inside the card, between the
 * bars and the over-time grid. Bars and grid are never kept together, while showBars moves an
 * existing bars view between the outer layout and the card's instead of making a new one.
 */
#include "pages/shared/overview/FunnelCard.h"

#include "design/KeyedColumn.h"
#include "pages/shared/overview/FunnelViewMode.h"

#include <QVBoxLayout>

namespace velmora::overview {

FunnelCard::FunnelCard(bool split, AppOpener open, std::function<void(const QString &)> pickMode, QWidget *parent)
    : QWidget(parent)
    , m_split(split)
    , m_open(std::move(open))
    , m_pickMode(std::move(pickMode))
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
}

void FunnelCard::setInput(const Input &input)
{
    if (m_input && *m_input == input)
        return;
    // Has to be worked out before m_input is overwritten on the next line.
    const bool newFigures = !m_input || m_input->model != input.model || m_input->icons != input.icons;
    m_input = input;
    if (!input.legend && !input.metrics) {
        // The bars alone: the card goes, the bars stay (moved out of it first).
        showBars(m_layout, input, newFigures);
        retireCard();
        return;
    }
    if (!m_card) {
        m_card = new Card(16, 16, this);
        m_card->contentLayout()->setSpacing(16);
        m_layout->addWidget(m_card);
    }
    const HeaderInput header { input.legend, input.metrics.has_value() };
    // The title row is remade only when its legend or picker changes; a new mode alone is passed
    // on to the existing one.
    if (!m_header || m_headerInput != header) {
        // The legend or whether the picker is offered changed: the title row is made again.
        retireWidget(std::exchange(m_header, nullptr));
        m_headerInput = header;
        auto *legend = input.legend ? new FunnelAppLegend(input.legend->apps, input.legend->icons) : nullptr;
        m_header = new FunnelCardHeader(input.mode, m_pickMode, header.canShowOverTime, legend, m_card);
        // Index 0 keeps a remade title row above the bars or grid already in the card.
        m_card->contentLayout()->insertWidget(0, m_header);
    } else if (m_header->mode() != input.mode) {
        m_header->setMode(input.mode);
    }
    // A stored over-time mode without metrics falls through to the bars.
    if (input.metrics && input.mode == funnelViewModeRawValue(FunnelViewMode::overTime)) {
        retireWidget(std::exchange(m_view, nullptr));
        if (m_grid && m_gridMetrics != input.metrics) {
            // New figures for the same tiles are fed in place; other tiles make a new grid.
            if (m_grid->setMetrics(input.metrics->counts, input.metrics->rates))
                m_gridMetrics = input.metrics;
            else
                retireWidget(std::exchange(m_grid, nullptr));
        }
        if (!m_grid) {
            m_grid = new FunnelOverTimeGrid(input.metrics->counts, input.metrics->rates);
            m_gridMetrics = input.metrics;
            m_card->contentLayout()->addWidget(m_grid);
        }
        return;
    }
    retireWidget(std::exchange(m_grid, nullptr));
    // Forgotten together with the grid, so this always describes the grid on show.
    m_gridMetrics.reset();
    showBars(m_card->contentLayout(), input, newFigures);
}

void FunnelCard::showBars(QVBoxLayout *into, const Input &input, bool newFigures)
{
    // A new view gets model and icons through its constructor, so newFigures matters only for an
    // existing one.
    if (!m_view) {
        m_view = new OverviewFunnelView(input.model, m_split, input.icons, m_open);
        into->addWidget(m_view);
        return;
    }
    if (newFigures)
        m_view->setModel(input.model, input.icons);
    if (m_view->parentWidget() && m_view->parentWidget()->layout() == into)
        return;
    // Taken out of its old layout before it joins the new one, so that two layouts never manage
    // it.
    if (QWidget *holder = m_view->parentWidget(); holder && holder->layout())
        holder->layout()->removeWidget(m_view);
    into->addWidget(m_view); // takes it as a child of the layout's widget
    // Qt hides a widget when its parent changes, so it has to be shown again.
    m_view->show();
}

void FunnelCard::retireCard()
{
    if (!m_card)
        return;
    retireWidget(std::exchange(m_card, nullptr));
    // The title row and grid live inside the card, so their pointers and remembered inputs are
    // cleared with it; the next card then starts from nothing.
    m_header = nullptr;
    m_headerInput.reset();
    m_grid = nullptr;
    m_gridMetrics.reset();
}

} // namespace velmora::overview
