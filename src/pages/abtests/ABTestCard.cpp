/*
 * Shows an A/B test either as a full card or as a one-line row with its verdict. Both take a whole
 * CardInput, skip the work when it would draw the same, and otherwise store it before updating,
 * because the builders and click handlers read the stored input. The card makes its three parts on
 * the first feed: the top, the numbers and the screenshots. For the numbers, a shape first decides
 * which widgets exist, and a second step then fills them with figures.
 */
#include "pages/abtests/ABTestCard.h"

#include "design/Card.h"
#include "design/CardButton.h"
#include "design/Fonts.h"
#include "design/PlainButton.h"
#include "design/StepIcon.h"
#include "design/Symbols.h"
#include "design/TextLabel.h"
#include "pages/abtests/ABPerformanceModel.h"
#include "pages/abtests/ABPerformanceView.h"
#include "pages/abtests/ABShotRows.h"
#include "pages/abtests/ABTexts.h"
#include "pages/abtests/ABVariant.h"
#include "pages/abtests/ABVariantTable.h"
#include "pages/abtests/ABWidgets.h"
#include "pages/shared/AppStoreIcon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace velmora::abtests {

namespace {

// The flask tile of the A/B tests page.
StepIconStyle flaskStyle(qreal size)
{
    return StepIconStyle { QStringLiteral("flask"), kFlaskColour, kFlaskTint, size };
}

// Gives nothing both for an app without an icon address and for an address QUrl rejects.
std::optional<QUrl> iconAddress(const TrackedApp &app)
{
    if (!app.iconUrl)
        return std::nullopt;
    const QUrl url(*app.iconUrl);
    return url.isValid() ? std::optional<QUrl>(url) : std::nullopt;
}

// The original comes first, then the treatments in the test's own order; the stretch at the end
// keeps the chips to the left. The row is returned without a parent, for the caller to place.
QWidget *chipsRow(const QStringList &treatments)
{
    auto *chips = new QWidget;
    chips->setObjectName(QStringLiteral("variant-chips"));
    auto *row = bareRow(chips, 6);
    row->addWidget(new Capsule(Capsule::Kind::chip, kOriginal));
    for (const QString &name : treatments)
        row->addWidget(new Capsule(Capsule::Kind::chip, name));
    row->addStretch(1);
    return chips;
}

} // namespace

// The moments themselves are not compared, only what is derived from them, so a passing minute
// alone redraws nothing. Day number and range are both needed because they turn over at different
// times: a test started at 17:00 Pacific gets a new range end at midnight but reaches day 2 only
// at 17:00.
bool CardInput::drawsLike(const CardInput &other) const
{
    return test == other.test && apps == other.apps && pages == other.pages && insight == other.insight
        && test.phase(now) == other.test.phase(other.now) && test.dayNumber(now) == other.test.dayNumber(other.now)
        && test.dayRange(now) == other.test.dayRange(other.now);
}

ABTestCard::ABTestCard(CardActions actions, IconImageCache *cache, QWidget *parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
    , m_cache(cache)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *card = new Card(16, 16);
    layout->addWidget(card);
    m_body = card;
}

void ABTestCard::setInput(const CardInput &input)
{
    // m_built lets the first input through even if it equals the default one, since nothing has
    // been drawn by then.
    if (m_built && input.drawsLike(m_input)) {
        m_input.now = input.now;
        return;
    }
    m_input = input;
    m_built = true;
    feedParts();
}

QWidget *ABTestCard::header()
{
    const ABTest &test = m_input.test;
    const TrackedApp *app = appOfTest(m_input.apps, test);
    auto *header = new PlainButton(6);
    header->setToolTip(QStringLiteral("Open in App Store Connect"));
    // The test is read from m_input at the click, so the handler passes on whichever test the card
    // was last given.
    connect(header, &QAbstractButton::clicked, this, [this] {
        if (m_actions.openTest)
            m_actions.openTest(m_input.test);
    });
    header->setObjectName(QStringLiteral("card-header"));
    auto *row = bareRow(header, 10);
    // With a single tracked app its icon would tell nothing apart, so the flask stands in, as it
    // does when the test's app is not in the list.
    if (m_input.apps.size() < 2 || !app)
        row->addWidget(new StepIcon(flaskStyle(30)));
    else
        row->addWidget(new AppStoreIcon(iconAddress(*app), 30));
    auto *titles = new QWidget;
    auto *titlesColumn = bareColumn(titles, 1);
    titlesColumn->addWidget(makeText(test.name, 14, QFont::DemiBold, RDColor::ink));
    TextLabel *meta = makeText(metaLine(test, m_input.apps), 12, QFont::Normal, RDColor::muted);
    meta->setObjectName(QStringLiteral("meta-line"));
    titlesColumn->addWidget(meta);
    // The stretch factor gives the titles the spare width, which pushes the capsule, counter and
    // arrow to the right edge.
    row->addWidget(titles, 1);
    row->addSpacing(8);
    row->addWidget(new Capsule(Capsule::Kind::phase, test.phaseLabel(m_input.now), test.phaseColor(m_input.now)));
    if (const auto day = test.dayNumber(m_input.now)) {
        TextLabel *counter = makeText(dayCounterText(*day, test.plannedDays()), 12, QFont::DemiBold, RDColor::secondary, true);
        counter->setObjectName(QStringLiteral("day-counter"));
        counter->setKeepsIdealWidth(true);
        row->addWidget(counter);
    }
    row->addWidget(makeSymbol(QStringLiteral("arrow.up.right.square"), 13, RDColor::muted));
    return header;
}

