#include "pages/rankings/AgainstMenu.h"

#include "design/PlainText.h"
#include "pages/rankings/RankingsChoice.h"
#include "pages/rankings/RankingsMeta.h"

#include <QMenu>

#include <algorithm>

namespace velmora::rankings {

using ranks::RankCompareData;

AgainstMenu::AgainstMenu(std::function<void(const QString &)> choose, QWidget *parent)
    : QToolButton(parent)
    , m_choose(std::move(choose))
{
    setObjectName(QStringLiteral("againstMenu"));
    setPopupMode(QToolButton::InstantPopup);
    setToolTip(QStringLiteral("What Now, Change, Trend, the counts and the chart compare with"));
}

void AgainstMenu::setOptions(const QList<RankCompareData::Option> &options, const QString &current, const QString &title)
{
    Shown shown{options, current, title};
    if (shown == m_shown)
        return;
    m_shown = std::move(shown);
    setText(plainButtonText(title));
    setMinimumWidth(QFontMetrics(font()).horizontalAdvance(boundedText(againstMenuWidest(options))) + 28);
    auto *menu = new QMenu(this);
    const auto addOption = [&](const QString &text, const QString &value) {
        QAction *action = menu->addAction(plainButtonText(text));
        action->setCheckable(true);
        action->setChecked(value == current);
        connect(action, &QAction::triggered, this, [this, value] {
            if (m_choose)
                m_choose(value);
        });
    };
    menu->addSection(QStringLiteral("Time"));
    for (const RankCompareData::Option &option : options) {
        if (option.kind == QLatin1String("time"))
            addOption(option.label, option.key);
    }
    const bool releases = std::any_of(options.cbegin(), options.cend(), [](const auto &o) { return o.kind == QLatin1String("release"); });
    if (releases) {
        menu->addSection(QStringLiteral("Before a release"));
        for (const RankCompareData::Option &option : options) {
            if (option.kind == QLatin1String("release"))
                addOption(releaseOptionTitle(option), option.key);
        }
    }
    menu->addSeparator();
    for (const RankCompareData::Option &option : options) {
        if (option.kind == QLatin1String("best"))
            addOption(QStringLiteral("Each search's best rank"), QStringLiteral("best"));
    }
    if (QMenu *old = this->menu())
        old->deleteLater();
    setMenu(menu);
}

} // namespace velmora::rankings
