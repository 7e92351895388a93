/*
 * Keeps the list of ranks to compare against and pops it up as a checkable menu under a tool
 * button. setOptions stores the options, the current key and the title; openMenu builds a fresh
 * menu from that stored state at each click, and a pick goes out through the callback as the
 * option's key. The checkmark therefore moves only when the owner calls setOptions again.
 */
#include "pages/rankings/AgainstMenu.h"

#include "design/PlainText.h"
#include "design/Popups.h"
#include "pages/rankings/RankingsChoice.h"
#include "pages/rankings/RankingsMeta.h"

#include <QMenu>
#include <QStyleOptionToolButton>

#include <algorithm>

namespace velmora::rankings {

using ranks::RankCompareData;

AgainstMenu::AgainstMenu(std::function<void(const QString &)> choose, QWidget *parent)
    : QToolButton(parent)
    , m_choose(std::move(choose))
{
    setObjectName(QStringLiteral("againstMenu"));
    setToolTip(QStringLiteral("What Now, Change, Trend, the counts and the chart compare with"));
    connect(this, &QToolButton::clicked, this, [this] { openMenu(); });
}

void AgainstMenu::setOptions(const QList<RankCompareData::Option> &options, const QString &current, const QString &title)
{
    Shown shown{options, current, title};
    if (shown == m_shown)
        return;
    m_shown = std::move(shown);
    setText(plainButtonText(title));
    // Measured from the options and not from the title, so a new title over the same options
    // leaves the minimum width as it was.
    setMinimumWidth(QFontMetrics(font()).horizontalAdvance(boundedText(againstMenuWidest(options))) + 28);
}

QMenu *AgainstMenu::openMenu()
{
    // At most one menu is up at a time; m_open turns null by itself once its menu is deleted.
    if (m_open)
        m_open->close();
    if (!m_shown)
        return nullptr;
    const QList<RankCompareData::Option> &options = m_shown->options;
    // The button is the actions' owner: a pick after a render retired it does nothing.
    PopupMenu menu(*this);
    const auto addOption = [&](const QString &text, const QString &value) {
        // The value is captured by copy because the pick comes after openMenu has returned.
        QAction *action = menu.addAction(plainButtonText(text), [this, value] {
            if (m_choose)
                m_choose(value);
        });
        action->setCheckable(true);
        action->setChecked(value == m_shown->current);
    };
    menu.addSection(QStringLiteral("Time"));
    for (const RankCompareData::Option &option : options) {
        if (option.kind == QLatin1String("time"))
            addOption(option.label, option.key);
    }
    // The heading is added only when a release follows it.
    const bool releases = std::any_of(options.cbegin(), options.cend(), [](const auto &o) { return o.kind == QLatin1String("release"); });
    if (releases) {
        menu.addSection(QStringLiteral("Before a release"));
        for (const RankCompareData::Option &option : options) {
            if (option.kind == QLatin1String("release"))
                addOption(releaseOptionTitle(option), option.key);
        }
    }
    menu.addSeparator();
    for (const RankCompareData::Option &option : options) {
        if (option.kind == QLatin1String("best"))
            addOption(QStringLiteral("Each search's best rank"), QStringLiteral("best"));
    }
    m_open = menu.popUp(mapToGlobal(QPoint(0, height())));
    return m_open;
}

void AgainstMenu::initStyleOption(QStyleOptionToolButton *option) const
{
    // The base call comes first because it fills in the features that the flag is then added to.
    QToolButton::initStyleOption(option);
    option->features |= QStyleOptionToolButton::HasMenu;
}

} // namespace velmora::rankings
