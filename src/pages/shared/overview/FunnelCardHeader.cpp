#include "pages/shared/overview/FunnelCardHeader.h"

#include "design/BareBoxes.h"
#include "design/Fonts.h"
#include "design/LeadBlockLayout.h"
#include "design/SegmentedControl.h"
#include "design/TextLabel.h"
#include "pages/shared/overview/FunnelViewMode.h"
#include "pages/shared/overview/HomeWidgets.h"

namespace velmora::overview {

FunnelCardHeader::FunnelCardHeader(const QString &mode, std::function<void(const QString &)> writeMode,
                                   bool canShowOverTime, QWidget *trailing, QWidget *parent)
    : QWidget(parent), m_writeMode(std::move(writeMode)), m_trailing(trailing)
{
    // The mode picker sits at the end of the title's line while the title and the legend keep their
    // narrowest beside it, and goes below them in a narrow card.
    auto *layout = new LeadBlockLayout(16, 0, this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setLeadAtEnd(true);
    auto *words = new QWidget(this);
    auto *row = bareRow(words, 16);
    auto *title = new TextLabel(QStringLiteral("Funnel"), uiFont(14, QFont::DemiBold), RDColor::ink, words);
    // In a narrow card the legend beside it wraps; the title stays whole.
    title->setKeepsIdealWidth(true);
    row->addWidget(title, 0, Qt::AlignVCenter);
    row->addStretch(1);
    if (m_trailing) {
        m_trailing->setParent(words);
        row->addWidget(m_trailing, 0, Qt::AlignVCenter);
    }
    layout->addWidget(words);
    if (canShowOverTime) {
        QStringList titles;
        for (const FunnelViewMode each : allFunnelViewModes())
            titles.append(funnelViewModeTitle(each));
        m_picker = new SegmentedControl(titles, this);
        m_picker->setAccessibleName(QStringLiteral("Funnel view"));
        layout->addWidget(m_picker);
        // Beside the picker the title and the legend are centred on its height, as on one line.
        words->setMinimumHeight(m_picker->sizeHint().height());
        connect(m_picker, &SegmentedControl::activated, this, [this](int index) {
            const QString raw = funnelViewModeRawValue(allFunnelViewModes().at(index));
            setMode(raw);
            if (m_writeMode)
                m_writeMode(raw);
        });
    }
    layout->setBesideFrom(words->minimumSizeHint().width());
    setMode(mode);
}

void FunnelCardHeader::setMode(const QString &mode)
{
    m_mode = mode;
    if (m_trailing)
        m_trailing->setVisible(showsSnapshotTrailing(mode));
    if (m_picker) {
        const auto known = funnelViewModeFromRaw(mode);
        m_picker->setCurrentIndex(known ? int(allFunnelViewModes().indexOf(*known)) : -1);
    }
}

} // namespace velmora::overview
