/*
 * Shows rank figures in two widgets: a headline around the top-10 count, and a card with a stacked
 * bar, its legend and a row per app. Both make their fixed children in the constructor, and
 * showInput then writes the figures of m_input into them. setInput returns early on equal input;
 * otherwise it stores the input and calls showInput. The card also compares the list of apps,
 * since its rows are bound to their apps and must be made again when that list differs. A click on
 * a row hands the app's id to the callback given to the constructor.
 */
#include "pages/rankings/RankingsHeadline.h"

#include "design/AppIdentity.h"
#include "design/AppViews.h"
#include "design/BareBoxes.h"
#include "design/Bars.h"
#include "design/Card.h"
#include "design/FocusRing.h"
#include "design/Fonts.h"
#include "design/HairlineRule.h"
#include "design/KeyedColumn.h"
#include "design/PlainButton.h"
#include "design/PlainText.h"
#include "design/TextLabel.h"
#include "pages/rankings/HeadlineTexts.h"
#include "pages/shared/RanksLegend.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>

namespace velmora::rankings {

namespace {

// The summary's vs text becomes the help for the changes. The card's constructor and showInput
// both go through here, so the legend maps the counts the same way at first and later.
RanksLegend::Counts legendCounts(const RankSummary &summary)
{
    RanksLegend::Counts counts;
    counts.top3 = summary.top3;
    counts.top10 = summary.top10;
    counts.top50 = summary.top50;
    counts.tracked = summary.tracked;
    counts.top10Change = summary.top10Change;
    counts.top3Change = summary.top3Change;
    counts.top50Change = summary.top50Change;
    counts.changeHelp = summary.vs;
    return counts;
}

} // namespace

// "↑ 3 climbing": the arrow and the count take the move's colour while there is any move.
class HeadlineMoveItem final : public QWidget
{
public:
    HeadlineMoveItem(const QString &arrow, DynamicColor colour, QWidget *parent) : QWidget(parent), m_colour(colour)
    {
        QHBoxLayout *row = bareRow(this, 3);
        m_arrow = new TextLabel(arrow, uiFont(10, QFont::Bold), RDColor::muted, this);
        m_text = new TextLabel(QString(), uiFont(13, QFont::Medium, 0, true), RDColor::secondary, this);
        row->addWidget(m_arrow);
        row->addWidget(m_text);
    }

    // Zero counts as no move: the arrow goes muted and the text secondary, yet the item stays in
    // the row. The locale writes the number, so 1200 with "climbing" reads "1,200 climbing" in US
    // English.
    void setCount(qint64 count, const QString &label)
    {
        const bool some = count > 0;
        m_arrow->setColour(some ? m_colour : RDColor::muted);
        m_text->setColour(some ? m_colour : RDColor::secondary);
        m_text->setText(QLocale().toString(count) + QLatin1Char(' ') + label);
    }

private:
    DynamicColor m_colour;
    TextLabel *m_arrow = nullptr;
    TextLabel *m_text = nullptr;
};

// One app's top-10 count, its change and its bar; a click, Return or Space narrows the page to the
// app. Read by the app's name and its count.
class BandsAppRow final : public QAbstractButton
{
public:
    BandsAppRow(const TrackedApp &app, QWidget *parent) : QAbstractButton(parent), m_name(app.name)
    {
        setCursor(Qt::PointingHandCursor);
        setObjectName(QStringLiteral("bandsRow"));
        setAccessibleName(m_name);
        // The bar narrows with the card; the name and the count keep their widths.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        FocusRingOverlay::whileFocused(this, 8);
        setToolTip(plainToolTip(QStringLiteral("Show ") + app.name + QStringLiteral("'s searches")));
        QHBoxLayout *row = bareRow(this, 14);
        row->setContentsMargins(0, 10, 0, 10);
        auto *name = new QWidget(this);
        // This fixed width and the one on the count's box make the bars start at the same place in
        // each row, whatever the length of the name.
        name->setFixedWidth(150);
        QHBoxLayout *nameRow = bareRow(name, 8);
        nameRow->addWidget(new AppIconView(appIconUrl(app.iconUrl), 22, name));
        nameRow->addWidget(new TextLabel(shortAppName(app.name), uiFont(13), RDColor::ink, name), 1);
        row->addWidget(name);
        auto *count = new QWidget(this);
        count->setFixedWidth(160);
        QHBoxLayout *countRow = bareRow(count, 4);
        countRow->addStretch(1);
        m_top10 = new TextLabel(QString(), uiFont(14, QFont::Bold, 0, true), RDColor::ink, count);
        countRow->addWidget(m_top10);
        countRow->addWidget(new TextLabel(QStringLiteral("in the top 10"), uiFont(11.5), RDColor::muted, count));
        m_change = new TextLabel(QString(), uiFont(11, QFont::Medium), RDColor::good, count);
        m_change->hide();
        countRow->addWidget(m_change);
        row->addWidget(count);
        m_bar = new RanksBar(RanksBar::Input { 0, 0, 0, 0, 10 }, this);
        row->addWidget(m_bar, 1);
    }

