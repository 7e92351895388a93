/*
 * Wraps the shared funnel card and keeps its model until the sources differ, while metrics and
 * mode are handed on whenever there is a model.
 */
#include "pages/appoverview/AppFunnelBlock.h"

#include <QVBoxLayout>

namespace velmora::appoverview {

AppFunnelBlock::AppFunnelBlock(std::function<void(const QString &)> pickMode, QWidget *parent)
    : QWidget(parent)
    , m_card(new overview::FunnelCard(false, {}, std::move(pickMode), this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_card);
}

void AppFunnelBlock::setInput(const AppFunnelInput &input)
{
    if (!m_sources || *m_sources != input.sources) {
        m_sources = input.sources;
        // An unset function counts as no model.
        m_model = input.model ? input.model() : std::nullopt;
    }
    if (m_model)
        m_card->setInput({ *m_model, {}, std::nullopt, input.metrics, input.mode });
}

} // namespace velmora::appoverview
