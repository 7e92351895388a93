#include "pages/allappsoverview/WhatMovedSection.h"

#include "design/AdaptiveGridLayout.h"
#include "design/BareBoxes.h"
#include "design/Card.h"
#include "design/DistinctKey.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/InsightCard.h"
#include "design/ItemListLayout.h"
#include "design/KeyedColumn.h"
#include "design/TextLabel.h"
#include "pages/shared/AppStoreIcon.h"
#include "pages/shared/SmallViews.h"
#include "pages/shared/overview/HomeWidgets.h"
#include "pages/shared/overview/OverviewMarks.h"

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

// A change's line: the main element leading, the badge and the note trailing at least 8 apart, all
// centred on one line while they fit; else the note goes under the main element, so neither is cut.
class ChangeLineLayout final : public ItemListLayout
{
public:
    explicit ChangeLineLayout(QWidget *parent) : ItemListLayout(parent) { setContentsMargins(0, 0, 0, 0); }

    void setMain(QWidget *main)
    {
        m_main = main;
        addWidget(main);
    }
    void setNote(QWidget *note)
    {
        m_note = note;
        addWidget(note);
    }
    void setSpark(QWidget *spark)
    {
        m_spark = spark;
        addWidget(spark);
    }

    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return placed(width).height; }

    QSize sizeHint() const override
    {
        // As narrow as two lines can be, and so as high as the line ever needs: a parent that takes a
        // hint's height at the hint's width never cuts the note's line off.
        const int narrowest = std::max(hint(m_main).width(), trailingWidth());
        return {narrowest, heightForWidth(narrowest)};
    }

    void setGeometry(const QRect &rect) override
    {
        QLayout::setGeometry(rect);
        const Places at = placed(rect.width());
        // Centred in the row's height, beside the icon.
        const QPoint origin = rect.topLeft() + QPoint(0, std::max(0, rect.height() - at.height) / 2);
        for (const auto &[widget, place] : {std::pair(m_main.data(), at.main), std::pair(m_spark.data(), at.spark), std::pair(m_note.data(), at.note)}) {
            if (shown(widget))
                widget->setGeometry(place.translated(origin));
        }
    }

private:
    static constexpr int kTrailingGap = 8; // at least, between the main element and what trails it
    static constexpr int kSparkGap = 10;
    static constexpr int kLineGap = 2;

    struct Places
    {
        QRect main;
        QRect spark;
        QRect note;
        int height = 0;
    };

    static bool shown(const QWidget *widget) { return widget && !widget->isHidden(); }
    static QSize hint(const QWidget *widget) { return shown(widget) ? widget->sizeHint() : QSize(0, 0); }

    int trailingWidth() const
    {
        const int both = shown(m_spark) && shown(m_note) ? kSparkGap : 0;
        return hint(m_spark).width() + both + hint(m_note).width();
    }

    Places placed(int width) const
    {
        const QSize main = hint(m_main);
        const QSize spark = hint(m_spark);
        const QSize note = hint(m_note);
        Places at;
        const int oneLine = main.width() + kTrailingGap + trailingWidth();
        if (oneLine <= width || !shown(m_note)) {
            at.height = std::max({main.height(), spark.height(), note.height()});
            const auto centred = [&at](QSize size) { return (at.height - size.height()) / 2; };
            const int noteWidth = std::min(note.width(), std::max(0, width - main.width() - kTrailingGap));
            at.note = QRect(width - noteWidth, centred(note), noteWidth, note.height());
            const int sparkRight = shown(m_note) ? at.note.left() - kSparkGap : width;
            at.spark = QRect(sparkRight - spark.width(), centred(spark), spark.width(), spark.height());
            const int mainRoom = (shown(m_spark) ? at.spark.left() : at.note.left()) - kTrailingGap;
            at.main = QRect(0, centred(main), std::min(main.width(), std::max(0, shown(m_spark) || shown(m_note) ? mainRoom : width)), main.height());
            return at;
        }
        const int first = std::max(main.height(), spark.height());
        const int mainWidth = std::min(main.width(), std::max(0, width - (shown(m_spark) ? spark.width() + kTrailingGap : 0)));
        at.main = QRect(0, (first - main.height()) / 2, mainWidth, main.height());
        at.spark = QRect(width - spark.width(), (first - spark.height()) / 2, spark.width(), spark.height());
        at.note = QRect(0, first + kLineGap, std::min(note.width(), width), note.height());
        at.height = first + kLineGap + note.height();
        return at;
    }

    QPointer<QWidget> m_main;
    QPointer<QWidget> m_spark;
    QPointer<QWidget> m_note;
};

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
        auto *outerLine = bareRow(row, 10);
        if (isNoRival(item) || !item.appId) {
            m_allApps = new overview::AllAppsIcon({}, 22, row);
            outerLine->addWidget(m_allApps);
        } else {
            m_icon = new AppStoreIcon(std::nullopt, 22, row);
            outerLine->addWidget(m_icon);
        }
        m_lineWidget = new QWidget(row);
        m_line = new ChangeLineLayout(m_lineWidget);
        if (item.kind == QLatin1String("release") || isNoRival(item)) {
            m_text = oneLineLabel(QString(), uiFont(13), RDColor::ink, m_lineWidget);
            m_line->setMain(m_text);
        } else {
            m_chip = new SearchChip(QString(), std::nullopt, std::nullopt, m_lineWidget);
            m_line->setMain(m_chip);
        }
        m_note = oneLineLabel(QString(), uiFont(11), RDColor::muted, m_lineWidget);
        m_line->setNote(m_note);
        outerLine->addWidget(m_lineWidget, 1);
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
        m_spark = new Top10Spark(*id, false, m_lineWidget);
        m_line->setSpark(m_spark);
    }

    bool m_wins;
    std::optional<ChangeRowInput> m_input;
    overview::HomeDivider *m_divider;
    QWidget *m_lineWidget;
    ChangeLineLayout *m_line;
    overview::AllAppsIcon *m_allApps = nullptr;
    AppStoreIcon *m_icon = nullptr;
    TextLabel *m_text = nullptr;
    SearchChip *m_chip = nullptr;
    std::optional<QString> m_sparkId;
    QPointer<QWidget> m_spark;
    TextLabel *m_note;
};

} // namespace

// The least a card is given beside the other: a release's line ("Version 2.4 shipped Dec 13") stays whole.
constexpr int kCardMinimum = 260;

// The wins or the watch list.
class ChangesCard final : public Card
{
public:
    explicit ChangesCard(bool wins, QWidget *parent = nullptr) : Card(16, 16, parent), m_wins(wins)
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
    // The cards share the row in halves, each as high as its own list, or go one above the other once
    // a half is too narrow for a release's line.
    m_wins = new ChangesCard(true);
    m_watch = new ChangesCard(false);
    outer->addWidget(pairedCards(m_wins, m_watch, kCardMinimum, this));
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
