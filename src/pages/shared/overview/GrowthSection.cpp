/*
 * Builds the table of each app's growth since launch, with its heading, legend and column titles.
 * New data enters through GrowthSection::setEntries, which refreshes the heading, finds or makes a
 * line per app with lifetime data, and passes the entry on to that line's row. GrowthRow creates
 * its cells once and only refills them afterwards. Header and rows use the same column list, gap
 * and side margins, which is what keeps titles above their figures. A click travels back from the
 * row to the opener given to the section.
 */
#include "pages/shared/overview/GrowthSection.h"

#include "design/AppIdentity.h"
#include "design/DistinctKey.h"
#include "design/Fonts.h"
#include "design/PlainText.h"
#include "design/Symbols.h"
#include "design/TextLabel.h"
#include "pages/shared/AppStoreIcon.h"
#include "pages/shared/overview/HomeSpark.h"
#include "pages/shared/overview/HomeWidgets.h"
#include "pages/shared/overview/LifetimeTexts.h"

#include <QPainter>
#include <QPainterPath>

namespace velmora::overview {

namespace {

// Widens counts to the doubles the sparklines are fed with; proceeds are doubles already and skip
// this.
QList<double> asNumbers(const QList<qint64> &values)
{
    QList<double> out;
    out.reserve(values.size());
    for (const qint64 value : values)
        out.append(double(value));
    return out;
}

class GrowthSectionChevron final : public QWidget
{
public:
    // The width of 12 matches the fixed last column in growthColumns.
    explicit GrowthSectionChevron(QWidget *parent) : QWidget(parent) { setFixedSize(12, 16); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        drawSymbol(painter, QStringLiteral("chevron.right"), QRectF(rect()), 13, RDColor::muted.color(0.7));
    }
};

// The legend's line sample. A corner radius of 1 on a height of 2 makes both ends fully round.
class UbeCapsule final : public QWidget
{
public:
    explicit UbeCapsule(QWidget *parent = nullptr) : QWidget(parent) { setFixedSize(14, 2); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 1, 1);
        painter.fillPath(path, BrandColor::ube.color());
    }
};

QWidget *growthLegend(QWidget *parent)
{
    auto *holder = new QWidget(parent);
    auto *row = bareRow(holder, 16);
    const auto item = [&](QWidget *mark, int gap, const char *text) {
        auto *pair = new QWidget(holder);
        auto *layout = bareRow(pair, gap);
        // The marks are created without a parent, so this is where the pair takes ownership of
        // them.
        mark->setParent(pair);
        layout->addWidget(mark, 0, Qt::AlignVCenter);
        layout->addWidget(new TextLabel(QString::fromLatin1(text), uiFont(11), RDColor::secondary, pair));
        row->addWidget(pair);
    };
    item(new UbeCapsule, 5, "since launch");
    item(new UpdateDiamond(6), 3, "App Store update");
    // The stretch takes up the spare width, keeping both legend pairs together on the left.
    row->addStretch(1);
    return holder;
}

} // namespace

// The order here must match the order in which GrowthRow and the table header add their cells. The
// weights add up to 5.25, so 525 points shared by weight come to 135, 100, 100, 90 and 100, beside
// the fixed 12 for the chevron.
const QList<WeightedColumn> &growthColumns()
{
    static const QList<WeightedColumn> columns{WeightedColumn::flex(1.35), WeightedColumn::flex(1), WeightedColumn::flex(1),
                                               WeightedColumn::flex(0.9), WeightedColumn::flex(1), WeightedColumn::fixed(12)};
    return columns;
}

// Creates all cells empty and leaves the filling to setEntry, so a new row and a kept row show an
// entry through the same code.
GrowthRow::GrowthRow(const LifetimeEntry &entry, const QList<WeightedColumn> &columns, QWidget *parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The row's height depends on its width; heightForWidth answers with what the layout needs.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    auto *cells = new WeightedColumns(columns, 18, false, false, this);
    cells->setContentsMargins(20, 14, 20, 14);

    auto *app = new QWidget(this);
    auto *appRow = bareRow(app, 12);
    m_icon = new AppStoreIcon(std::nullopt, 40, app);
    appRow->addWidget(m_icon);
    auto *words = new QWidget(app);
    auto *column = bareColumn(words, 2);
    m_name = new TextLabel(QString(), uiFont(14, QFont::DemiBold), RDColor::ink, words);
    m_since = new TextLabel(QString(), uiFont(11), RDColor::secondary, words);
    m_lived = new TextLabel(QString(), uiFont(11), RDColor::secondary, words);
    column->addWidget(m_name);
    column->addWidget(m_since);
    column->addWidget(m_lived);
    appRow->addWidget(words, 1);
    cells->addWidget(app);
    // The position in m_figures decides the meaning: setEntry fills 0 to 3 as downloads, earned,
    // ratings and top-10 searches, in the order of the columns.
    for (int i = 0; i < 4; ++i) {
        auto *cell = new QWidget(this);
        m_figures.append(addFigure(cell));
        cells->addWidget(cell);
    }
    cells->addWidget(new GrowthSectionChevron(this));
    // This has to come last, as setEntry writes to every label and reads m_figures up to index 3.
    setEntry(entry);
}