// The clock reaches the top part's input only as these three values, so two moments within the
// same phase, day and range give equal inputs.
ABTestCard::Moment ABTestCard::moment() const
{
    const ABTest &test = m_input.test;
    return { test.phase(m_input.now), test.dayNumber(m_input.now), test.dayRange(m_input.now) };
}

void ABTestCard::feedParts()
{
    // m_top stands for all three parts: they are made together, once, and later calls only feed
    // them. The cast relies on the constructor having put a Card in m_body.
    if (!m_top) {
        QVBoxLayout *layout = static_cast<Card *>(m_body)->contentLayout();
        layout->setSpacing(14);
        m_top = new DrawnBlock<TopInput>(QStringLiteral("top"), {}, m_body);
        m_numbers = new DrawnBlock<NumbersShape>(QStringLiteral("numbers"), {}, m_body);
        m_shots = new ABShotRows(m_cache, [this](int position) {
            if (m_actions.showZoom)
                m_actions.showZoom(m_input.test, position);
        }, m_body);
        for (QWidget *part : { static_cast<QWidget *>(m_top), static_cast<QWidget *>(m_numbers), static_cast<QWidget *>(m_shots) })
            layout->addWidget(part);
    }
    const ABTest &test = m_input.test;
    // top() ignores its argument and reads m_input. Whatever it or header() draws from should
    // therefore also be part of TopInput, which now holds the test, the apps and the moment.
    m_top->setInput({ test, m_input.apps, moment() }, [this](const TopInput &) { return top(); });
    m_numbers->setInput(numbersShape(), [this](const NumbersShape &shape) { return numbers(shape); });
    // Runs after the shape is set, because it looks up the table and chart that numbers() builds.
    feedNumbers();
    // The screenshots are fed, not drawn again: a row under the pointer stays while the insight lands.
    const bool shots = test.shots && test.shots->size() >= 2;
    // Side by side needs screenshots of at least two variants. With fewer, the view keeps its
    // earlier input and is hidden below.
    if (shots)
        m_shots->setInput({ test, m_input.insight });
    // A part with nothing to draw takes no room and no spacing.
    m_numbers->setVisible(m_numbers->inside() != nullptr);
    m_shots->setVisible(shots);
}

// The header and, while the test runs, its day bar.
QWidget *ABTestCard::top()
{
    auto *top = new QWidget;
    auto *layout = bareColumn(top, 14);
    layout->addWidget(header());
    // The condition is a day number, not the running phase, so a finished test that has a start
    // date gets a bar too, counted up to its end.
    if (const std::optional<qint64> day = m_input.test.dayNumber(m_input.now))
        layout->addWidget(new DayProgressBar(*day, m_input.test.plannedDays()));
    return top;
}

// Which of the chips, the variants' numbers or the note the part shows, and whether the chart follows
// once the pages' numbers are in.
ABTestCard::NumbersShape ABTestCard::numbersShape() const
{
    const ABTest &test = m_input.test;
    const ABTest::Phase phase = test.phase(m_input.now);
    const bool started = phase == ABTest::Phase::running || phase == ABTest::Phase::finished;
    const PageTitles *pages = m_input.pages ? &*m_input.pages : nullptr;
    NumbersShape shape;
    // The chart needs the pages' numbers as well as a started test; numbers() dereferences
    // m_input.pages on the strength of this flag.
    shape.chart = started && pages;
    if (!started)
        shape.shown = NumbersShape::Shown::chips;
    else if (variantsOf(test, pages))
        shape.shown = NumbersShape::Shown::table;
    else if (!pages)
        shape.shown = NumbersShape::Shown::note;
    // Names and note text are filled in only for the shapes that show them. A table's shape
    // therefore stays the same when the day moves on, while the note's shape follows its text.
    if (shape.shown == NumbersShape::Shown::chips || shape.shown == NumbersShape::Shown::note)
        shape.chips = test.treatments;
    if (shape.shown == NumbersShape::Shown::note)
        shape.note = noNumbersText(test.dayNumber(m_input.now));
    return shape;
}

