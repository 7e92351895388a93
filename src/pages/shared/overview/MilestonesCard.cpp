/*
 * Builds one column of milestone rows per app and updates it in place when new entries arrive.
 * MilestonesCard::setInput narrows the entries to those with a lifetime, gets or makes a column
 * for each app id and passes the entry to AppColumn::setEntry, which gets or makes its rows by key
 * in the same way. Both levels keep one order: ensure and fill each wanted widget, note its key,
 * then call reconcile with the complete list. What a key is made of is set at construction, and
 * the rest by a setter on each pass.
 */
#include "pages/shared/overview/MilestonesCard.h"

#include "design/AppIdentity.h"
#include "design/DayText.h"
#include "design/DistinctKey.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/PlainText.h"
#include "design/StepIcon.h"
#include "design/TextLabel.h"
#include "design/chart/ChartMarks.h"
#include "pages/shared/AppStoreIcon.h"
#include "pages/shared/SmallViews.h"
#include "pages/shared/overview/HomeWidgets.h"
#include "pages/shared/overview/LifetimeTexts.h"
#include "pages/shared/overview/WeightedColumns.h"
#include "store/TextFormats.h"

#include <QPainter>
#include <QPainterPath>
#include <QSet>

namespace velmora::overview {

namespace {

// The dashed square of a download threshold not reached yet.
class NextSquare final : public QWidget
{
public:
    explicit NextSquare(QWidget *parent) : QWidget(parent) { setFixedSize(22, 22); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(chart::makePen(funnelStepColor(FunnelStep::downloads).color(), {1.5, {3, 2.5}, Qt::FlatCap, Qt::MiterJoin, 10}));
        painter.setBrush(Qt::NoBrush);
        // The inset of 0.75 is half the 1.5 pen, so the stroke stays inside the widget: 0.75 +
        // 20.5 + 0.75 = 22.
        painter.drawRoundedRect(QRectF(0.75, 0.75, 20.5, 20.5), 6.6, 6.6);
    }
};

// One milestone: its icon, label and search or detail, and its day. The row is kept for the
// milestone's kind, label and day; only the search or detail changes.
class MilestoneRow final : public QWidget
{
public:
    // Icon, label and day are set here for good, because AppColumn builds the row's key from the
    // same milestone key, label and date. A change in one of them leads to another row.
    MilestoneRow(const AppLifetime::Milestone &milestone, QWidget *parent) : QWidget(parent)
    {
        auto *layout = bareRow(this, 10);
        layout->addWidget(new StepIcon(milestoneIcon(milestone.key, 22), this));
        m_words = new QWidget(this);
        auto *wordsRow = bareRow(m_words, 6);
        wordsRow->addWidget(new TextLabel(milestone.label, uiFont(13), RDColor::ink, m_words), 0, Qt::AlignBaseline);
        m_search = new SearchChip(QString(), std::nullopt, std::nullopt, m_words);
        wordsRow->addWidget(m_search, 0, Qt::AlignVCenter);
        m_detail = new TextLabel(QString(), uiFont(12), RDColor::muted, m_words);
        wordsRow->addWidget(m_detail, 0, Qt::AlignBaseline);
        wordsRow->addStretch(1);
        layout->addWidget(m_words, 1);
        layout->addSpacing(8);
        auto *day = new TextLabel(shortDayLabel(milestone.date), uiFont(12), RDColor::muted, this);
        day->setKeepsIdealWidth(true);
        layout->addWidget(day);
    }

