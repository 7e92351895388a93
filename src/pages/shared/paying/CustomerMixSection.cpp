/*
 * Shows how customers split by kind as a total, a stacked bar and a line of clickable tiles, with
 * the picked kind's list under the card. New data enters through setInput and clicks through
 * toggle; both end in refresh, which redraws everything from m_input and m_picked, the state the
 * parts share. It first drops a pick that no longer holds, then feeds the bar, reuses or makes the
 * tiles, and calls refreshList last, so tiles and list agree on the pick.
 */
#include "pages/shared/paying/CustomerMixSection.h"

#include "design/AdaptiveGridLayout.h"
#include "design/BareBoxes.h"
#include "design/Card.h"
#include "design/CrossFade.h"
#include "design/FocusRing.h"
#include "design/Fonts.h"
#include "design/KeyedColumn.h"
#include "design/LinkPointer.h"
#include "design/PlainText.h"
#include "design/Symbols.h"
#include "design/TextFormat.h"
#include "design/TextLabel.h"
#include "pages/shared/paying/ChurnModel.h"
#include "pages/shared/paying/CustomerMixModel.h"
#include "pages/shared/paying/MixBar.h"
#include "pages/shared/paying/RevenueCards.h"
#include "pages/shared/paying/RevenueTableRows.h"
#include "pages/shared/paying/TrialPeopleCard.h"

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QVBoxLayout>

namespace velmora::paying {

namespace {

constexpr int kMixTilePadding = 12;
constexpr qreal kMixSwatch = 10;
constexpr qreal kMixChevron = 10;

// Lets the pointer fall through to the tile, so a press on the text counts as a press on the
// button. Returning the label allows the call to wrap its construction.
TextLabel *mixInert(TextLabel *label)
{
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// A tile's column is as wide as the widest tile's texts on their lines, within these bounds: past the
// upper one a long caption is cut rather than a line of tiles broken up for it.
constexpr int kNarrowestMixTile = 110;
constexpr int kWidestMixTile = 220;

} // namespace

// The labels start empty and live as long as the tile; setFigures must run before it shows
// anything useful, and it only rewrites their texts.
MixKindTile::MixKindTile(CustomerKind kind, QWidget *parent)
    : PickButton(true, parent)
    , m_kind(kind)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    linkPointer(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kMixTilePadding, kMixTilePadding, kMixTilePadding, kMixTilePadding);
    column->setSpacing(4);
    auto *head = new QHBoxLayout;
    head->setSpacing(6);
    // This reserves 10 + 6 = 16, so the label starts at 12 + 16 = 28, six past the right edge of
    // the swatch that paintEvent draws from 12 to 22. Change the two places together.
    head->addSpacing(int(kMixSwatch) + 6); // the swatch is painted here; no spacing is added beside a spacer
    m_label = mixInert(new TextLabel(QString(), uiFont(12.5, QFont::Medium), RDColor::secondary, this));
    head->addWidget(m_label, 1);
    head->addSpacing(int(kMixChevron) + 6); // and the chevron here
    column->addLayout(head);
    auto *figures = new QHBoxLayout;
    figures->setSpacing(6);
    m_count = mixInert(new TextLabel(QString(), uiFont(24, QFont::DemiBold, 0, true), RDColor::ink, this));
    m_count->setKeepsIdealWidth(true);
    figures->addWidget(m_count, 0, Qt::AlignBaseline);
    m_added = new TextLabel(QString(), uiFont(12, QFont::DemiBold, 0, true), RDColor::good, this);
    // The badge takes the pointer for its own tooltip; a click on it still reaches the tile.
    figures->addWidget(m_added, 0, Qt::AlignBottom);
    figures->addStretch(1);
    column->addLayout(figures);
    m_detail = mixInert(new TextLabel(QString(), uiFont(11.5), RDColor::muted, this));
    column->addWidget(m_detail);
    // Takes up spare height, so the texts stay at the top when the layout makes this tile taller
    // than its content.
    column->addStretch(1);
}

void MixKindTile::setFigures(const RevMix &mix, OverviewPeriod period, bool picked)
{
    setPicked(picked);
    const qint64 count = mixKindCount(mix, m_kind);
    m_label->setText(customerKindLabel(m_kind, mix.oneTime.lifetime));
    m_count->setText(plainIntegerText(count));
    const std::optional<QString> added = mixAddedText(mixKindAdded(mix, m_kind));
    m_added->setText(added.value_or(QString()));
    m_added->setVisible(added.has_value());
    m_added->setToolTip(added ? plainToolTip(mixAddedTooltip(period)) : QString());
    m_detail->setText(mixDetailText(mix, m_kind));
    // A kind without people cannot be clicked, and paintEvent leaves out its chevron. refresh
    // closes the list of a picked kind whose count falls to zero, so an open list always has a
    // tile that can close it.
    setEnabled(count != 0);
    setAccessibleName(customerKindLabel(m_kind, mix.oneTime.lifetime) + QStringLiteral(", ") + plainIntegerText(count));
    setCheckable(false);
    update();
}

QString MixKindTile::labelText() const
{
    return m_label->text();
}

QString MixKindTile::countText() const
{
    return m_count->text();
}

QString MixKindTile::detailText() const
{
    return m_detail->text();
}

QString MixKindTile::addedText() const
{
    // isHidden reads the flag set by setFigures rather than real visibility, so the answer holds
    // even while the section itself is not on screen.
    return m_added->isHidden() ? QString() : m_added->text();
}

void MixKindTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the one-pixel border on whole pixels: a tile 100 wide is
    // outlined from 0.5 to 99.5, filling its first and last pixel columns. Without it half the
    // line would be clipped.
    const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen((isPicked() ? payingGold() : RDColor::border).color(), 1));
    painter.setBrush(isPicked() ? payingTint().color() : RDColor::page.color(0.6));
    painter.drawRoundedRect(shape, 12, 12);

    const QRect label = m_label->geometry();
    // QRect::center works in whole pixels and counts the bottom edge as the last pixel. A label at
    // y 12 and 15 high gives 19, and the added half makes 19.5, its true middle; for an even
    // height the result is half a pixel high.
    const qreal middle = label.center().y() + 0.5;
    painter.setPen(Qt::NoPen);
    painter.setBrush(customerKindColor(m_kind).color());
    painter.drawRoundedRect(QRectF(kMixTilePadding, middle - kMixSwatch / 2, kMixSwatch, kMixSwatch), 2.5, 2.5);
    if (isEnabled()) {
        const QRectF chevron(width() - kMixTilePadding - kMixChevron, middle - kMixChevron / 2, kMixChevron, kMixChevron);
        drawSymbol(painter, isPicked() ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down"), chevron, kMixChevron + 2,
                   (isPicked() ? RDColor::accent : RDColor::muted).color());
    }
    if (showsFocusRing(this))
        paintFocusRing(painter, QRectF(rect()), 12);
}

