/*
 * Draws three cards side by side from one input value: the biggest funnel drop, a comparison of
 * apps, and the next actions. setInput compares the new input with the last one and hands its
 * parts to showDrop, showBest and showActions. Bars are kept by key, so a step or app that stays
 * on the card keeps its row widget while its figures change; the actions content is instead
 * rebuilt whole when it differs. Clicks leave through the open callback with an app id and a page.
 */
#include "pages/allappsoverview/AllAppsInsights.h"

#include "design/AdaptiveGridLayout.h"
#include "design/AppViews.h"
#include "design/BareBoxes.h"
#include "design/Bars.h"
#include "design/Buttons.h"
#include "design/Fonts.h"
#include "design/InsightCard.h"
#include "design/MarkupLabel.h"
#include "design/PlainText.h"
#include "design/StepIcon.h"
#include "design/TextLabel.h"
#include "pages/allappsoverview/AllAppsSections.h"
#include "pages/shared/AppStoreIcon.h"
#include "pages/shared/SmallViews.h"
#include "pages/shared/overview/HomeWidgets.h"
#include "pages/shared/overview/OverviewMarks.h"
#include "pages/shared/overview/OverviewTexts.h"

namespace velmora::allappsoverview {

using overview::StepTone;
using overview::stepToneColour;

namespace {

// A segment without a term flag counts as ordinary text, so only segments marked true are passed
// on as terms.
QList<TermText::Part> segmentParts(const QList<overview::HomeData::Segment> &segments)
{
    QList<TermText::Part> parts;
    for (const auto &segment : segments)
        parts.append({ segment.text, segment.term.value_or(false), std::nullopt, std::nullopt });
    return parts;
}

// The column of bars under a card's texts.
QWidget *barsColumn(InsightCard *card)
{
    // The column starts without rows. The constructor takes its layout back as a box layout to
    // place them, and showDrop and showBest hide the whole widget when there are no bars.
    auto *bars = new QWidget(card);
    auto *column = bareColumn(bars, 7);
    column->setContentsMargins(0, 10, 0, 0);
    card->contentLayout()->addWidget(bars);
    return bars;
}

// The first action with its button, then up to three more as rows that open their page.
QWidget *actionsContent(const AllAppsInsights::Input &input, const overview::OpenAppPage &open, QWidget *parent)
{
    auto *content = new QWidget(parent);
    auto *column = bareColumn(content, 6);
    // Needs at least one action, since first() on an empty list is not allowed; showActions
    // returns early for an empty list and so keeps this true.
    const overview::HomeData::Action &first = input.actions.first();
    auto *what = TermText::painted(segmentParts(first.action), false, 15, QFont::DemiBold, content);
    what->setContentsMargins(0, 4, 0, 0);
    // A search term keeps its words on one line, so a long one is wider than a narrow card. The card's
    // column then measures its content at that wider width, and the sentence, wrapped at the card's
    // width, would be given fewer lines than it takes: the sentence asks for no width of its own.
    what->setMinimumWidth(1);
    column->addWidget(what);
    if (!first.reason.isEmpty()) {
        auto *reason = new TextLabel(first.reason, uiFont(13), RDColor::secondary, content);
        overview::wrapLines(reason);
        column->addWidget(reason);
    }
    auto *button = new DoThisButton(actionOpenTitle(first), content);
    button->setObjectName(QStringLiteral("doThisButton"));
    // The lambda holds its own copies of the callback and the action, because the input reference
    // may be gone by the time of a click.
    QObject::connect(button, &DoThisButton::clicked, content, [open, first] {
        if (open)
            open(first.target.appId, actionPage(first));
    });
    column->addSpacing(6);
    column->addWidget(button, 0, Qt::AlignLeft);
    // The first action is drawn above already, so this list starts at the second; with a single
    // action the content ends at the button.
    const QList<overview::HomeData::Action> more = furtherActions(input.actions);
    if (more.isEmpty())
        return content;
    column->addSpacing(8);
    for (const auto &action : more) {
        auto *rowButton = new AllAppsRowButton(content);
        rowButton->setObjectName(QStringLiteral("furtherAction"));
        // The row itself shows only the action's sentence, so the reason goes into the tooltip;
        // without a reason the tooltip names the page that a click opens.
        rowButton->setToolTip(plainToolTip(action.reason.isEmpty() ? actionOpenTitle(action) : action.reason));
        auto *row = bareRow(rowButton, 8);
        row->setContentsMargins(0, 4, 0, 4);
        // The icon follows the action's own optional appId, while the click below goes by
        // target.appId.
        if (action.appId)
            row->addWidget(new AppStoreIcon(appIconOf(input.icons, *action.appId), 18, rowButton));
        else
            row->addWidget(new overview::AllAppsIcon(input.funnelIcons, 18, rowButton));
        // A further action is one line, cut with an ellipsis where the card is narrow.
        QString sentence;
        // The segments are joined into plain text, so terms lose the marking they have in the
        // first action's sentence.
        for (const auto &segment : action.action)
            sentence += segment.text;
        TextLabel *text = oneLineLabel(sentence, uiFont(12), RDColor::ink, rowButton);
        text->setObjectName(QStringLiteral("furtherActionText"));
        row->addWidget(text, 1);
        row->addSpacing(4 + 12);
        rowButton->setChevron(true);
        QObject::connect(rowButton, &QAbstractButton::clicked, rowButton, [open, action] {
            if (open)
                open(action.target.appId, actionPage(action));
        });
        column->addWidget(rowButton);
    }
    return content;
}

} // namespace

// The app of a "Best app" bar: its icon and name.
class AllAppsInsights::BestAppLeading final : public QWidget
{
public:
    // Starts with no icon and an empty name; showBest calls setApp once the row exists, on the
    // first draw as on later ones.
    BestAppLeading()
    {
        auto *row = bareRow(this, 6);
        m_icon = new AppStoreIcon(std::nullopt, 18, this);
        m_name = oneLineLabel(QString(), uiFont(12), RDColor::ink, this);
        row->addWidget(m_icon);
        row->addWidget(m_name, 1);
    }