// The part's widgets for a shape, nothing when there is nothing to show; feedNumbers() fills them.
QWidget *ABTestCard::numbers(const NumbersShape &shape)
{
    QWidget *shown = nullptr;
    switch (shape.shown) {
    case NumbersShape::Shown::nothing:
        break;
    case NumbersShape::Shown::chips:
        shown = chipsRow(shape.chips);
        break;
    case NumbersShape::Shown::table:
        // Created empty; feedNumbers() supplies the variants, so new figures do not need a new
        // table.
        shown = new ABVariantTable({});
        break;
    case NumbersShape::Shown::note: {
        auto *note = new QWidget;
        note->setObjectName(QStringLiteral("no-numbers"));
        auto *noteColumn = bareColumn(note, 10);
        noteColumn->addWidget(chipsRow(shape.chips));
        noteColumn->addWidget(makeText(shape.note, 12, QFont::Normal, RDColor::muted));
        shown = note;
        break;
    }
    }
    QWidget *chart = shape.chart ? new ABPerformanceView(PerformanceInput { m_input.test, std::nullopt, *m_input.pages, m_input.now }) : nullptr;
    // A lone widget is returned without a wrapper. With neither, the result is null, and
    // feedParts() then hides the part.
    if (!chart)
        return shown;
    if (!shown)
        return chart;
    auto *both = new QWidget;
    auto *column = bareColumn(both, 14);
    column->addWidget(shown);
    column->addWidget(chart);
    return both;
}

// The variants' figures and the chart's lines into the widgets the part keeps.
void ABTestCard::feedNumbers()
{
    const PageTitles *pages = m_input.pages ? &*m_input.pages : nullptr;
    const std::optional<QList<ABVariant>> variants = variantsOf(m_input.test, pages);
    // Looked up on each feed instead of being kept as a pointer, since the part's content depends
    // on the shape. The lookup gives null when the current shape has no table.
    if (auto *table = m_numbers->findChild<ABVariantTable *>(); table && variants)
        table->setInput({ *variants });
    // Unlike the table, the chart is fed even when there are no variants; it takes them as an
    // optional.
    if (auto *chart = m_numbers->findChild<ABPerformanceView *>(); chart && pages)
        chart->setInput(PerformanceInput { m_input.test, variants, *pages, m_input.now });
}

// Builds the row once with empty texts and no icon address; setInput() fills the same widgets each
// time. The stretch in the middle keeps icon, name, phase and dates on the left, verdict and
// chevron on the right.
ABFinishedRow::ABFinishedRow(CardActions actions, QWidget *parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
    , m_button(new RDCardButton(12, 12))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_button->setObjectName(QStringLiteral("finished-row"));
    connect(m_button, &QAbstractButton::clicked, this, [this] {
        if (m_actions.openTest)
            m_actions.openTest(m_input.test);
    });
    layout->addWidget(m_button);

    auto *content = new QWidget;
    auto *row = bareRow(content, 10);
    m_icon = new AppStoreIcon(std::nullopt, 22);
    row->addWidget(m_icon);
    m_name = makeText(QString(), 13, QFont::DemiBold, RDColor::ink);
    row->addWidget(m_name);
    m_phase = new Capsule(Capsule::Kind::phase, QString());
    row->addWidget(m_phase);
    m_dates = makeText(QString(), 12, QFont::Normal, RDColor::muted);
    row->addWidget(m_dates);
    row->addStretch(1);
    row->addSpacing(8);
    m_verdict = makeText(QString(), 12.5, QFont::Normal, RDColor::muted);
    m_verdict->setObjectName(QStringLiteral("verdict"));
    m_verdict->setKeepsIdealWidth(true);
    row->addWidget(m_verdict);
    row->addWidget(new RDCardChevron);
    m_button->contentLayout()->addWidget(content);
}

void ABFinishedRow::setInput(const CardInput &input)
{
    if (m_built && input.drawsLike(m_input)) {
        m_input.now = input.now;
        return;
    }
    m_input = input;
    m_built = true;
    const ABTest &test = m_input.test;
    const TrackedApp *app = appOfTest(m_input.apps, test);
    if (app)
        m_icon->setUrl(iconAddress(*app));
    // Without a matching app the icon keeps its previous address, so it has to be hidden rather
    // than left showing another app.
    m_icon->setVisible(app != nullptr);
    m_name->setText(test.name);
    m_phase->setText(test.phaseLabel(m_input.now), test.phaseColor(m_input.now));
    m_dates->setText(dateRangeText(test));
    const PageTitles *pages = m_input.pages ? &*m_input.pages : nullptr;
    if (const std::optional<ABWinner> winner = winnerOf(variantsOf(test, pages))) {
        m_verdict->setText(winner->variant.name + u' ' + winnerChangeText(winner->lift));
        m_verdict->setTextFont(uiFont(12.5, QFont::DemiBold, 0, true));
        m_verdict->setColour(RDColor::good);
    } else {
        // Text, font and colour are set in both branches because the label is reused: a row that
        // loses its winner would otherwise stay bold and green.
        m_verdict->setText(QStringLiteral("No winner"));
        m_verdict->setTextFont(uiFont(12.5, QFont::Normal, 0, false));
        m_verdict->setColour(RDColor::muted);
    }
}

} // namespace velmora::abtests
