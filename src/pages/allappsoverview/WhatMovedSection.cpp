#include "pages/allappsoverview/WhatMovedSection.h"

#include "design/BareBoxes.h"
#include "design/Card.h"
#include "design/DistinctKey.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/InsightCard.h"
#include "design/KeyedColumn.h"
#include "design/TextLabel.h"
#include "pages/shared/AppStoreIcon.h"
#include "pages/shared/SmallViews.h"
#include "pages/shared/overview/HomeWidgets.h"
#include "pages/shared/overview/OverviewMarks.h"
#include "pages/shared/overview/WeightedColumns.h"

#include <QHBoxLayout>
#include <QPointer>

namespace velmora::allappsoverview {

using ChangeItem = overview::HomeData::ChangeItem;

namespace {

// What one change row shows; the icons are those of the whole answer.
struct ChangeRowInput
{
    ChangeItem item;
    std::optional<QUrl> icon;
    QList<std::optional<QUrl>> funnelIcons;
    friend bool operator==(const ChangeRowInput &, const ChangeRowInput &) = default;
};

bool isNoRival(const ChangeItem &item)
{
    return item.kind == QLatin1String("no_rival");
}

// A change is kept for what it is about, never its place in the list: its kind, app and search.
QString changeKey(const ChangeItem &item)
{
    return item.kind + QLatin1Char('|') + item.appId.value_or(QString()) + QLatin1Char('|') + item.term.value_or(QString());
}

// One change under a hairline (none above the first): the app, the search or release, the note.
// What kind of row it is comes from its key, so only its texts and figures change.
class ChangeRow final : public QWidget
{
public:
    ChangeRow(const ChangeItem &item, bool wins, QWidget *parent) : QWidget(parent), m_wins(wins)
    {
        auto *outer = bareColumn(this, 0);
        m_divider = new overview::HomeDivider(Qt::Horizontal, this);
        outer->addWidget(m_divider);
        auto *row = new QWidget(this);
        row->setMinimumHeight(40);
        m_line = bareRow(row, 10);
        if (isNoRival(item) || !item.appId) {
            m_allApps = new overview::AllAppsIcon({}, 22, row);
            m_line->addWidget(m_allApps);
        } else {
            m_icon = new AppStoreIcon(std::nullopt, 22, row);
            m_line->addWidget(m_icon);
        }
        if (item.kind == QLatin1String("release") || isNoRival(item)) {
            m_text = oneLineLabel(QString(), uiFont(13), RDColor::ink, row);
            m_line->addWidget(m_text, 0);
        } else {
            m_chip = new SearchChip(QString(), std::nullopt, std::nullopt, row);
            m_line->addWidget(m_chip);
        }
        m_line->addStretch(1);
        m_line->addSpacing(8);
        m_sparkAt = m_line->count();
        m_note = oneLineLabel(QString(), uiFont(11), RDColor::muted, row);
        m_line->addWidget(m_note);
        outer->addWidget(row);
    }

    void setDivider(bool shown) { m_divider->setVisible(shown); }

    void setInput(const ChangeRowInput &input)
    {
        if (m_input == input)
            return;
        const ChangeItem &item = input.item;
        if (m_allApps && (!m_input || m_input->funnelIcons != input.funnelIcons))
            m_allApps->setUrls(input.funnelIcons);
        if (m_icon && m_icon->url() != input.icon)
            m_icon->setUrl(input.icon);
        const QString term = item.term.value_or(QString());
        if (m_text)
            m_text->setText(item.kind == QLatin1String("release") ? changeReleaseText(item) : item.note.value_or(QString()));
        if (m_chip) {
            const bool rival = item.kind == QLatin1String("rival");
            m_chip->setMarkup(SearchChip::html(term, rival ? std::nullopt : item.from, rival ? std::nullopt : item.to));
        }
        showSpark(m_wins && changeShowsTop10Spark(item)
                      ? std::optional<QString>(item.appId.value_or(QString()) + QLatin1Char('|') + term + QLatin1Char('|')
                                               + QString::number(*item.to))
                      : std::nullopt);
        const bool note = !isNoRival(item) && item.note && !item.note->isEmpty();
        m_note->setText(note ? *item.note : QString());
        m_note->setVisible(note);
        m_input = input;
    }

private:
    // The badge bounces once for its id, so a search that newly reached another place gets a new one.
    void showSpark(const std::optional<QString> &id)
    {
        if (id == m_sparkId)
            return;
        retireWidget(m_spark);
        m_sparkId = id;
        if (!id)
            return;
        m_spark = new Top10Spark(*id, false, m_line->parentWidget());
        m_line->insertWidget(m_sparkAt, m_spark);
    }

