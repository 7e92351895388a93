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

// The app filter chips of a page that shows several apps, kept while there are apps: new apps and a new
// pick are set on the kept chips in place, without a signal. No apps, no chips.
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
    QPointer<AppFilterChips> m_chips;
};

} // namespace velmora
