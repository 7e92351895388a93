/*
 * Builds the cards and rows of the revenue pages from figures worked out beforehand. Most of the
 * cards lay out their labels once in the constructor and keep no figures, so new data means a new
 * card. `TableCard` is the one that changes in place: it stores a row maker, and its setters go
 * through `refresh`, which asks for as many rows as should show. Child widgets are owned through
 * Qt's parent chain, and clicks leave a card through a callback or a signal.
 */
#include "pages/shared/paying/RevenueCards.h"

#include "design/AdaptiveGridLayout.h"
#include "design/AppViews.h"
#include "design/BareBoxes.h"
#include "design/Bars.h"
#include "design/Buttons.h"
#include "design/CapsuleTag.h"
#include "design/Card.h"
#include "design/CardButton.h"
#include "design/FlowLayout.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/InsightCard.h"
#include "design/LeadBlockLayout.h"
#include "design/ShowMoreButton.h"
#include "design/StepIcon.h"
#include "design/TextLabel.h"
#include "pages/shared/paying/FiguresCard.h"
#include "pages/shared/paying/PeriodCardsModel.h"
#include "pages/shared/paying/RevenueColors.h"
#include "pages/shared/paying/RevenueTexts.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace velmora::paying {

namespace {

// The least the churn card's words are given beside its figures.
constexpr int kChurnWordsBesideFigures = 220;

// The label belongs to `parent`; with a null parent, whoever receives it has to take it over. Text
// wraps only when `wrap` is set.
TextLabel *label(const QString &text, const QFont &font, DynamicColor colour, QWidget *parent, bool wrap = false)
{
    auto *l = new TextLabel(text, font, colour, parent);
    if (wrap)
        l->setLines(TextLabel::Lines::wrap);
    return l;
}

// The stacked outcome bar of the trials card.
class TrialsBar final : public QWidget
{
public:
    struct Segment
    {
        QString label;
        qint64 count;
        DynamicColor colour;
    };
    TrialsBar(std::vector<Segment> segments, qint64 started, QWidget *parent)
        : QWidget(parent)
        , m_segments(std::move(segments))
        , m_started(started)
    {
        setFixedHeight(12);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Clipping to the capsule rounds the two ends of the bar, so the segments themselves can
        // be plain rectangles.
        painter.setClipPath(capsulePath(QRectF(rect())));
        painter.fillRect(rect(), RDColor::ink.color(0.08));
        qreal x = 0;
        const qreal w = width();
        for (const Segment &segment : m_segments) {
            // Each segment takes its share of the started trials, less 2 pixels for the gap after
            // it. At 300 pixels and 10 started, a count of 4 spans 120: 118 filled, with the next
            // segment starting at 120. A share under 2 pixels is held at zero width instead of
            // going negative, and the floor of 1 avoids dividing by zero when no trial started.
            // Trials that no segment covers leave the pale track showing.
            const qreal width = std::max<qreal>(0, double(segment.count) * w / double(std::max<qint64>(m_started, 1)) - 2);
            painter.fillRect(QRectF(x, 0, width, height()), segment.colour.color());
            x += width + 2;
        }
    }

private:
    std::vector<Segment> m_segments;
    qint64 m_started;
};


} // namespace

LegendSwatch::LegendSwatch(DynamicColor colour, bool round, QWidget *parent)
    : QWidget(parent)
    , m_colour(colour)
    , m_round(round)
{
    setFixedSize(9, 9);
}

void LegendSwatch::setColour(DynamicColor colour)
{
    // An unchanged colour returns early and so asks for no repaint.
    if (colour == m_colour)
        return;
    m_colour = colour;
    update();
}

void LegendSwatch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_colour.color());
    // The round form is inset by one pixel on each side, a 7 pixel dot centred in the 9 pixel
    // square.
    if (m_round)
        painter.drawEllipse(QRectF(1, 1, 7, 7));
    else
        painter.drawRoundedRect(rect(), 2, 2);
}