// Lays out one cell: the number, its coloured change and its note on a shared baseline, with the
// sparkline below. The widgets belong to the cell; the returned Figure only points to them.
GrowthRow::Figure GrowthRow::addFigure(QWidget *cell)
{
    auto *column = bareColumn(cell, 6);
    auto *top = new QWidget(cell);
    auto *row = bareRow(top, 6);
    Figure figure;
    figure.figure = new TextLabel(QString(), uiFont(20, QFont::Bold), RDColor::ink, top);
    figure.figure->setMinScale(0.75);
    row->addWidget(figure.figure, 0, Qt::AlignBaseline);
    figure.styled = new TextLabel(QString(), uiFont(11.5, QFont::DemiBold), BrandColor::green, top);
    row->addWidget(figure.styled, 0, Qt::AlignBaseline);
    figure.note = new TextLabel(QString(), uiFont(11.5), RDColor::secondary, top);
    // The note takes the rest of the cell; without one, the figure does.
    row->addWidget(figure.note, 1, Qt::AlignBaseline);
    column->addWidget(top);
    figure.spark = new HomeSpark(HomeSparkData {}, 28, cell);
    column->addWidget(figure.spark);
    return figure;
}

// Replaces everything the row shows without rebuilding a widget, so focus and hover stay with the
// row. The row may be handed a different app, which is why the id, icon and name are set again
// too.
void GrowthRow::setEntry(const LifetimeEntry &entry)
{
    const GrowthRowTexts texts = growthRowTexts(entry);
    m_appId = entry.app.id;
    setToolTip(plainToolTip(texts.help));
    // The button has no text of its own, so assistive tools get the help sentence as its name.
    setAccessibleName(texts.help);
    m_icon->setUrl(appIconUrl(entry.app.iconUrl));
    m_name->setText(texts.name);
    m_since->setText(texts.since);
    m_lived->setText(texts.lived);

    // An entry without lifetime data is treated as an empty lifetime, which leaves the sparklines
    // without points. GrowthSection passes no such entries, but the row can be used without it.
    const AppLifetime lifetime = entry.lifetime.value_or(AppLifetime {});
    // These three lists run in parallel: index i is the same day in each. That lets one set of
    // release marks, computed from the dates, serve both the downloads and the earned sparkline.
    QList<QString> runningDays;
    QList<qint64> downloads;
    QList<double> proceeds;
    for (const AppLifetime::RunningDay &day : lifetime.running) {
        runningDays.append(day.date);
        downloads.append(day.downloads);
        proceeds.append(day.proceeds);
    }
    const QList<int> runningMarks = releaseDayIndices(runningDays, lifetime.releases);
    QList<qint64> ratingCounts;
    // Without a ratings block the list stays empty and the sparkline gets no points.
    if (lifetime.ratings) {
        for (const AppLifetime::DayCount &reading : lifetime.ratings->series)
            ratingCounts.append(reading.count);
    }
    QList<QString> top10Days;
    QList<qint64> top10Counts;
    for (const AppLifetime::DayCount &day : lifetime.top10) {
        top10Days.append(day.date);
        top10Counts.append(day.count);
    }
    // Fills one cell. An empty change and an absent note are hidden rather than left blank, which
    // frees their room for the number and keeps them out of texts(). A note that is present but
    // empty stays visible.
    const auto show = [](const Figure &figure, const QString &number, const QString &styled, bool rise, const std::optional<QString> &note,
                         HomeSparkData spark) {
        figure.figure->setText(number);
        figure.styled->setText(styled);
        figure.styled->setColour(rise ? BrandColor::green : BrandColor::red);
        figure.styled->setVisible(!styled.isEmpty());
        figure.note->setText(note.value_or(QString()));
        figure.note->setVisible(note.has_value());
        figure.spark->setData(std::move(spark));
    };
    // The first three figures have no change text, so the `false` for rise only colours a hidden
    // label.
    show(m_figures.at(0), texts.downloads, {}, false, texts.downloadsNote, HomeSparkData::split(asNumbers(downloads), std::nullopt, runningMarks));
    show(m_figures.at(1), texts.earned, {}, false, texts.earnedNote, HomeSparkData::split(proceeds, std::nullopt, runningMarks));
    // The ratings sparkline gets no release marks.
    show(m_figures.at(2), texts.ratings, {}, false, texts.ratingsNote, HomeSparkData::split(asNumbers(ratingCounts), std::nullopt, {}));
    const std::optional<Top10Change> &top10 = texts.top10Note;
    // The top-10 series has its own days, so its release marks are worked out from those dates;
    // positions taken from the running days could point at the wrong day.
    show(m_figures.at(3), texts.top10, top10 ? top10->styled : QString(), top10 && top10->rise,
         top10 ? std::optional<QString>(top10->plain) : std::nullopt,
         HomeSparkData::split(asNumbers(top10Counts), std::nullopt, releaseDayIndices(top10Days, lifetime.releases)));
}

