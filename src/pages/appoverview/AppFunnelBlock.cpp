#include "pages/appoverview/AppFunnelBlock.h"

#include "design/Card.h"
#include "design/KeyedColumn.h"
#include "pages/shared/overview/FunnelCardHeader.h"
#include "pages/shared/overview/OverTimeTile.h"
#include "pages/shared/overview/OverviewFunnelView.h"

#include <QVBoxLayout>

namespace velmora::appoverview {

AppFunnelBlock::AppFunnelBlock(std::function<void(const QString &)> pickMode, QWidget *parent)
    : QWidget(parent)
    , m_pickMode(std::move(pickMode))
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
}

void AppFunnelBlock::setInput(const AppFunnelInput &input)
{
    if (!m_sources || *m_sources != input.sources) {
        m_sources = input.sources;
        m_model = input.model ? input.model() : std::nullopt;
        if (m_view && m_model)
            m_view->setModel(*m_model, {});
    }
    if (!m_model)
        return;
    if (!input.metrics) {
        // The bars alone: the card goes, the bars stay (moved out of it first).
        showBars(m_layout);
        if (m_card) {
            retireWidget(m_card);
            m_card = nullptr;
            m_header = nullptr;
            m_grid = nullptr;
            m_gridMetrics.reset();
        }
        return;
    }
    if (!m_card) {
        m_card = new Card(16, 16, this);
        m_card->contentLayout()->setSpacing(16);
        m_header = new overview::FunnelCardHeader(input.mode, m_pickMode, true);
        m_card->contentLayout()->addWidget(m_header);
        m_layout->addWidget(m_card);
    } else if (m_header->mode() != input.mode) {
        m_header->setMode(input.mode);
    }
    if (input.mode == QStringLiteral("overTime")) {
        retireWidget(m_view);
        m_view = nullptr;
        if (m_grid && m_gridMetrics != input.metrics) {
            retireWidget(m_grid);
            m_grid = nullptr;
        }
        if (!m_grid) {
            m_grid = new overview::FunnelOverTimeGrid(input.metrics->counts, input.metrics->rates);
            m_gridMetrics = input.metrics;
            m_card->contentLayout()->addWidget(m_grid);
        }
        return;
    }
    retireWidget(m_grid);
    m_grid = nullptr;
    m_gridMetrics.reset();
    showBars(m_card->contentLayout());
}

void AppFunnelBlock::showBars(QVBoxLayout *into)
{
    if (!m_view) {
        m_view = new overview::OverviewFunnelView(*m_model, false, {}, {});
        into->addWidget(m_view);
        return;
    }
    if (m_view->parentWidget() && m_view->parentWidget()->layout() == into)
        return;
    if (QWidget *holder = m_view->parentWidget(); holder && holder->layout())
        holder->layout()->removeWidget(m_view);
    into->addWidget(m_view); // takes it as a child of the layout's widget
    m_view->show();
}

} // namespace velmora::appoverview
