/*
 * Shows a row of segments above one content widget that the m_view callback builds for the current
 * tab. A click on a segment is only reported through m_setTab; the content changes when setTab is
 * called. The section keeps the app filter, so it survives a change of tab and is passed to each
 * newly built view.
 */
#include "window/KeywordsSection.h"

#include "design/SegmentedControl.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace velmora {

namespace {

// Indexed by segment, while setCurrentIndex gets int(tab), so this table, the labels and the enum
// values must keep the same order.
constexpr KeywordsTab kKeywordsTabs[] = {KeywordsTab::words, KeywordsTab::pairs};

} // namespace

KeywordsSection::KeywordsSection(QList<TrackedApp> apps, KeywordsTab tab, std::function<void(KeywordsTab)> setTab,
                                 TabView view, KeywordsViewState state, QWidget *parent)
    : QWidget(parent)
    , m_apps(std::move(apps))
    , m_tab(tab)
    , m_setTab(std::move(setTab))
    , m_view(std::move(view))
    , m_filter(std::move(state.appFilter))
    , m_segments(new SegmentedControl({segmentLabel(KeywordsTab::words), segmentLabel(KeywordsTab::pairs)}, this))
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("keywordsSection"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(16);
    auto *segments = new QHBoxLayout;
    segments->setSpacing(0);
    m_segments->setObjectName(QStringLiteral("keywordsTabs"));
    m_segments->setAccessibleName(QStringLiteral("Keywords"));
    for (int i = 0; i < m_segments->count(); ++i)
        m_segments->segment(i)->setObjectName(QStringLiteral("keywordsTab-") + rawValue(kKeywordsTabs[i]));
    m_segments->setCurrentIndex(int(tab));
    connect(m_segments, &SegmentedControl::activated, this, [this](int index) {
        if (m_setTab)
            m_setTab(kKeywordsTabs[index]);
    });
    segments->addWidget(m_segments);
    segments->addStretch(1);
    m_column->addLayout(segments);
    showTab();
}

void KeywordsSection::setTab(KeywordsTab tab)
{
    // Returning here spares the current view from being rebuilt and losing its state.
    if (tab == m_tab)
        return;
    m_tab = tab;
    m_segments->setCurrentIndex(int(tab));
    showTab();
}

void KeywordsSection::setApps(const QList<TrackedApp> &apps)
{
    // Only a change in the ids rebuilds the view and drops the filter, which might name an app
    // that is gone. Other changes are stored and reach the next view built.
    const bool changed = appIdsOf(apps) != appIdsOf(m_apps);
    m_apps = apps;
    if (changed) {
        m_filter.reset();
        showTab();
    }
}

void KeywordsSection::showTab()
{
    // Deleted later because the call may come from inside the old view.
    if (m_content)
        m_content->deleteLater();
    // The callback can outlive the section, so it checks this pointer before use.
    const QPointer<KeywordsSection> self(this);
    const FilterPicked picked = [self](const std::optional<QString> &filter) {
        // Picking the same filter again emits nothing.
        if (!self || self->m_filter == filter)
            return;
        self->m_filter = filter;
        emit self->stateChanged(KeywordsViewState { filter });
    };
    m_content = m_view ? m_view(m_tab, m_apps, m_filter, picked, this) : nullptr;
    if (m_content)
        m_column->addWidget(m_content, 1);
}

} // namespace velmora
