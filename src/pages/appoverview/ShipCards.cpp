/*
 * Prepares the input and builds the widgets for the searches an app passed its rivals on and for
 * the rivals themselves. shipInput() joins the first passed terms with their rank moves, and
 * passedChips() draws such parts as chips, followed by a count of the rest. rivalRow() stands
 * apart and draws a single rival.
 */
#include "pages/appoverview/ShipCards.h"

#include "design/AppIdentity.h"
#include "design/FlowLayout.h"
#include "design/Fonts.h"
#include "design/Palette.h"
#include "design/TextLabel.h"
#include "pages/shared/AppStoreIcon.h"
#include "pages/shared/IconImageCache.h"
#include "pages/shared/overview/AppOverviewTexts.h"

#include <QHBoxLayout>

namespace velmora::appoverview {

using overview::AppOverviewData;
using overview::movesByTerm;

namespace {

// Caps the list in shipInput() and is subtracted from the total in passedChips(), so both must use
// the same value for the "+N" label to be right.
constexpr qsizetype kChipsShown = 3;
constexpr int kRivalIconSize = 20;

} // namespace

ShipInput shipInput(const AppOverviewData::Ship &ship, const AppOverviewData::Moves &moves)
{
    ShipInput input { ship, {} };
    const auto byTerm = movesByTerm(moves);
    for (qsizetype i = 0; i < std::min(kChipsShown, ship.rivals.passed.size()); ++i) {
        const QString &term = ship.rivals.passed.at(i).term;
        // The lookup is by lower-cased term, while the chip keeps the term's own spelling. A term
        // without a move still gets its chip, with both ranks empty.
        const auto move = byTerm.constFind(term.toLower());
        input.passedChips.append({ term, true, move != byTerm.cend() ? move->before : std::nullopt,
                                   move != byTerm.cend() ? move->after : std::nullopt });
    }
    return input;
}

QWidget *rivalRow(const AppOverviewData::Rivals::Row &row)
{
    auto *line = new QWidget;
    line->setObjectName(row.appId);
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    std::optional<QUrl> url = appIconUrl(row.iconUrl);
    // An address the cache can't load is dropped, so the icon is built as if the row had none.
    if (url && !IconImageCache::isLoadable(*url))
        url.reset();
    layout->addWidget(new AppStoreIcon(url, kRivalIconSize), 0, Qt::AlignVCenter);
    layout->addWidget(new TextLabel(row.name, uiFont(12.5), RDColor::ink), 0, Qt::AlignVCenter);
    layout->addStretch(1);
    // Keeps a gap before the count even when a long name shrinks the stretch to nothing.
    layout->addSpacing(6);
    auto *ahead = new TextLabel(QStringLiteral("ahead on %1 of %2").arg(row.ahead).arg(row.shared), uiFont(12, QFont::Normal, 0, true),
                                RDColor::secondary);
    ahead->setKeepsIdealWidth(true);
    layout->addWidget(ahead, 0, Qt::AlignVCenter);
    return line;
}

QWidget *passedChips(const QList<TermText::Part> &chips, qsizetype passed)
{
    auto *flow = new QWidget;
    flow->setObjectName(QStringLiteral("passedSearches"));
    auto *layout = new FlowLayout(4, flow);
    layout->setContentsMargins(0, 0, 0, 0);
    for (const TermText::Part &chip : chips)
        layout->addWidget(new SearchChip(chip.text, chip.before, chip.after));
    // `passed` is the full count, not the size of `chips`: with 5 passed, three chips are followed
    // by "+2", and with 3 or fewer there is no label.
    if (passed > kChipsShown) {
        auto *more = new TextLabel(QStringLiteral("+%1").arg(passed - kChipsShown), uiFont(11), RDColor::muted);
        more->setKeepsIdealWidth(true);
        layout->addWidget(more);
    }
    return flow;
}

} // namespace velmora::appoverview