// Starts with no rows and a hidden button; `setContent` fills it. `collapses` is fixed here, and
// without it the button is never offered, however long the table gets.
TableCard::TableCard(const QString &title, std::vector<TableColumn> columns, bool collapses, qreal rowSpacing, QWidget *parent)
    : QWidget(parent)
    , m_collapses(collapses)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_card = new GrowthCard(title, std::nullopt, std::nullopt, this);
    outer->addWidget(m_card);
    m_table = new RevenueTable(std::move(columns), rowSpacing, m_card);
    m_card->bodyLayout()->addWidget(m_table);
    m_button = new ShowMoreButton(0, m_card);
    m_card->bodyLayout()->addWidget(m_button);
    m_button->hide();
    connect(m_button, &QAbstractButton::clicked, this, [this] { setShowsAll(!m_all); });
}

void TableCard::setTitle(const QString &title)
{
    m_card->setTitle(title);
}

// `rows` is kept and called again on each later refresh, with the number of rows wanted, so
// whatever it captures must stay valid until the next call replaces it. `count` is the full number
// of entries, not the number shown. The expanded state carries over to the new content.
void TableCard::setContent(std::size_t count, RowsOf rows)
{
    m_count = count;
    m_rows = std::move(rows);
    refresh();
}

void TableCard::setShowsAll(bool all)
{
    // Returning on an unchanged value stops a listener that writes the state back from looping.
    // The table is refreshed before the signal goes out, so listeners find it already in its new
    // state. The signal follows a call from code as well as a click.
    if (m_all == all)
        return;
    m_all = all;
    refresh();
    emit showsAllChanged(all);
}

void TableCard::setCollapsedRows(std::size_t rows)
{
    m_collapsedRows = rows;
    refresh();
}

void TableCard::refresh()
{
    const qint64 collapsed = qint64(m_collapsedRows);
    const bool offers = m_collapses && needsShowMore(qint64(m_count), collapsed);
    // The cut applies only while the button is offered; otherwise the limit is the full count and
    // `m_all` makes no difference. A table that never collapses, or is short enough, thus can't
    // hide rows without a button to reveal them.
    const std::size_t limit = offers ? std::size_t(shownEntryCount(qint64(m_count), collapsed, m_all)) : m_count;
    // `setCollapsedRows` or `setShowsAll` may run before any content is set. Calling an empty
    // `std::function` would throw, so the table gets no rows instead.
    m_table->setRows(m_rows ? m_rows(limit) : std::vector<TableRow> {});
    m_button->setVisible(offers);
    m_button->setTotal(qint64(m_count));
    // The button takes its state from `m_all`, so it also follows changes that did not come from a
    // click.
    m_button->setChecked(m_all);
}

MrrCard::MrrCard(const MrrFigures &figures, QWidget *parent)
    : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *card = new Card(16, 16, this);
    outer->addWidget(card);
    QVBoxLayout *layout = card->contentLayout();
    layout->setSpacing(4);
    layout->addWidget(label(QStringLiteral("MRR, monthly recurring revenue"), uiFont(12.5, QFont::Medium), RDColor::secondary, card));
    auto *figure = new QHBoxLayout;
    figure->setSpacing(2);
    figure->addWidget(label(figures.monthly, uiFont(34, QFont::Bold), RDColor::ink, card), 0, Qt::AlignBottom);
    figure->addWidget(label(QStringLiteral("/mo"), uiFont(15, QFont::Medium), RDColor::secondary, card), 0, Qt::AlignBottom);
    figure->addStretch();
    layout->addLayout(figure);
    // The change line is left out altogether when there is no change to show, so the card takes no
    // empty row for it.
    if (const std::optional<ChangeResult> &change = figures.change)
        layout->addWidget(label(change->text, uiFont(12, QFont::Medium), toneDynamicColor(change->good), card));
    layout->addSpacing(4);
    TextLabel *explanation = label(figures.explanation, uiFont(12.5), RDColor::secondary, card, true);
    // A fixed-width card beside the headline: its sentence wraps within the card's padding.
    explanation->setMinimumHeight(explanation->heightForWidth(330 - 2 * 16));
    layout->addWidget(explanation);
    layout->addStretch();
    setFixedWidth(330);
}

