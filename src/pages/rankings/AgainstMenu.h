#pragma once

#include "pages/rankings/RankingsData.h"

#include <QToolButton>

#include <functional>
#include <optional>

namespace velmora::rankings {

using ranks::RankCompareData;

// The compare-against menu, in the window's toolbar: time spans, releases and each search's best. It is
// made again only when what it lists or checks changed.
class AgainstMenu final : public QToolButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AgainstMenu)

public:
    explicit AgainstMenu(std::function<void(const QString &)> choose, QWidget *parent = nullptr);

    // Lists `options`, checks the one whose key is `current` and shows `title` on the button.
    void setOptions(const QList<RankCompareData::Option> &options, const QString &current, const QString &title);

private:
    // What the menu lists, checks and shows; the menu is made again only when this changes.
    struct Shown
    {
        QList<RankCompareData::Option> options;
        QString current;
        QString title;
        friend bool operator==(const Shown &, const Shown &) = default;
    };

    std::function<void(const QString &)> m_choose;
    std::optional<Shown> m_shown;
};

} // namespace velmora::rankings
