/*
 * Shows the customers who started paying in a period as tally cards, a bar of picked filters and a
 * table, with one set of picks shared by the three. New input and changed picks both end in
 * refresh(), which recounts the cards, filters the customers and hands the table a function that
 * makes its rows. Card clicks, chip clicks and "Clear" go through setPicks(), so the cards, chips
 * and table change together. A small layout class arranges the cards and wraps them when the width
 * is short.
 */
#include "pages/shared/paying/NewPayingSection.h"

#include "design/KeyedColumn.h"

#include "design/Buttons.h"
#include "design/CapsuleTag.h"
#include "design/CrossFade.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/LinkPointer.h"
#include "design/PlainText.h"
#include "design/TabOrder.h"
#include "design/TextLabel.h"
#include "pages/shared/paying/RevenueCards.h"
#include "pages/shared/paying/RevenueColors.h"
#include "pages/shared/paying/RevenueTableRows.h"
#include "pages/shared/paying/TallyCard.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora::paying {

namespace {

QString facetTitle(Facet facet)
{
    switch (facet) {
    case Facet::app:
        return QStringLiteral("Which app");
    case Facet::how:
        return QStringLiteral("How they found the app");
    case Facet::place:
        return QStringLiteral("Where they are");
    case Facet::what:
        return QStringLiteral("What they bought");
    }
    return {};
}

// A picked filter: the value and a cross on a pale gold capsule; a click removes it.
class FilterChip final : public QAbstractButton
{
public:
    FilterChip(const QString &value, QWidget *parent)
        : QAbstractButton(parent)
    {
        setText(value);
        linkPointer(this);
        setAccessibleName(QStringLiteral("Remove filter ") + value);
        // The painted text may be elided, so the tooltip carries the value too.
        setToolTip(plainToolTip(value));
        setFont(uiFont(12, QFont::Medium));
    }
    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(font());
        // The extra 34 points match paintEvent(): 10 of inset on both sides and 14 kept for the
        // cross. Change one and the other has to follow, or a chip at its hinted width elides its
        // text.
        return QSize(int(std::ceil(metrics.horizontalAdvance(text()) + 5 + 9 + 20)), int(std::ceil(metrics.height() + 8)));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintCapsule(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), revenueGoldSoft.color(), revenueGold.color(0.6));
        painter.setPen(RDColor::ink.color());
        painter.setFont(font());
        // The text stops 14 points before the inner right edge. The cross is centred 4 points from
        // that edge with arms of 3, which leaves a gap of 7 between them.
        const QRectF inner = QRectF(rect()).adjusted(10, 0, -10, 0);
        const QFontMetricsF metrics(font());
        painter.drawText(inner.adjusted(0, 0, -14, 0), Qt::AlignVCenter | Qt::AlignLeft,
                         elidedLine(metrics, text(), inner.width() - 14));
        // The cross.
        const QPointF c(inner.right() - 4, inner.center().y());
        painter.setPen(QPen(RDColor::ink.color(), 1.5));
        painter.drawLine(c + QPointF(-3, -3), c + QPointF(3, 3));
        painter.drawLine(c + QPointF(-3, 3), c + QPointF(3, -3));
    }
};


// The tally cards side by side, 12 points apart, each row as high as its tallest card; where the width
// cannot hold every card at its narrowest, they go two to a row (and one where not even two fit).
class TallyCardsLayout final : public QLayout
{
public:
    explicit TallyCardsLayout(int spacing) : m_spacing(spacing) { setContentsMargins(0, 0, 0, 0); }
    ~TallyCardsLayout() override
    {
        // A layout owns its items, so they are deleted here. takeAt() answers null once the list
        // is empty, which ends the loop.
        while (QLayoutItem *item = takeAt(0))
            delete item;
    }
    Q_DISABLE_COPY_MOVE(TallyCardsLayout)

    void addItem(QLayoutItem *item) override { m_items.append(item); }
    int count() const override { return int(m_items.size()); }
    // value() gives null for an index out of range, which is how Qt's layout code recognises the
    // end of the items.
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override { return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr; }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    // A dry run of the same arrangement that setGeometry() performs, so the height promised and
    // the height used cannot drift apart.
    int heightForWidth(int width) const override { return arranged(QRect(0, 0, width, 0), false); }
    QSize sizeHint() const override
    {
        int width = 0;
        for (const QLayoutItem *item : shown())
            width += item->sizeHint().width() + m_spacing;
        // Each card added one spacing, one more than there are gaps. With no card shown the sum
        // would be -12, hence the floor at 0.
        width = std::max(0, width - m_spacing);
        return QSize(width, heightForWidth(width));
    }
    QSize minimumSize() const override
    {
        int width = 0;
        for (const QLayoutItem *item : shown())
            width = std::max(width, item->minimumSize().width());
        // Wide enough for one card per row, the last resort of perRow(). The height is left at 0
        // because it depends on the width and comes from heightForWidth().
        return QSize(width, 0);
    }
    void setGeometry(const QRect &rect) override
    {
        // The base class stores the rectangle that geometry() reports.
        QLayout::setGeometry(rect);
        arranged(rect, true);
    }

private:
    QList<QLayoutItem *> shown() const
    {
        QList<QLayoutItem *> items;
        for (QLayoutItem *item : m_items) {
            // An item whose widget is hidden counts as empty, so a hidden card leaves no gap and
            // the others share its room.
            if (!item->isEmpty())
                items.append(item);
        }
        return items;
    }