QStringList GrowthRow::texts() const
{
    QStringList shown { m_name->text(), m_since->text(), m_lived->text() };
    for (const Figure &figure : m_figures) {
        for (const TextLabel *label : { figure.figure, figure.styled, figure.note }) {
            // isHidden tells only whether the label itself was hidden. isVisible would also be
            // false while the row or its window is not shown, and the list would come out empty.
            if (!label->isHidden())
                shown << label->text();
        }
    }
    return shown;
}

QSize GrowthRow::sizeHint() const
{
    // Relies on the layout the constructor puts on the row, as heightForWidth does.
    return layout()->sizeHint();
}

int GrowthRow::heightForWidth(int width) const
{
    return layout()->heightForWidth(width);
}

// QAbstractButton leaves painting to its subclasses. The labels, icon and sparklines are child
// widgets that paint themselves, so only the faint hover tint is drawn here.
void GrowthRow::paintEvent(QPaintEvent *)
{
    if (!underMouse())
        return;
    QPainter painter(this);
    painter.fillRect(rect(), RDColor::ink.color(0.03));
}

// A row of the table with the divider above it.
class GrowthLine final : public QWidget
{
public:
    GrowthLine(const LifetimeEntry &entry, const QList<WeightedColumn> &columns, QWidget *parent)
        : QWidget(parent)
    {
        // Divider and row share one widget so that they are placed, moved and removed together.
        // The first line's divider also separates it from the column titles.
        auto *column = bareColumn(this, 0);
        column->addWidget(new HomeDivider(Qt::Horizontal, this));
        m_row = new GrowthRow(entry, columns, this);
        column->addWidget(m_row);
    }
    GrowthRow *row() const { return m_row; }

private:
    GrowthRow *m_row;
};

// Sets up the fixed parts first and feeds the entries last: setEntries needs the heading, the
// stored columns and the placer to be there.
GrowthSection::GrowthSection(const QList<LifetimeEntry> &entries, OpenAppPage openApp, const QList<WeightedColumn> &columns,
                             QWidget *parent)
    : QWidget(parent)
    , m_openApp(std::move(openApp))
    , m_columns(columns)
{
    auto *column = bareColumn(this, 14);
    m_heading = new SectionHeading(QStringLiteral("How has each app grown?"), growthAnswer(entries), growthInfo(entries), this);
    column->addWidget(m_heading);
    column->addWidget(growthLegend(this));

    auto *table = new HomeCard(14, this);
    auto *header = new QWidget(table);
    auto *headerCells = new WeightedColumns(columns, 18, false, false, header);
    headerCells->setContentsMargins(20, 12, 20, 12);
    for (const char *title : {"App", "Downloads", "Earned", "Ratings", "Top 10 searches"})
        headerCells->addWidget(monoLabel(QString::fromLatin1(title), false, header));
    // Five titles face six columns; this empty widget fills the chevron's place.
    auto *filler = new QWidget(header);
    filler->setFixedHeight(1);
    headerCells->addWidget(filler);
    table->contentLayout()->addWidget(header);
    // The lines go into the same layout as the header, so they start at position 1, behind it.
    m_lines.setPlacer(boxPlacer(table->contentLayout(), 1));
    column->addWidget(table);
    setEntries(entries);
}

void GrowthSection::setEntries(const QList<LifetimeEntry> &entries)
{
    // m_entries starts out empty, so a first feed with an empty list would look unchanged. m_fed
    // lets that first feed through.
    if (m_fed && entries == m_entries)
        return;
    m_fed = true;
    m_entries = entries;
    m_heading->setTexts(growthAnswer(entries), growthInfo(entries));
    DistinctKeys keys;
    for (const LifetimeEntry &entry : entries) {
        // An entry without lifetime data takes no key. If the app had a line from an earlier feed,
        // reconcile then finds its key missing.
        if (!entry.lifetime)
            continue;
        const QString key = keys.take(entry.app.id);
        GrowthLine *line = m_lines.ensure(key, [&] {
            auto *made = new GrowthLine(entry, m_columns, this);
            GrowthRow *row = made->row();
            // The connection is made once, when the line is created. It asks the row for its id at
            // the time of the click, so it opens the app the row shows then. With no opener set,
            // the click does nothing.
            connect(row, &QAbstractButton::clicked, this, [this, row] {
                if (m_openApp)
                    m_openApp(row->appId(), AppSection::downloads);
            });
            return made;
        });
        // A kept line gets its new figures here; a line just made is simply given the same entry
        // again.
        line->row()->setEntry(entry);
    }
    // Runs after the loop, once the full list of keys is known. Going from apps A and B to B and C
    // keeps B's line, adds one for C and lets A's go.
    m_lines.reconcile(keys.list());
}

QList<GrowthRow *> GrowthSection::rows() const
{
    QList<GrowthRow *> rows;
    for (const GrowthLine *line : m_lines.widgets())
        rows.append(line->row());
    return rows;
}

} // namespace velmora::overview
