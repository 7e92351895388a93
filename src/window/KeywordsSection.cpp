#include "window/KeywordsSection.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

namespace {

QStringList idsOf(const QList<TrackedApp> &apps)
{
    QStringList ids;
    for (const TrackedApp &app : apps)
        ids.append(app.id);
    return ids;
}

} // namespace

KeywordsSection::KeywordsSection(QList<TrackedApp> apps, KeywordsTab tab, std::function<void(KeywordsTab)> setTab,
                                 TabView view, QWidget *parent)
    : QWidget(parent)
    , m_apps(std::move(apps))
    , m_tab(tab)
    , m_setTab(std::move(setTab))
    , m_view(std::move(view))
    , m_segments(new QButtonGroup(this))
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("keywordsSection"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(16);
    auto *segments = new QHBoxLayout;
    segments->setSpacing(0);
    for (KeywordsTab each : { KeywordsTab::words, KeywordsTab::pairs }) {
        auto *button = new QPushButton(segmentLabel(each), this);
        button->setObjectName(QStringLiteral("keywordsTab-") + rawValue(each));
        button->setCheckable(true);
        button->setChecked(each == tab);
        m_segments->addButton(button, int(each));
        segments->addWidget(button);
    }
    segments->addStretch(1);
    m_segments->setExclusive(true);
    connect(m_segments, &QButtonGroup::idClicked, this, [this](int id) {
        if (m_setTab)
            m_setTab(KeywordsTab(id));
    });
    m_column->addLayout(segments);
    showTab();
}

void KeywordsSection::setTab(KeywordsTab tab)
{
    if (tab == m_tab)
        return;
    m_tab = tab;
    m_segments->button(int(tab))->setChecked(true);
    showTab();
}

void KeywordsSection::setApps(const QList<TrackedApp> &apps)
{
    const bool changed = idsOf(apps) != idsOf(m_apps);
    m_apps = apps;
    if (changed) {
        m_filter.reset();
        showTab();
    }
}

void KeywordsSection::showTab()
{
    if (m_content)
        m_content->deleteLater();
    m_content = m_view ? m_view(m_tab, m_apps, &m_filter, this) : nullptr;
    if (m_content)
        m_column->addWidget(m_content, 1);
}

} // namespace velmora