    void setApp(const std::optional<QUrl> &icon, const QString &name)
    {
        // An equal url is not set again, so an update that only changes figures leaves the icon
        // widget alone.
        if (m_icon->url() != icon)
            m_icon->setUrl(icon);
        m_name->setText(name);
    }

private:
    AppStoreIcon *m_icon;
    TextLabel *m_name;
};

// Builds the cards and their empty bar columns once, then fills them through setInput. The row
// placers must be set before that call, because it already adds rows. m_input is still unset at
// that point, so the equality check there cannot skip the first draw.
AllAppsInsights::AllAppsInsights(const Input &input, overview::OpenAppPage open, QWidget *parent)
    : QWidget(parent)
    , m_open(std::move(open))
{
    setObjectName(QStringLiteral("insightCards"));
    // Three cards of one height side by side; a narrow window wraps them before one gets too narrow.
    AdaptiveGridLayout *layout = makeInsightRow();
    setLayout(layout);
    m_drop = new InsightCard(InsightKind::neutral, QString(), std::nullopt, std::nullopt, this);
    m_drop->setObjectName(QStringLiteral("dropCard"));
    m_dropBars = barsColumn(m_drop);
    m_dropRows.setPlacer(boxPlacer(static_cast<QBoxLayout *>(m_dropBars->layout())));
    m_best = new InsightCard(InsightKind::good, QStringLiteral("Best app"), std::nullopt, std::nullopt, this);
    m_best->setObjectName(QStringLiteral("bestAppCard"));
    m_bestBars = barsColumn(m_best);
    m_bestRows.setPlacer(boxPlacer(static_cast<QBoxLayout *>(m_bestBars->layout())));
    m_doThis = new InsightCard(InsightKind::doThis, QStringLiteral("Do this next"), std::nullopt, std::nullopt, this);
    m_doThis->setObjectName(QStringLiteral("doThisCard"));
    for (QWidget *card : { static_cast<QWidget *>(m_drop), static_cast<QWidget *>(m_best), static_cast<QWidget *>(m_doThis) })
        layout->addWidget(card);
    setInput(input);
}

void AllAppsInsights::setInput(const Input &input)
{
    if (m_input == input)
        return;
    showDrop(input.drop);
    showBest(input.best, input.icons);
    showActions(input);
    // Stored last, because showActions compares the new input with m_input to decide whether to
    // rebuild. Stored earlier, the two would be equal and the old actions would stay on screen.
    m_input = input;
}

// Updates the card's texts, then walks the bars: ensure gives the row of a key, setInput refreshes
// new and kept rows alike, and reconcile gets the keys in drawing order.
void AllAppsInsights::showDrop(const AllAppsDropCard &drop)
{
    m_drop->setInput({ drop.kind, drop.label, drop.headline, drop.detail });
    m_dropBars->setVisible(drop.bars.has_value());
    QStringList keys;
    for (const FunnelStepBar &bar : drop.bars.value_or(QList<FunnelStepBar>())) {
        // A repeated key would name the same kept row again, so only the first bar of a key
        // counts.
        if (keys.contains(bar.key))
            continue;
        const DynamicColor colour = stepToneColour(bar.tone);
        // A neutral change keeps the tone's colour on the bar but writes its figure in ink.
        const MiniBarRow::Input shown { bar.share, colour, bar.valueText, bar.tone == StepTone::neutral ? RDColor::ink : colour };
        // The maker captures locals by reference, so it relies on ensure running it before it
        // returns.
        auto *row = static_cast<MiniBarRow *>(m_dropRows.ensure(bar.key, [&] {
            const auto pair = overview::funnelStepPair(bar.key);
            return new MiniBarRow(shown.share, shown.fill, shown.value, shown.valueColour, 62, new StepPair(pair.first, pair.second),
                                  m_dropBars);
        }));
        row->setInput(shown);
        keys.append(bar.key);
    }
    m_dropRows.reconcile(keys);
}

void AllAppsInsights::showBest(const BestAppCard &best, const QHash<QString, QUrl> &icons)
{
    m_best->setInput({ InsightKind::good, QStringLiteral("Best app"), best.headline, best.detail });
    m_bestBars->setVisible(!best.bars.isEmpty());
    QStringList keys;
    for (const BestAppBar &bar : best.bars) {
        if (keys.contains(bar.id))
            continue;
        const DynamicColor colour = stepToneColour(bar.tone);
        const MiniBarRow::Input shown { bar.share, colour, bar.valueText, bar.inkValue ? RDColor::ink : colour };
        auto *row = static_cast<MiniBarRow *>(m_bestRows.ensure(bar.id, [&] {
            auto *leading = new BestAppLeading;
            // The row takes its leading widget at construction, so the pointer is remembered here
            // to let setApp change icon and name later.
            m_bestLeading.insert(bar.id, leading);
            return new MiniBarRow(shown.share, shown.fill, shown.value, shown.valueColour, 110, leading, m_bestBars);
        }));
        row->setInput(shown);
        row->setToolTip(plainToolTip(bar.help));
        // A missing entry and a widget already deleted both come back as null here.
        if (BestAppLeading *leading = m_bestLeading.value(bar.id))
            leading->setApp(appIconOf(icons, bar.id), bar.name);
        keys.append(bar.id);
    }
    m_bestRows.reconcile(keys);
    // Entries follow the keys just drawn, so the hash does not collect one for each app ever
    // shown.
    m_bestLeading.removeIf([&keys](const auto &entry) { return !keys.contains(entry.key()); });
}

// With no actions the card carries a headline of its own and the old content is retired; with
// actions the headline stays empty and the content widget holds the text.
void AllAppsInsights::showActions(const Input &input)
{
    if (input.actions.isEmpty()) {
        m_doThis->setInput({ InsightKind::doThis, QStringLiteral("Do this next"), QStringLiteral("Nothing needs you right now"), std::nullopt });
        retireWidget(m_actions);
        return;
    }
    m_doThis->setInput({ InsightKind::doThis, QStringLiteral("Do this next"), std::nullopt, std::nullopt });
    // The actions are drawn again only when they, or the icons they show, changed.
    if (m_actions && m_input && m_input->actions == input.actions && m_input->icons == input.icons && m_input->funnelIcons == input.funnelIcons)
        return;
    // The old content goes first, since the next line overwrites the pointer to it.
    retireWidget(m_actions);
    m_actions = actionsContent(input, m_open, m_doThis);
    m_doThis->contentLayout()->addWidget(m_actions);
}

} // namespace velmora::allappsoverview