// The whole card is one button, and its click is passed on to `open`, which may be empty.
StoppedPayingCard::StoppedPayingCard(const StoppedPaying &shown, std::function<void()> open, QWidget *parent)
    : QWidget(parent)
    , m_open(std::move(open))
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *button = new RDCardButton(16, 16, this);
    outer->addWidget(button);
    connect(button, &QAbstractButton::clicked, this, &StoppedPayingCard::click);
    // The figures and the chevron sit at the end of the line while the sentence keeps a readable width
    // beside them, and go below it in a narrow window.
    auto *line = new QWidget(button);
    auto *lines = new LeadBlockLayout(16, kChurnWordsBesideFigures, line);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setLeadAtEnd(true);
    auto *lead = new QWidget(line);
    auto *row = bareRow(lead, 16);
    row->addWidget(new StepIcon(StepIconStyle { QStringLiteral("person.crop.circle.badge.minus"), revenueGold, revenueGoldSoft, 26 }, lead));
    auto *words = new QVBoxLayout;
    words->setSpacing(2);
    words->addWidget(label(QStringLiteral("Churn"), uiFont(14, QFont::DemiBold), RDColor::ink, lead));
    words->addWidget(label(shown.sentence, uiFont(13), RDColor::secondary, lead, true));
    row->addLayout(words, 1);
    lines->addWidget(lead);
    auto *figures = new QWidget(line);
    auto *figureRow = bareRow(figures, 16);
    figureRow->setContentsMargins(12, 0, 0, 0);
    for (const ChurnFigure &figure : shown.figures) {
        auto *stack = new QVBoxLayout;
        stack->setSpacing(1);
        // A figure whose `good` tests false keeps the plain ink colour; the others take the tone
        // for it.
        stack->addWidget(label(figure.value, uiFont(20, QFont::DemiBold), figure.good ? toneDynamicColor(figure.good) : RDColor::ink, figures),
                         0, Qt::AlignRight);
        stack->addWidget(label(figure.label, uiFont(11.5), RDColor::muted, figures), 0, Qt::AlignRight);
        figureRow->addLayout(stack);
    }
    figureRow->addWidget(new RDCardChevron(figures));
    lines->addWidget(figures);
    button->contentLayout()->addWidget(line);
}

// With no callback the click does nothing, where calling the empty function would throw.
void StoppedPayingCard::click()
{
    if (m_open)
        m_open();
}

// Shows the number of trials started, a bar of what became of them, a key to the bar and, where it
// is known, the usual wait between download and trial.
TrialsCard::TrialsCard(const RevTrials &funnel, QWidget *parent)
    : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *card = new GrowthCard(QStringLiteral("Trials"), std::nullopt, std::nullopt, this);
    outer->addWidget(card);
    QVBoxLayout *body = card->bodyLayout();

    auto *head = new QHBoxLayout;
    head->setSpacing(6);
    head->addWidget(label(plainIntegerText(funnel.started), uiFont(22, QFont::DemiBold), RDColor::ink, card), 0, Qt::AlignBottom);
    head->addWidget(label(QStringLiteral("free trials started"), uiFont(11), RDColor::secondary, card), 0, Qt::AlignBottom);
    head->addStretch();
    body->addLayout(head);

    std::vector<TrialsBar::Segment> segments;
    for (TrialsBar::Segment segment : { TrialsBar::Segment { QStringLiteral("Paid"), funnel.paid, revenueGold },
                                        TrialsBar::Segment { QStringLiteral("Billing retry"), funnel.billingRetry, revenueGold.withAlpha(0.45) },
                                        TrialsBar::Segment { QStringLiteral("Still in trial"), funnel.inTrial, RDColor::ink.withAlpha(0.25) },
                                        TrialsBar::Segment { QStringLiteral("Didn't pay"), funnel.lapsed, RDColor::secondary } }) {
        // Empty outcomes are dropped here, before the bar and the key are built. Both read this
        // one list, so their colours and order agree, and an empty outcome leaves no stray gap in
        // the bar or zero in the key.
        if (segment.count > 0)
            segments.push_back(segment);
    }
    body->addWidget(new TrialsBar(segments, funnel.started, card));
    // The key's entries wrap onto another line where the card is narrow, each kept whole.
    auto *legend = new QWidget(card);
    auto *flow = new FlowLayout(14, legend);
    for (const TrialsBar::Segment &segment : segments) {
        auto *entry = new QWidget(legend);
        auto *item = new QHBoxLayout(entry);
        item->setContentsMargins(0, 0, 0, 0);
        item->setSpacing(5);
        item->addWidget(new LegendSwatch(segment.colour, false, entry));
        item->addWidget(label(segment.label, uiFont(11), RDColor::secondary, entry));
        item->addWidget(label(plainIntegerText(segment.count), uiFont(11), RDColor::ink, entry));
        flow->addWidget(entry);
    }
    body->addWidget(legend);
    // Converting NaN or infinity to an integer is undefined, so such a median shows no line. The
    // clamp to 1e15 either way keeps huge finite values within `qint64`. Fractions are cut, not
    // rounded: 2.7 reads as 2 days. Only an exact zero gets the wording for the download day.
    if (funnel.medianDaysToTrial && std::isfinite(*funnel.medianDaysToTrial)) {
        const double days = *funnel.medianDaysToTrial;
        const QString when = days == 0 ? QStringLiteral("on the day they download")
                                       : QString::number(qint64(std::trunc(std::clamp(days, -1e15, 1e15)))) + QStringLiteral(" days after downloading");
        body->addWidget(label(QStringLiteral("Typically ") + when, uiFont(11), RDColor::secondary, card));
    }
}