CustomerMixSection::CustomerMixSection(QWidget *parent)
    : QWidget(parent)
    , m_layout(bareColumn(this, 12))
{
    auto *card = new Card(16, 16, this);
    QVBoxLayout *content = card->contentLayout();
    content->setSpacing(14);
    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(new TextLabel(QStringLiteral("Customers now"), uiFont(14, QFont::DemiBold), RDColor::ink, card), 0, Qt::AlignBaseline);
    m_total = new TextLabel(QString(), uiFont(14, QFont::DemiBold, 0, true), RDColor::muted, card);
    m_total->setKeepsIdealWidth(true);
    header->addWidget(m_total, 0, Qt::AlignBaseline);
    header->addStretch(1);
    m_retry = new TextLabel(QString(), uiFont(11.5, QFont::Medium), RDColor::bad, card);
    m_retry->setKeepsIdealWidth(true);
    m_retry->setToolTip(plainToolTip(QStringLiteral("Renewal failed; Apple is retrying the payment")));
    header->addWidget(m_retry, 0, Qt::AlignBaseline);
    content->addLayout(header);
    m_bar = new MixBar(card);
    content->addWidget(m_bar);
    // The tiles share one line, or wrap onto even lines before a tile would cut its texts.
    auto *tiles = new QWidget(card);
    m_tileRow = new AdaptiveGridLayout(kNarrowestMixTile, 10, 10, tiles);
    m_tileRow->setContentsMargins(0, 0, 0, 0);
    m_tileRow->setTileRows(true);
    content->addWidget(tiles);
    m_layout->addWidget(card);
}

void CustomerMixSection::setInput(const Input &input)
{
    // m_fed lets the first input through even if it equals the default m_input; otherwise the
    // tiles and texts would never be built for it.
    if (m_fed && input == m_input)
        return;
    m_fed = true;
    m_input = input;
    refresh();
}

void CustomerMixSection::toggle(CustomerKind kind)
{
    // The pick takes effect at once; only the look fades from before to after.
    crossFadeChange(this, easeOutMotion(), [this, kind] {
        // An empty pick equals no kind, so a click either opens this kind, moves straight over
        // from another one, or closes it when it is already open.
        m_picked = m_picked == kind ? std::nullopt : std::optional<CustomerKind>(kind);
        refresh();
    });
}

QString CustomerMixSection::billingRetryText() const
{
    return m_retry->isHidden() ? QString() : m_retry->text();
}

QString CustomerMixSection::totalText() const
{
    return m_total->text();
}

