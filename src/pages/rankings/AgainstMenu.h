#pragma once

#include "pages/rankings/RankingsData.h"

#include <QPointer>
#include <QToolButton>

#include <functional>
#include <optional>

namespace velmora::rankings {

using ranks::RankCompareData;

// The compare-against menu, in the window's toolbar: time spans, releases and each search's best. A
// click pops a menu of what the button lists now up over its window, rather than running the tool
// button's own menu, whose loop a render could retire the button under; a pick made after the button
// is gone does nothing.
class AgainstMenu final : public QToolButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AgainstMenu)

public:
    explicit AgainstMenu(std::function<void(const QString &)> choose, QWidget *parent = nullptr);

    // Lists `options`, checks the one whose key is `current` and shows `title` on the button.
    void setOptions(const QList<RankCompareData::Option> &options, const QString &current, const QString &title);
    // Pops the menu up under the button (what a click does) and returns it; it is deleted when it closes.
    QMenu *openMenu();

protected:
    // Drawn and measured as a button with a menu.
    void initStyleOption(QStyleOptionToolButton *option) const override;

private:
    // What the menu lists, checks and shows.
    struct Shown
    {
        QList<RankCompareData::Option> options;
        QString current;
        QString title;
        friend bool operator==(const Shown &, const Shown &) = default;
    };

    std::function<void(const QString &)> m_choose;
    std::optional<Shown> m_shown;
    QPointer<QMenu> m_open;
};

} // namespace velmora::rankings