AllTimeCard::AllTimeCard(const std::vector<AllTimeFigure> &figures, QWidget *parent)
    : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    const QString help = QStringLiteral(
        "Money is what Apple pays you after its cut, in Apple's own US dollar figures, so it can differ a little from Posts, "
        "which converts each day's sales itself. Apple ties every purchase, renewals included, to how and when the buyer first "
        "downloaded the app. It doesn't identify one-time buyers, so purchases from the same country, download day and source "
        "count as one customer. Giveaways are days with 20 or more free unlocks, plus any giveaway post you logged.");
    outer->addWidget(makeFiguresCard(QStringLiteral("All time"), help, figures, this));
}

QWidget *makeFiguresCard(const QString &title, const std::optional<QString> &help, const std::vector<AllTimeFigure> &figures,
                         QWidget *parent)
{
    auto *card = new FiguresCard(title, help, parent);
    card->setInput(figures);
    return card;
}

// Makes one card per insight, in the order given, with its bars below the text.
QWidget *makeInsightRow(const std::vector<RevenueInsight> &insights, QWidget *parent)
{
    auto *row = new QWidget(parent);
    // The qualifier is needed: inside this namespace the bare name finds the function being
    // defined, which hides the one in `velmora` that supplies the grid.
    AdaptiveGridLayout *layout = velmora::makeInsightRow();
    row->setLayout(layout);
    for (const RevenueInsight &insight : insights) {
        auto *card = new InsightCard(insight.kind, insight.label, insight.headline, insight.detail, row);
        if (!insight.bars.empty()) {
            card->contentLayout()->addSpacing(6);
            for (const InsightBar &bar : insight.bars) {
                // A bar that names an app leads with its tag, any other with its label text. The
                // cast gives both branches a common pointer type. Either widget is made without a
                // parent and handed to the bar row.
                QWidget *leading = bar.app ? static_cast<QWidget *>(new AppTag(appIdentity(*bar.app), 16, nullptr))
                                           : label(bar.label, uiFont(11.5), RDColor::secondary, nullptr);
                card->contentLayout()->addWidget(new MiniBarRow(bar.share, bar.fill, bar.value, RDColor::ink, insight.leadingWidth, leading, card));
            }
        }
        layout->addWidget(card);
    }
    // With no insights the caller still gets a valid widget, hidden so that it takes no room in a
    // layout.
    if (insights.empty())
        row->hide();
    return row;
}

} // namespace velmora::paying
