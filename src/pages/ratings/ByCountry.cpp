/*
 * Builds the card that lists new ratings per country and refills it in place when its input
 * changes. Both ways in, a new input and the show-all switch, return early on an equal value and
 * otherwise end in fill(), which works out the model afresh and pushes it into the heading, the
 * empty sentence, the keyed rows and the toggle link. A click on a row changes nothing here: it
 * emits countryPicked, and the highlight moves once an input with the new selection comes back
 * through setInput().
 */
#include "pages/ratings/ByCountry.h"

#include "design/DistinctKey.h"
#include "design/BareBoxes.h"
#include "design/Buttons.h"
#include "design/FocusRing.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/KeyedColumn.h"
#include "design/PlainText.h"
#include "design/PlainButton.h"
#include "design/TabOrder.h"
#include "design/TextLabel.h"
#include "pages/ratings/RatingsModel.h"
#include "pages/ratings/RatingsTexts.h"
#include "pages/ratings/RuledEntry.h"
#include "pages/shared/overview/OverviewMarks.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace velmora::ratings {

namespace {

constexpr int kByCountryBarWidth = 70;

} // namespace

// The 70-by-5 capsule of a country's share of the busiest country.
class ByCountryBar final : public QWidget
{
public:
    // The fill is taken as a share from 0 to 1 and is not clamped here; the model does that before
    // the row reaches the bar.
    ByCountryBar(double fill, QWidget *parent)
        : QWidget(parent)
        , m_fill(fill)
    {
        setFixedSize(kByCountryBarWidth, 5);
    }

    void setFill(double fill)
    {
        if (fill == m_fill)
            return;
        m_fill = fill;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The radius of 2.5 is half the fixed height of 5, which makes the ends full half circles.
        // A fill of 0.5 gives a bar 35 wide; at 0 or less the empty track stays alone.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath track;
        track.addRoundedRect(QRectF(rect()), 2.5, 2.5);
        painter.fillPath(track, RDColor::track.color());
        if (m_fill <= 0)
            return;
        QPainterPath bar;
        bar.addRoundedRect(QRectF(0, 0, kByCountryBarWidth * m_fill, height()), 2.5, 2.5);
        painter.fillPath(bar, ratingsColour().color());
    }

private:
    double m_fill;
};

namespace {

// The fixed width with right alignment lines the figures up in a column, although each row has a
// layout of its own.
TextLabel *byCountryCell(const QString &text, const QFont &font, DynamicColor colour, int width, QWidget *parent)
{
    auto *label = new TextLabel(text, font, colour, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFixedWidth(width);
    return label;
}

} // namespace

// The labels start empty and showRow() at the end fills them, so a new row and a reused one get
// their look from the same code.
ByCountryRowButton::ByCountryRowButton(const ByCountryRow &row, QWidget *parent)
    : QAbstractButton(parent)
    , m_row(row)
{
    setCursor(Qt::PointingHandCursor);
    FocusRingOverlay::whileFocused(this, 5);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 5, 4, 5);
    layout->setSpacing(8);
    m_flag = new TextLabel(QString(), uiFont(13), RDColor::ink, this);
    m_flag->setAlignment(Qt::AlignCenter);
    m_flag->setFixedWidth(20);
    layout->addWidget(m_flag);
    m_name = new TextLabel(QString(), uiFont(13), RDColor::secondary, this);
    // The name takes the stretch, which pushes the bar, count and average to the right edge.
    layout->addWidget(m_name, 1);
    m_bar = new ByCountryBar(row.fill, this);
    layout->addWidget(m_bar, 0, Qt::AlignVCenter);
    m_count = byCountryCell(QString(), uiFont(13, QFont::Normal, 0, true), RDColor::ink, 40, this);
    layout->addWidget(m_count);
    m_average = byCountryCell(QString(), uiFont(11, QFont::Normal, 0, true), RDColor::secondary, 38, this);
    layout->addWidget(m_average);
    showRow();
}

void ByCountryRowButton::setRow(const ByCountryRow &row)
{
    // Compares each field of ByCountryRow by hand. A field added to the struct belongs here too,
    // or a change in it alone would return early and stay off the screen.
    if (row.code == m_row.code && row.flag == m_row.flag && row.name == m_row.name && row.fill == m_row.fill
        && row.count == m_row.count && row.average == m_row.average && row.low == m_row.low && row.picked == m_row.picked
        && row.help == m_row.help)
        return;
    // Read before m_row is overwritten. The tint behind the picked row is the one thing this
    // button paints itself, so other changes leave its own painting as it was.
    const bool repaint = row.picked != m_row.picked;
    m_row = row;
    showRow();
    if (repaint)
        update();
}

void ByCountryRowButton::showRow()
{
    setToolTip(plainToolTip(m_row.help));
    // The button sets no text of its own, so assistive technology gets the country's name from
    // here.
    setAccessibleName(m_row.name);
    m_flag->setText(m_row.flag);
    m_name->setText(m_row.name);
    m_name->setTextFont(uiFont(13, m_row.picked ? QFont::DemiBold : QFont::Normal));
    m_name->setColour(m_row.picked ? RDColor::ink : RDColor::secondary);
    m_bar->setFill(m_row.fill);
    m_count->setText(m_row.count);
    m_average->setText(m_row.average);
    m_average->setColour(m_row.low ? lowRatingColour() : RDColor::secondary);
}

QSize ByCountryRowButton::sizeHint() const
{
    return layout()->sizeHint();
}

void ByCountryRowButton::keyPressEvent(QKeyEvent *event)
{
    // Keys that pressOnReturn() does not take go on to the base class, which handles Space.
    if (!pressOnReturn(this, event))
        QAbstractButton::keyPressEvent(event);
}