    bool m_wins;
    std::optional<ChangeRowInput> m_input;
    overview::HomeDivider *m_divider;
    QHBoxLayout *m_line;
    overview::AllAppsIcon *m_allApps = nullptr;
    AppStoreIcon *m_icon = nullptr;
    TextLabel *m_text = nullptr;
    SearchChip *m_chip = nullptr;
    int m_sparkAt = 0;
    std::optional<QString> m_sparkId;
    QPointer<QWidget> m_spark;
    TextLabel *m_note;
};

} // namespace

// The wins or the watch list.
class ChangesCard final : public Card
{
public:
    ChangesCard(bool wins, QWidget *parent) : Card(16, 16, parent), m_wins(wins)
    {
        setObjectName(wins ? QStringLiteral("winsCard") : QStringLiteral("watchCard"));
        auto *column = contentLayout();
        column->setSpacing(0);
        column->addWidget(new InsightLabel(wins ? InsightKind::good : InsightKind::bad, wins ? QStringLiteral("Wins") : QStringLiteral("Watch"), this));
        column->addSpacing(8);
        m_empty = oneLineLabel(wins ? QStringLiteral("No search climbed into view.") : QStringLiteral("Nothing slipped."), uiFont(13),
                               RDColor::secondary, this);
        m_empty->setContentsMargins(0, 8, 0, 8);
        column->addWidget(m_empty);
        auto *list = new QWidget(this);
        m_rows.setPlacer(boxPlacer(bareColumn(list, 0)));
        column->addWidget(list);
        column->addStretch(1);
        m_list = list;
    }

    void setItems(const QList<ChangeItem> &items, const WhatMovedInput &input)
    {
        m_empty->setVisible(items.isEmpty());
        DistinctKeys keys;
        for (const ChangeItem &item : items) {
            // A change listed twice keeps a row per listing.
            const QString key = keys.take(changeKey(item));
            auto *row = static_cast<ChangeRow *>(m_rows.ensure(key, [&] { return new ChangeRow(item, m_wins, m_list); }));
            const ChangeRowInput shown { item, item.appId ? appIconOf(input.icons, *item.appId) : std::nullopt, input.funnelIcons };
            row->setInput(shown);
        }
        m_rows.reconcile(keys.list());
        const QList<QWidget *> rows = m_rows.widgets();
        for (qsizetype i = 0; i < rows.size(); ++i)
            static_cast<ChangeRow *>(rows.at(i))->setDivider(i > 0);
    }

private:
    bool m_wins;
    TextLabel *m_empty;
    QWidget *m_list;
    KeyedWidgets m_rows;
};

WhatMovedSection::WhatMovedSection(const Input &input, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("whatMovedSection"));
    auto *outer = bareColumn(this, 12);
    m_title = new RDSectionTitle(QStringLiteral("What moved"), std::nullopt, this);
    outer->addWidget(m_title);
    auto *pair = new QWidget(this);
    auto *columns = new overview::WeightedColumns({ overview::WeightedColumn::flex(1), overview::WeightedColumn::flex(1) }, 12, false, true, pair);
    m_wins = new ChangesCard(true, pair);
    m_watch = new ChangesCard(false, pair);
    columns->addWidget(m_wins);
    columns->addWidget(m_watch);
    outer->addWidget(pair);
    setInput(input);
}

void WhatMovedSection::setInput(const Input &input)
{
    if (m_input == input)
        return;
    m_title->setInput({ QStringLiteral("What moved"), input.changes.headline });
    m_wins->setItems(input.changes.wins, input);
    m_watch->setItems(input.changes.watch, input);
    m_input = input;
}

} // namespace velmora::allappsoverview