    void setSummary(const RankSummary &summary)
    {
        m_top10->setText(QString::number(summary.top10));
        // The count is part of the accessible name, so it is renewed together with the label. It
        // uses the full name, not the shortened one on screen: "Notes" with 12 reads "Notes, 12 in
        // the top 10".
        setAccessibleName(m_name + QStringLiteral(", ") + QString::number(summary.top10) + QStringLiteral(" in the top 10"));
        const std::optional<QString> mark = rankChangeMark(summary.top10Change);
        // Reading top10Change here relies on rankChangeMark giving a mark only when there is a
        // change. Without a mark the label keeps its old text, and hiding it below keeps that off
        // the screen.
        if (mark) {
            m_change->setText(*mark);
            m_change->setColour(*summary.top10Change > 0 ? RDColor::good : RDColor::bad);
        }
        m_change->setHidden(!mark);
        m_bar->setInput(RanksBar::Input { summary.top3, summary.top10, summary.top50, summary.tracked, 10 });
    }

protected:
    // QAbstractButton leaves paintEvent pure virtual, so an override is needed; the child widgets
    // draw the row themselves.
    void paintEvent(QPaintEvent *) override { }
    QSize sizeHint() const override { return layout()->sizeHint(); }

    // A plain QAbstractButton presses on Space, so Return is offered to pressOnReturn first and
    // the keys it does not take go on to the base class.
    void keyPressEvent(QKeyEvent *event) override
    {
        if (!pressOnReturn(this, event))
            QAbstractButton::keyPressEvent(event);
    }

private:
    QString m_name;
    TextLabel *m_top10 = nullptr;
    TextLabel *m_change = nullptr;
    RanksBar *m_bar = nullptr;
};

RankingsHeadline::RankingsHeadline(const Input &input, QWidget *parent) : QWidget(parent), m_input(input)
{
    QVBoxLayout *column = bareColumn(this, 0);
    auto *title = new QWidget(this);
    QHBoxLayout *titleRow = bareRow(title, 8);
    titleRow->addWidget(new TextLabel(QStringLiteral("Rankings"), uiFont(17, QFont::DemiBold), RDColor::ink, title));
    titleRow->addStretch(1);
    m_checked = new TextLabel(QString(), uiFont(11), RDColor::muted, title);
    titleRow->addWidget(m_checked);
    column->addWidget(title);

    auto *number = new QWidget(this);
    QHBoxLayout *numberRow = bareRow(number, 10);
    numberRow->setContentsMargins(0, 6, 0, 0);
    m_figure = new TextLabel(QString(), uiFont(56, QFont::Bold, -1.2, true), RDColor::ink, number);
    m_figure->setKeepsIdealWidth(true);
    // Both labels are aligned to the bottom, so the smaller words sit at the foot of the large
    // figure instead of beside its middle.
    numberRow->addWidget(m_figure, 0, Qt::AlignBottom);
    numberRow->addWidget(new TextLabel(QStringLiteral("in the top 10"), uiFont(22, QFont::DemiBold), RDColor::ink, number), 0,
                         Qt::AlignBottom);
    numberRow->addStretch(1);
    column->addWidget(number);

    m_sentence = new TextLabel(QString(), uiFont(15), RDColor::secondary, this);
    m_sentence->setContentsMargins(0, 2, 0, 0);
    column->addWidget(m_sentence);

    m_moves = new QWidget(this);
    QHBoxLayout *movesRow = bareRow(m_moves, 8);
    movesRow->setContentsMargins(0, 4, 0, 0);
    m_change = new TextLabel(QString(), uiFont(13, QFont::Medium, 0, true), RDColor::muted, m_moves);
    m_changeDot = new TextLabel(QStringLiteral("\u00B7"), uiFont(13, QFont::Medium), RDColor::muted, m_moves);
    m_climbing = new HeadlineMoveItem(QStringLiteral("\u2191"), RDColor::good, m_moves);
    m_slipping = new HeadlineMoveItem(QStringLiteral("\u2193"), RDColor::bad, m_moves);
    movesRow->addWidget(m_change);
    movesRow->addWidget(m_changeDot);
    movesRow->addWidget(m_climbing);
    movesRow->addWidget(m_slipping);
    movesRow->addStretch(1);
    column->addWidget(m_moves);
    // Needed here because m_input already holds the first input: a setInput with equal figures
    // returns early and would leave the labels empty.
    showInput();
}

void RankingsHeadline::setInput(const Input &input)
{
    if (input == m_input)
        return;
    m_input = input;
    showInput();
}

// The parts that may be absent (the check time, the change) are kept hidden rather than dropped, so
// that new figures never make the headline's widgets again.
void RankingsHeadline::showInput()
{
    const RankSummary &summary = m_input.summary;
    m_checked->setText(QStringLiteral("Checked ") + m_input.checked.value_or(QString()));
    m_checked->setHidden(!m_input.checked);
    m_figure->setText(QLocale().toString(summary.top10));
    m_sentence->setText(headlineSentence(summary, m_input.appCount));
    // No change and a change of zero differ: without a value the label and its dot are hidden,
    // while 0 is shown in the muted colour. A change of 4 takes the good colour and -4 the bad
    // one.
    if (summary.top10Change) {
        const qint64 change = *summary.top10Change;
        m_change->setText(headlineChangeText(change, summary.vs));
        m_change->setColour(change > 0 ? RDColor::good : (change < 0 ? RDColor::bad : RDColor::muted));
    }
    m_change->setHidden(!summary.top10Change);
    m_changeDot->setHidden(!summary.top10Change);
    m_climbing->setCount(summary.climbing, summary.pastTense ? QStringLiteral("climbed") : QStringLiteral("climbing"));
    m_slipping->setCount(summary.slipping, summary.pastTense ? QStringLiteral("slipped") : QStringLiteral("slipping"));
    // Set on the widget that holds the items, because Qt passes a tool tip event up from a child
    // that has no tip of its own.
    m_moves->setToolTip(plainToolTip(headlineMovesTooltip(summary)));
}

RankingsBandsCard::RankingsBandsCard(const Input &input, std::function<void(const QString &)> pickApp, QWidget *parent)
    : QWidget(parent), m_input(input), m_pickApp(std::move(pickApp))
{
    QVBoxLayout *outer = bareColumn(this, 0);
    auto *card = new Card(16, 16, this);
    m_card = card;
    outer->addWidget(card);
    QVBoxLayout *column = card->contentLayout();
    column->setSpacing(14);
    m_bar = new RanksBar(RanksBar::Input { 0, 0, 0, 0, 14 }, card);
    column->addWidget(m_bar);
    m_legend = new RanksLegend(legendCounts(input.summary), card);
    column->addWidget(m_legend);
    showInput();
}

void RankingsBandsCard::setInput(const Input &input)
{
    if (input == m_input)
        return;
    m_input = input;
    showInput();
}

// Updates the bar and the legend in place, then brings the rows in line with perApp. After the
// check below, the row widgets and perApp have the same length and order, which lets the loop pair
// them by index.
void RankingsBandsCard::showInput()
{
    const RankSummary &summary = m_input.summary;
    m_bar->setInput(RanksBar::Input { summary.top3, summary.top10, summary.top50, summary.tracked, 14 });
    m_legend->setCounts(legendCounts(summary));
    // Figures are left out of this comparison, so new counts keep the row widgets. Order counts:
    // A, B against B, A makes the rows again.
    QList<TrackedApp> apps;
    for (const AppRow &entry : std::as_const(m_input.perApp))
        apps.append(entry.app);
    // The null check covers the first call, and a container destroyed elsewhere, as QPointer then
    // clears itself.
    if (apps != m_rowApps || !m_rows)
        makeRows();
    for (qsizetype i = 0; i < m_rowWidgets.size(); ++i)
        m_rowWidgets.at(i)->setSummary(m_input.perApp.at(i).summary);
}

// The rows follow the apps: another app, name or icon makes them again.
void RankingsBandsCard::makeRows()
{
    if (m_rows)
        retireWidget(m_rows);
    // The row widgets are children of the retired container, so their pointers are dropped with it
    // and showInput cannot reach an old row.
    m_rowWidgets.clear();
    m_rowApps.clear();
    if (m_input.perApp.isEmpty())
        return;
    auto *rows = new QWidget(m_card);
    m_rows = rows;
    QVBoxLayout *rowsColumn = bareColumn(rows, 0);
    for (const AppRow &entry : std::as_const(m_input.perApp)) {
        rowsColumn->addWidget(horizontalRule(rows));
        auto *row = new BandsAppRow(entry.app, rows);
        // Copied for the lambda, since entry refers into m_input.perApp, which the next setInput
        // replaces.
        const QString id = entry.app.id;
        connect(row, &QAbstractButton::clicked, this, [this, id] {
            if (m_pickApp)
                m_pickApp(id);
        });
        rowsColumn->addWidget(row);
        m_rowWidgets.append(row);
        m_rowApps.append(entry.app);
    }
    m_card->contentLayout()->addWidget(rows);
}

} // namespace velmora::rankings