    // How many cards go in a row at `width`: all of them, else half (rounded up), else one.
    int perRow(const QList<QLayoutItem *> &items, int width) const
    {
        // Columns are equally wide, so the widest minimum decides for all of them. Four cards with
        // a minimum of 150 need 4 * 150 + 3 * 12 = 636; below that they go two to a row, which
        // needs 312, and below that one to a row.
        const auto fits = [&](int columns) {
            int narrowest = 0;
            for (const QLayoutItem *item : items)
                narrowest = std::max(narrowest, item->minimumSize().width());
            return narrowest * columns + m_spacing * (columns - 1) <= width;
        };
        const int all = int(items.size());
        // The result is at least 1 even without cards, because arranged() divides by it and steps
        // by it.
        if (all <= 1 || fits(all))
            return std::max(all, 1);
        const int half = (all + 1) / 2;
        return fits(half) ? half : 1;
    }

    // Lays the cards out in `rect` (when `place`), and answers the height they take.
    int arranged(const QRect &rect, bool place) const
    {
        const QList<QLayoutItem *> items = shown();
        const int columns = perRow(items, rect.width());
        const qreal columnWidth = std::max<qreal>(0, (rect.width() - m_spacing * (columns - 1)) / qreal(columns));
        int y = rect.top();
        for (qsizetype start = 0; start < items.size(); start += columns) {
            const qsizetype end = std::min(items.size(), start + columns);
            int height = 0;
            for (qsizetype i = start; i < end; ++i) {
                const QLayoutItem *item = items.at(i);
                // The height is measured at the column width rounded down. A placed card is never
                // narrower than that, so wrapped text has the room it was measured for.
                height = std::max(height, item->hasHeightForWidth() ? item->heightForWidth(int(columnWidth)) : item->sizeHint().height());
            }
            for (qsizetype i = start; place && i < end; ++i) {
                // Both edges are rounded from the exact position, so rounding errors do not add up
                // along the row. Three cards in a width of 500 have columns of 158.67 and span 0
                // to 159, 171 to 329 and 341 to 500.
                const int left = rect.left() + qRound(qreal(i - start) * (columnWidth + m_spacing));
                const int right = rect.left() + qRound(qreal(i - start) * (columnWidth + m_spacing) + columnWidth);
                items.at(i)->setGeometry(QRect(left, y, right - left, height));
            }
            y += height + m_spacing;
        }
        // The loop adds a spacing after the last row too; it is taken off again here.
        return items.isEmpty() ? 0 : y - m_spacing - rect.top();
    }

    QList<QLayoutItem *> m_items;
    int m_spacing;
};

} // namespace

NewPayingSection::NewPayingSection(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 12, 0, 0);
    layout->setSpacing(12);
    m_title = new RDSectionTitle(QStringLiteral("New paying customers"), QString(), this);
    layout->addWidget(m_title);

    auto *cards = new TallyCardsLayout(12);
    for (Facet facet : allFacets()) {
        // Each card's callback carries its own facet, so a click on a row only has to supply the
        // label.
        auto *card = new TallyCard(facetTitle(facet), [this, facet](const QString &label) { toggle(facet, label); }, this);
        m_cards.insert(facet, card);
        cards->addWidget(card);
    }
    layout->addLayout(cards);

    m_filterBar = new QWidget(this);
    m_filterLayout = new QHBoxLayout(m_filterBar);
    m_filterLayout->setContentsMargins(0, 0, 0, 0);
    m_filterLayout->setSpacing(8);
    m_filterCount = new TextLabel(QString(), uiFont(12.5, QFont::DemiBold), RDColor::secondary, m_filterBar);
    m_filterLayout->addWidget(m_filterCount);
    auto *clear = new RDLink(QStringLiteral("Clear"), m_filterBar);
    connect(clear, &QAbstractButton::clicked, this, &NewPayingSection::clearPicks);
    m_clear = clear;
    m_filterLayout->addWidget(m_clear);
    m_filterLayout->addStretch();
    layout->addWidget(m_filterBar);

    m_people = new TableCard(QStringLiteral("Who started paying"), peopleColumns(PeopleKind::started), true, 6, this);
    layout->addWidget(m_people);
}

