#pragma once

#include "pages/shared/Page.h"
#include "pages/shared/SharedAppFilter.h"

namespace velmora {
class RemoteLoader;
}

namespace velmora::listing {

class WordingPage;

// The Pairs tab: loads every app's "wording" view and draws the page once all of them are in.
class WordingSection final : public Page, public SharedAppFilter
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WordingSection)

public:
    WordingSection(PageContext context, PageTarget target, const PageFeed &feed, QWidget *parent = nullptr);

    void bindAppFilter(const std::optional<QString> &filter, Picked picked) override;
    WordingPage *content() const { return m_content; }
    RemoteLoader *loader() const { return m_loader; }

private:
    Picked m_picked;
    WordingPage *m_content;
    RemoteLoader *m_loader = nullptr;
};

} // namespace velmora::listing