// Paints just the tint of the picked row; the child widgets draw the contents over it.
void ByCountryRowButton::paintEvent(QPaintEvent *)
{
    if (!m_row.picked)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 5, 5);
    painter.fillPath(path, ratingsTint().color());
}

// Narrows the payload to the three things the card draws, so a payload that differs elsewhere
// yields an equal input and setInput() leaves the card alone.
ByCountry::Input ByCountry::inputOf(const Payload &data, OverviewPeriod period)
{
    return Input{periodRangeOf(data).countries, data.selected, period};
}

ByCountry::ByCountry(const Payload &data, OverviewPeriod period, QWidget *parent)
    : ByCountry(inputOf(data, period), parent)
{
}

ByCountry::ByCountry(const Input &input, QWidget *parent)
    : QWidget(parent)
    , m_input(input)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Needed here for the info text the card is built with; fill() works the model out again for
    // the rest.
    const ByCountryModel model = byCountryModel(input.countries, input.selected, input.period, m_all);
    m_card = new GrowthCard(QStringLiteral("By country"), std::nullopt, model.info, this);
    // Picks up the card's own heading label as a direct child. The lookup can come back null,
    // which is why fill() tests the pointer.
    m_heading = m_card->findChild<TextLabel *>(QString(), Qt::FindDirectChildrenOnly);
    outer->addWidget(m_card);

    m_empty = new QWidget(m_card);
    auto *emptyLayout = new QVBoxLayout(m_empty);
    emptyLayout->setContentsMargins(0, 12, 0, 12);
    m_emptyText = new TextLabel(QString(), uiFont(12), RDColor::secondary, m_empty);
    m_emptyText->setLines(TextLabel::Lines::wrap);
    m_emptyText->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    emptyLayout->addWidget(m_emptyText);
    m_card->bodyLayout()->addWidget(m_empty);

    m_rows = new QWidget(m_card);
    auto *rows = new QVBoxLayout(m_rows);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    // Ties the keyed rows to this layout, and has to happen before fill() creates the first of
    // them.
    m_keyedRows.setPlacer(boxPlacer(rows));
    m_card->bodyLayout()->addWidget(m_rows);

    m_toggleRow = new QWidget(m_card);
    auto *toggleRow = new QHBoxLayout(m_toggleRow);
    toggleRow->setContentsMargins(0, 0, 0, 0);
    toggleRow->addStretch();
    m_toggle = new RDLink(QString(), m_toggleRow);
    m_toggle->setFont(uiFont(12));
    connect(m_toggle, &QAbstractButton::clicked, this, [this] { setShowsAll(!m_all); });
    toggleRow->addWidget(m_toggle);
    m_card->bodyLayout()->addWidget(m_toggleRow);
    // Comes last because it writes to the widgets created above.
    fill();
}

void ByCountry::setInput(const Payload &data, OverviewPeriod period)
{
    setInput(inputOf(data, period));
}

void ByCountry::setInput(const Input &input)
{
    if (input == m_input)
        return;
    m_input = input;
    fill();
}

void ByCountry::setShowsAll(bool all)
{
    if (m_all == all)
        return;
    m_all = all;
    fill();
}

QList<ByCountryRowButton *> ByCountry::rows() const
{
    QList<ByCountryRowButton *> buttons;
    // The casts rely on fill() being the one place that adds keyed widgets, each a RuledEntry
    // around a ByCountryRowButton. Another type of entry would make them undefined behaviour.
    for (QWidget *entry : m_keyedRows.widgets())
        buttons.append(static_cast<ByCountryRowButton *>(static_cast<RuledEntry *>(entry)->content()));
    return buttons;
}

void ByCountry::fill()
{
    const ByCountryModel model = byCountryModel(m_input.countries, m_input.selected, m_input.period, m_all);
    if (m_heading)
        m_heading->setToolTip(plainToolTip(model.info));
    m_emptyText->setText(model.empty.value_or(QString()));
    // The sentence and the rows are shown by opposite conditions, so one of the two is visible at
    // a time.
    showWhile(m_empty, model.empty.has_value());
    showWhile(m_rows, !model.empty.has_value());
    DistinctKeys keys;
    for (const ByCountryRow &row : model.rows) {
        // A country listed twice still gets a row of its own.
        const bool first = keys.size() == 0;
        // The country code is the base of the key, so a country keeps its widget, and with it the
        // keyboard focus, when its figures change. Whether this is the first row is read above,
        // before this call adds a key.
        const QString key = keys.take(row.code);
        auto *entry = static_cast<RuledEntry *>(m_keyedRows.ensure(key, [&]() -> QWidget * {
            auto *button = new ByCountryRowButton(row);
            const QString code = row.code;
            // The code is captured by value because the row belongs to a model that ends with this
            // call. The selection is read at the click instead, so it is the current one: with DE
            // picked, a click on DE emits none and a click on FR emits FR.
            connect(button, &QAbstractButton::clicked, this, [this, code] { emit countryPicked(byCountryPick(m_input.selected, code)); });
            return new RuledEntry(button, m_rows);
        }));
        // Brings a reused row up to date; for a button just built from the same row it returns
        // early.
        static_cast<ByCountryRowButton *>(entry->content())->setRow(row);
        // Set on each pass, since a reused entry may move to or from the top.
        entry->setFirst(first);
    }
    // Runs after the loop, when the list holds all keys of this pass in the model's order.
    m_keyedRows.reconcile(keys.list());
    // New rows join the Tab chain at its end: the link under them comes after them again.
    orderTabStops(m_card->bodyLayout());
    m_toggle->setText(model.toggle.value_or(QString()));
    m_toggle->updateGeometry();
    showWhile(m_toggleRow, model.toggle.has_value());
}

} // namespace velmora::ratings