void NewPayingSection::setInput(const Input &input)
{
    // m_fed lets the first input through even when it equals the default-constructed one; without
    // it the cards and the table would stay unfilled.
    if (m_fed && input == m_input)
        return;
    m_fed = true;
    m_input = input;
    refresh();
}

void NewPayingSection::toggle(Facet facet, const QString &label)
{
    setPicks(toggledPick(m_picks, facet, label));
}

void NewPayingSection::clearPicks()
{
    setPicks({});
}

// The change captures `picks` by reference, and clearPicks() passes a temporary, so it has to run
// before this function returns.
void NewPayingSection::setPicks(const FacetPicks &picks)
{
    // The picks take effect at once; the block only fades from its old look to the new one.
    crossFadeChange(this, easeOutMotion(), [this, &picks] {
        m_picks = picks;
        refresh();
    });
}

QStringList NewPayingSection::chipTexts() const
{
    QStringList texts;
    // The cast holds because refreshChips() puts nothing but FilterChip objects in m_chips.
    for (const QWidget *chip : m_chips)
        texts << static_cast<const QAbstractButton *>(chip)->text();
    return texts;
}

void NewPayingSection::refresh()
{
    // The title is replaced by a new widget at the top of the layout when its sentence changes.
    // m_sentence starts out empty like the constructor's title, so an empty sentence replaces
    // nothing.
    if (const QString sentence = newPayingSentence(m_input.range, m_input.period); sentence != m_sentence) {
        retireWidget(m_title);
        m_title = new RDSectionTitle(QStringLiteral("New paying customers"), sentence, this);
        static_cast<QVBoxLayout *>(layout())->insertWidget(0, m_title);
        m_sentence = sentence;
    }

    for (Facet facet : allFacets()) {
        TallyCard *card = m_cards.value(facet);
        // With fewer than two apps there is nothing to choose between, so the app card is hidden.
        card->setVisible(facet != Facet::app || m_input.apps.size() >= 2);
        const FacetTally tally = facetTally(m_input.range.newCustomers, m_picks, m_input.apps, facet);
        const auto picked = m_picks.constFind(facet);
        card->setRows(tally.rows, tally.total, picked != m_picks.cend() ? std::optional<QString>(*picked) : std::nullopt);
    }

    const std::vector<RevCustomer> matching = customersMatching(m_input.range.newCustomers, m_picks, m_input.apps);
    m_filterBar->setVisible(!m_picks.isEmpty());
    m_filterCount->setText(QString::number(matching.size())
                           + (matching.size() == 1 ? QStringLiteral(" customer") : QStringLiteral(" customers")));
    refreshChips();
    // With a single pick its own chip already removes it, so "Clear" appears from two picks on.
    m_clear->setVisible(m_picks.size() >= 2);

    const QList<TrackedApp> apps = m_input.apps;
    // The row maker holds its own copies of the customers and apps, so it can be called again with
    // another limit without depending on what m_input holds by then.
    m_people->setContent(matching.size(), [matching, apps](std::size_t limit) {
        return peopleRows(shownRows(matching, false, limit), PeopleKind::started, apps);
    });
    // The cards' rows are made as the tallies change, each at the end of the Tab chain: Tab runs
    // through the cards in their reading order, then the filter and the table below them.
    QList<QWidget *> blocks;
    for (Facet facet : allFacets())
        blocks.append(m_cards.value(facet));
    blocks << m_filterBar << m_people;
    orderTabStops(blocks);
}

void NewPayingSection::refreshChips()
{
    // New input with unchanged picks keeps the chips that are there. m_chipPicks has no value
    // before the first call, so that call gets past this check.
    if (m_chipPicks && *m_chipPicks == m_picks)
        return;
    m_chipPicks = m_picks;
    for (QWidget *chip : std::as_const(m_chips))
        retireWidget(chip);
    m_chips.clear();
    // Index 0 is the count label; inserting from 1 puts the chips in facet order between it and
    // "Clear".
    int at = 1;
    for (Facet facet : allFacets()) {
        const auto picked = m_picks.constFind(facet);
        if (picked == m_picks.cend())
            continue;
        auto *chip = new FilterChip(*picked, m_filterBar);
        // This works on a copy of the picks. setPicks() leads back to refreshChips(), which
        // retires this very chip while its click is being handled, so the chip must not be deleted
        // outright there.
        connect(chip, &QAbstractButton::clicked, this, [this, facet] {
            FacetPicks picks = m_picks;
            picks.remove(facet);
            setPicks(picks);
        });
        m_filterLayout->insertWidget(at++, chip);
        m_chips.append(chip);
    }
}

} // namespace velmora::paying