void CustomerMixSection::refresh()
{
    m_total->setText(plainIntegerText(mixTotal(m_input.mix)));
    m_retry->setText(plainIntegerText(m_input.mix.billingRetry) + QStringLiteral(" billing retry"));
    m_retry->setVisible(m_input.mix.billingRetry > 0);

    const std::vector<CustomerKind> kinds = mixVisibleKinds(m_input.mix, m_input.customers);
    // A picked kind that has left the card (or lost its people) closes its list.
    if (m_picked && (std::find(kinds.begin(), kinds.end(), *m_picked) == kinds.end() || mixKindCount(m_input.mix, *m_picked) == 0))
        m_picked.reset();

    // The parts follow the order of kinds, as the tiles below do, so the colours run the same way
    // in both.
    std::vector<MixBarPart> parts;
    for (CustomerKind kind : kinds)
        parts.push_back({ customerKindColor(kind), mixKindCount(m_input.mix, kind) });
    m_bar->setParts(parts);

    // Tiles are kept by kind so a click in progress never loses its button.
    QList<MixKindTile *> tiles;
    for (CustomerKind kind : kinds) {
        MixKindTile *tile = nullptr;
        for (MixKindTile *old : std::as_const(m_tiles)) {
            if (old->kind() == kind)
                tile = old;
        }
        if (!tile) {
            tile = new MixKindTile(kind, m_bar->parentWidget());
            // The kind is captured by value and the tile never changes its kind, so one connection
            // made at creation serves for the tile's whole life.
            connect(tile, &QAbstractButton::clicked, this, [this, kind] { toggle(kind); });
        }
        tile->setFigures(m_input.mix, m_input.period, m_picked == kind);
        tiles << tile;
    }
    // Tiles of kinds that are gone are deleted later, not here, because refresh can run inside a
    // tile's own clicked signal.
    for (MixKindTile *old : std::as_const(m_tiles)) {
        if (!tiles.contains(old))
            old->deleteLater();
    }
    // Only the layout items are deleted; the tiles belong to their parent widget. Emptying the
    // layout first lets the kept and the new tiles go back in the order of kinds.
    while (m_tileRow->count() > 0)
        delete m_tileRow->takeAt(0);
    int whole = kNarrowestMixTile;
    for (MixKindTile *tile : std::as_const(tiles)) {
        m_tileRow->addWidget(tile);
        whole = std::max(whole, tile->sizeHint().width());
    }
    // With size hints of 95, 140 and 260 the widest is 260 and the column becomes 220; with hints
    // of 95 alone it stays at 110.
    m_tileRow->setMinimumColumnWidth(std::min(whole, kWidestMixTile));
    // Replaced only now, since the old list was needed above both to find reusable tiles and to
    // find those to delete.
    m_tiles = tiles;

    refreshList();
}

// Brings the list under the card in line with m_picked. An open list is kept only if kind and
// title both match what it was made for, because the title is handed over only when the table card
// is created.
void CustomerMixSection::refreshList()
{
    // The open list stays while its kind stays picked; only what it lists changes.
    const std::optional<QString> title = m_picked && *m_picked != CustomerKind::trial
        ? std::optional<QString>(mixPickedTitle(*m_picked, m_input.mix.oneTime.lifetime))
        : std::nullopt;
    const bool sameList = m_list && m_listKind == m_picked && m_listTitle == title;
    if (!sameList) {
        // Also reached with a null m_list, whenever no list was open.
        retireWidget(m_list);
        m_list = nullptr;
    }
    m_listKind = m_picked;
    m_listTitle = title;
    // Nothing is left open at this point: an open list has a kind in m_listKind, which cannot
    // match an empty pick, so it was retired above.
    if (!m_picked)
        return;
    if (*m_picked == CustomerKind::trial) {
        // The cast relies on the check above: a list that survived was made for this same kind, so
        // it is a TrialPeopleCard here and a TableCard in the other branch.
        if (m_list)
            static_cast<TrialPeopleCard *>(m_list)->setInput(m_input.mix.trial.people, m_input.apps);
        else
            m_list = new TrialPeopleCard(m_input.mix.trial.people, m_input.apps, this);
    } else {
        if (!m_list)
            m_list = new paying::TableCard(*title, paying::peopleColumns(paying::PeopleKind::started), true, 7, this);
        const std::vector<RevCustomer> rows = mixPickedCustomers(m_input.customers, *m_picked);
        const QList<TrackedApp> apps = m_input.apps;
        // The function holds its own copies of the rows and apps, so it does not depend on
        // m_input, which the next setInput overwrites.
        static_cast<paying::TableCard *>(m_list)->setContent(rows.size(), [rows, apps](std::size_t limit) {
            // The limit may exceed the number of rows: a limit of 10 over 4 rows copies 4.
            const std::vector<RevCustomer> shown(rows.begin(), rows.begin() + std::ptrdiff_t(std::min(limit, rows.size())));
            return paying::peopleRows(shown, paying::PeopleKind::started, apps);
        });
    }
    // An empty object name marks a list that was just made, so it is named and added to the layout
    // once. A name set in either card's constructor would keep that card out of the layout.
    if (m_list->objectName().isEmpty()) {
        m_list->setObjectName(QStringLiteral("mixPickedList"));
        m_layout->addWidget(m_list);
    }
}

} // namespace velmora::paying