    // Shows the search or the detail, not both: a search wins, and the detail appears only without
    // one.
    void setMilestone(const AppLifetime::Milestone &milestone)
    {
        // A search that is present but empty counts as none, so no blank chip appears and the
        // detail can show.
        const bool search = milestone.search && !milestone.search->isEmpty();
        m_search->setMarkup(search ? SearchChip::html(*milestone.search, std::nullopt, std::nullopt) : QString());
        m_search->setVisible(search);
        m_detail->setText(!search && milestone.detail ? *milestone.detail : QString());
        m_detail->setVisible(!search && milestone.detail);
        m_words->setToolTip(plainToolTip(milestoneHelp(milestone)));
    }

private:
    QWidget *m_words;
    SearchChip *m_search;
    TextLabel *m_detail;
};

// The next download threshold and when this pace reaches it.
class NextRow final : public QWidget
{
public:
    explicit NextRow(QWidget *parent) : QWidget(parent)
    {
        auto *layout = bareRow(this, 10);
        layout->addWidget(new NextSquare(this), 0, Qt::AlignVCenter);
        auto *words = new QWidget(this);
        auto *column = bareColumn(words, 1);
        m_title = new TextLabel(QString(), uiFont(13, QFont::DemiBold), RDColor::ink, words);
        column->addWidget(m_title);
        m_detail = new TextLabel(QString(), uiFont(12), RDColor::muted, words);
        wrapLines(m_detail);
        // Room for the two lines the detail may take, whatever the row's first measure of it.
        m_detail->setMinimumHeight(2 * QFontMetrics(uiFont(12)).height());
        column->addWidget(m_detail);
        layout->addWidget(words, 1);
    }

    // The row has one fixed key, so it stays when the threshold changes and both texts have to be
    // replaced.
    void setTexts(const MilestoneTexts &texts)
    {
        m_title->setText(QStringLiteral("Next: ") + texts.first);
        m_detail->setText(texts.second);
    }

private:
    TextLabel *m_title;
    TextLabel *m_detail;
};

// A year's heading; the years after the first stand a little apart.
class YearHeading final : public QWidget
{
public:
    YearHeading(const QString &year, QWidget *parent) : QWidget(parent)
    {
        bareColumn(this, 0)->addWidget(new TextLabel(year, uiFont(11, QFont::DemiBold), RDColor::muted, this));
    }

    // Set again on each pass, since an earlier year can arrive later: when 2023 joins 2024, the
    // 2024 heading is no longer the first and gets its 4 px. It relies on the layout the
    // constructor installs.
    void setFirst(bool first) { layout()->setContentsMargins(0, first ? 0 : 4, 0, 0); }
};

// One app's column: its name when there are several, its milestones by year, then the next one.
class AppColumn final : public QWidget
{
public:
    explicit AppColumn(QWidget *parent) : QWidget(parent)
    {
        auto *column = bareColumn(this, 10);
        m_header = new QWidget(this);
        auto *row = bareRow(m_header, 8);
        m_icon = new AppStoreIcon(std::nullopt, 20, m_header);
        row->addWidget(m_icon);
        m_name = new TextLabel(QString(), uiFont(13, QFont::DemiBold), RDColor::ink, m_header);
        row->addWidget(m_name, 1);
        column->addWidget(m_header);
        auto *list = new QWidget(this);
        // The rows have a layout of their own, so the placer deals with them alone and not with
        // the header or the stretch.
        m_rows.setPlacer(boxPlacer(bareColumn(list, 10)));
        column->addWidget(list);
        // Spare height collects below the list, so a short column keeps its rows at the top beside
        // a longer one.
        column->addStretch(1);
        m_list = list;
    }

