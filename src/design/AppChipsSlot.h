#pragma once

#include "design/AppIdentity.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace velmora {

class AppFilterChips;

// The app filter chips of a page that shows several apps, kept while the apps stay the same: a new pick
// is set on the kept chips without a signal, and the chips are made again only when the apps change.
// No apps, no chips.
class AppChipsSlot final
{
public:
    // `place` puts newly made chips into the page's layout; `picked` receives the user's picks.
    AppChipsSlot(std::function<void(AppFilterChips *)> place, std::function<void(const std::optional<QString> &)> picked);

    AppFilterChips *chips() const;
    void setInput(const std::vector<AppIdentity> &apps, const std::optional<QString> &picked, QWidget *parent);

private:
    std::function<void(AppFilterChips *)> m_place;
    std::function<void(const std::optional<QString> &)> m_picked;
    std::vector<AppIdentity> m_apps;
    QPointer<AppFilterChips> m_chips;
};

} // namespace velmora