    // entry.lifetime has to be set, as it is read without a check; setInput takes its entries from
    // entriesWithLifetime.
    void setEntry(const LifetimeEntry &entry, bool withHeader)
    {
        m_header->setVisible(withHeader);
        const std::optional<QUrl> icon = appIconUrl(entry.app.iconUrl);
        // An unchanged address is not set again, so the icon is left alone on a pass that brings
        // only new milestones.
        if (m_icon->url() != icon)
            m_icon->setUrl(icon);
        m_name->setText(shortAppName(entry.app.name));

        // `keys` collects the wanted rows in display order for reconcile; `seen` holds the keys so
        // far to find repeats.
        QStringList keys;
        QSet<QString> seen;
        const auto years = milestonesByYear(entry.lifetime->milestones);
        for (auto year = years.cbegin(); year != years.cend(); ++year) {
            const QString yearKey = QStringLiteral("year-") + year.key();
            auto *heading = static_cast<YearHeading *>(m_rows.ensure(yearKey, [&] { return new YearHeading(year.key(), m_list); }));
            // No key noted yet means that this is the topmost heading. The map runs through its
            // years in ascending order.
            heading->setFirst(keys.isEmpty());
            keys.append(yearKey);
            seen.insert(yearKey);
            for (const AppLifetime::Milestone &milestone : year.value()) {
                // The parts are kept apart in the key: joined as text, a key, day or label holding "-"
                // would give two milestones one row.
                const QString key = partsKey({ milestone.key, milestone.date, milestone.label });
                // A milestone repeated with the same key, date and label is dropped after its
                // first copy; otherwise one row would be listed twice.
                if (seen.contains(key))
                    continue;
                seen.insert(key);
                auto *row = static_cast<MilestoneRow *>(m_rows.ensure(key, [&] { return new MilestoneRow(milestone, m_list); }));
                row->setMilestone(milestone);
                keys.append(key);
            }
        }
        if (const auto next = nextMilestoneCardText(*entry.lifetime)) {
            // Comes after the last year, so the next threshold closes the column. When there is
            // none, its key stays out of the list.
            static_cast<NextRow *>(m_rows.ensure(QStringLiteral("next"), [this] { return new NextRow(m_list); }))->setTexts(*next);
            keys.append(QStringLiteral("next"));
        }
        m_rows.reconcile(keys);
    }

private:
    QWidget *m_header;
    AppStoreIcon *m_icon;
    TextLabel *m_name;
    QWidget *m_list;
    KeyedWidgets m_rows;
};

} // namespace

MilestonesCard::MilestonesCard(const Input &entries, OpenAppPage open, QWidget *parent)
    : Card(16, 16, parent), m_open(std::move(open))
{
    auto *column = contentLayout();
    column->setSpacing(14);
    // Made without its changing text, which setInput fills in below.
    m_header = new RDCardHeader(accentIconStyle(QStringLiteral("flag"), 30), QStringLiteral("Milestones"), std::nullopt, nullptr, this);
    column->addWidget(m_header);
    m_row = new QWidget(this);
    // Every column is as wide as the others, however many there are.
    m_apps.setPlacer(appendPlacer(new WeightedColumns({}, 24, true, false, m_row)));
    column->addWidget(m_row);
    setInput(entries);
}

void MilestonesCard::setInput(const Input &entries)
{
    // m_input is unset before the first call, and an unset optional equals no list, so even an
    // empty first input is processed.
    if (m_input == entries)
        return;
    // The header's text is worked out from the full list, including entries without a lifetime,
    // which get no column.
    m_header->setInput({ accentIconStyle(QStringLiteral("flag"), 30), QStringLiteral("Milestones"), longestLiveText(entries) });
    const QList<LifetimeEntry> withData = entriesWithLifetime(entries);
    QStringList keys;
    QSet<QString> seen;
    for (const LifetimeEntry &entry : withData) {
        // Two entries with one id would share a column and the second would overwrite the first,
        // so the first one is kept.
        if (seen.contains(entry.id()))
            continue;
        seen.insert(entry.id());
        auto *column = static_cast<AppColumn *>(m_apps.ensure(entry.id(), [this, &entry] {
            auto *made = new AppColumn(m_row);
            // The id is also the column's key, so the name given here stays right for as long as
            // the column lives.
            made->setObjectName(entry.id());
            return made;
        }));
        // A single app needs no name above its milestones; from two on, each column shows its own.
        column->setEntry(entry, withData.size() >= 2);
        keys.append(entry.id());
    }
    m_apps.reconcile(keys);
    m_input = entries;
}

} // namespace velmora::overview
