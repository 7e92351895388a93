#include "pages/opportunities/KeywordRow.h"

#include "design/AppViews.h"
#include "design/BareBoxes.h"
#include "design/CapsuleTag.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/PlainText.h"
#include "design/TextLabel.h"
#include "pages/opportunities/OppTableTexts.h"
#include "pages/opportunities/OpportunitiesTexts.h"
#include "pages/shared/AppStoreIcon.h"
#include "pages/shared/ListingParts.h"
#include "pages/shared/RankChip.h"
#include "pages/shared/search/DemandDots.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace velmora::opportunities {

namespace {

TextLabel *oppRowText(const QString &text, qreal size, QFont::Weight weight, DynamicColor colour, QWidget *parent)
{
    return new TextLabel(text, uiFont(size, weight), colour, parent);
}

} // namespace

// One rival's ratings on a pale capsule with its icon.
class OppRivalChip final : public QWidget
{
public:
    OppRivalChip(const OpportunityRow::Rival &rival, QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("rivalChip"));
        auto *row = bareRow(this, 3);
        row->setContentsMargins(3, 2, 6, 2);
        m_icon = new AppStoreIcon(oppIconUrl(rival.iconUrl), 15, this);
        row->addWidget(m_icon);
        m_count = oppRowText(QString(), 11.5, QFont::Normal, RDColor::ink, this);
        m_count->setObjectName(QStringLiteral("rivalCount"));
        m_count->setKeepsIdealWidth(true);
        row->addWidget(m_count);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        showRival(rival);
    }

    void setInput(const OpportunityRow::Rival &rival)
    {
        if (rival == m_rival)
            return;
        showRival(rival);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintCapsule(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), RDColor::track.color(0.7));
    }

private:
    void showRival(const OpportunityRow::Rival &rival)
    {
        m_rival = rival;
        m_icon->setUrl(oppIconUrl(rival.iconUrl));
        const bool big = rivalChipIsBig(rival);
        m_count->setTextFont(uiFont(11.5, big ? QFont::DemiBold : QFont::Normal));
        m_count->setColour(big ? RDColor::bad : RDColor::ink);
        m_count->setText(compactRatingCount(rival.reviews));
        setToolTip(plainToolTip(rivalChipHelp(rival)));
    }

    OpportunityRow::Rival m_rival;
    AppStoreIcon *m_icon;
    TextLabel *m_count;
};

QWidget *oppColumnCell(QWidget *content, int width, Qt::Alignment alignment, QWidget *parent)
{
    auto *cell = new QWidget(parent);
    cell->setFixedWidth(width);
    auto *row = bareRow(cell, 0);
    if (alignment & (Qt::AlignRight | Qt::AlignHCenter))
        row->addStretch(1);
    content->setParent(cell);
    row->addWidget(content, 0, Qt::AlignVCenter);
    if (alignment & (Qt::AlignLeft | Qt::AlignHCenter))
        row->addStretch(1);
    return cell;
}

RankCell::RankCell(const Input &input, QWidget *parent)
    : QWidget(parent), m_input(input), m_chip(new RankChip(input.median, 40, this)),
      m_today(oppRowText(QString(), 10.5, QFont::Normal, RDColor::muted, this))
{
    setObjectName(QStringLiteral("rankCell"));
    auto *column = bareColumn(this, 1);
    column->addWidget(m_chip, 0, Qt::AlignHCenter);
    m_today->setObjectName(QStringLiteral("rankToday"));
    m_today->setAlignment(Qt::AlignCenter);
    column->addWidget(m_today, 0, Qt::AlignHCenter);
    showInput();
}

void RankCell::setInput(const Input &input)
{
    if (input == m_input)
        return;
    m_input = input;
    showInput();
}

void RankCell::showInput()
{
    m_chip->setRank(m_input.median);
    const std::optional<QString> line = rankCellTodayLine(m_input.median, m_input.today);
    m_today->setText(line.value_or(QString()));
    m_today->setVisible(line.has_value());
    setToolTip(plainToolTip(rankCellHelp(m_input.median, m_input.today, m_input.best)));
}

DemandCell::DemandCell(const Input &input, QWidget *parent)
    : QWidget(parent), m_input(input), m_dots(new search::DemandDots(demandCellLevel(input), this)),
      m_label(oppRowText(QString(), 11.5, QFont::Normal, RDColor::secondary, this))
{
    setObjectName(QStringLiteral("demandCell"));
    auto *row = bareRow(this, 6);
    row->addWidget(m_dots);
    m_label->setObjectName(QStringLiteral("demandLabel"));
    row->addWidget(m_label, 1);
    showInput();
}

void DemandCell::setInput(const Input &input)
{
    if (input == m_input)
        return;
    m_input = input;
    showInput();
}

void DemandCell::showInput()
{
    m_dots->setLevel(demandCellLevel(m_input));
    m_label->setColour(demandCellLabelMuted(m_input) ? RDColor::muted : RDColor::secondary);
    m_label->setText(demandCellLabel(m_input));
    setToolTip(plainToolTip(demandCellHelp(m_input)));
}

RivalChips::RivalChips(const Input &input, QWidget *parent)
    : QWidget(parent), m_input(input), m_none(oppRowText(text::dash, 11, QFont::Normal, RDColor::muted, this))
{
    setObjectName(QStringLiteral("rivalChips"));
    auto *row = bareRow(this, 4);
    row->addWidget(m_none);
    row->addStretch(1);
    m_chips.setPlacer(boxPlacer(row, 1));
    showInput();
}

void RivalChips::setInput(const Input &input)
{
    if (input == m_input)
        return;
    m_input = input;
    showInput();
}

void RivalChips::showInput()
{
    m_none->setVisible(m_input.isEmpty());
    QStringList keys;
    for (const OpportunityRow::Rival &rival : m_input) {
        // A rival is its place on the results page; the app there may change.
        const QString key = QString::number(rival.position);
        if (keys.contains(key))
            continue;
        m_chips.ensure(key, [this, &rival] { return new OppRivalChip(rival, this); })->setInput(rival);
        keys.append(key);
    }
    m_chips.reconcile(keys);
}

QList<OppRivalChip *> RivalChips::chips() const
{
    return m_chips.widgets();
}

ListingCell::ListingCell(const Input &input, QWidget *parent)
    : QWidget(parent), m_input(input), m_check(new SymbolGlyph(QStringLiteral("checkmark"), 9.5, input.colour, this)),
      m_plus(new SymbolGlyph(QStringLiteral("plus"), 9.5, RDColor::bad, this)),
      m_text(oppRowText(QString(), 12, QFont::Normal, input.colour, this))
{
    setObjectName(QStringLiteral("listingCell"));
    auto *line = bareRow(this, 4);
    line->addWidget(m_check);
    line->addWidget(m_plus);
    line->addWidget(m_text, 1);
    line->addStretch(0);
    // The missing words stand after the plus, before the closing stretch.
    m_words.setPlacer(boxPlacer(line, 3));
    showInput();
}

void ListingCell::setInput(const Input &input)
{
    if (input == m_input)
        return;
    m_input = input;
    showInput();
}

void ListingCell::showInput()
{
    using Kind = ListingCellContent::Kind;
    const Kind kind = m_input.kind;
    auto *line = static_cast<QBoxLayout *>(layout());
    m_check->setVisible(kind == Kind::check);
    m_check->setColour(m_input.colour);
    m_plus->setVisible(kind == Kind::missing);
    m_text->setVisible(kind != Kind::missing);
    m_text->setColour(m_input.colour);
    m_text->setText(kind == Kind::missing ? QString() : m_input.text);
    QStringList keys;
    if (kind == Kind::missing) {
        for (const QString &word : m_input.words) {
            if (keys.contains(word))
                continue;
            m_words.ensure(word, [this, &word] {
                auto *chip = new CapsuleLabel(
                    word, {uiFont(11.5, QFont::Medium), RDColor::bad, missingWordFill, 1.0, 5, 1, false}, this);
                chip->setObjectName(QStringLiteral("missingWord"));
                return chip;
            });
            keys.append(word);
        }
    }
    m_words.reconcile(keys);
    // The label takes the line when it shows; the missing words keep their widths and the closing
    // stretch takes the rest.
    line->setStretchFactor(m_text, kind == Kind::missing ? 0 : 1);
    line->setStretch(line->count() - 1, kind == Kind::missing ? 1 : 0);
    setToolTip(m_input.tooltip.isEmpty() ? QString() : plainToolTip(m_input.tooltip));
}

TableHeader::TableHeader(bool showIcons, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("oppTableHeader"));
    auto *row = bareRow(this, oppColumn::spacing);
    row->setContentsMargins(4, 9, 4, 9);
    if (showIcons) {
        auto *spacer = new QWidget(this);
        spacer->setFixedSize(oppColumn::icon, 1);
        row->addWidget(spacer);
    }
    row->addWidget(makeColumnLabel(QStringLiteral("Search"), this), 1);
    const auto titled = [this, row](const QString &title, int width, Qt::Alignment alignment, const QString &tip) {
        TextLabel *label = makeColumnLabel(title);
        label->setAlignment(alignment | Qt::AlignVCenter);
        QWidget *cell = oppColumnCell(label, width, alignment, this);
        cell->setToolTip(plainToolTip(tip));
        row->addWidget(cell);
    };
    titled(QStringLiteral("You"), oppColumn::you, Qt::AlignHCenter, QStringLiteral("Your median rank over the last five days"));
    titled(QStringLiteral("Demand"), oppColumn::demand, Qt::AlignLeft,
           QStringLiteral("How early Apple suggests it as people type: the earlier, the more it's searched"));
    titled(QStringLiteral("To beat"), oppColumn::toBeat, Qt::AlignLeft,
           QStringLiteral("Ratings of the other apps at #1, #2 and #3"));
    titled(QStringLiteral("Names"), oppColumn::names, Qt::AlignRight,
           QStringLiteral("Apps in the top 5 with the search as an exact phrase in their name"));
    titled(QStringLiteral("Listed"), oppColumn::listed, Qt::AlignLeft,
           QStringLiteral("Whether your title, subtitle and keywords field have the search's words"));
}

KeywordRow::KeywordRow(const Input &input, QWidget *parent)
    : QAbstractButton(parent), m_input(input), m_layout(bareRow(this, oppColumn::spacing))
{
    const OpportunityRow &row = input.row;
    setObjectName(QStringLiteral("keywordRow"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(row.term);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_layout->setContentsMargins(4, 8, 4, 8);
    m_term = oppRowText(row.term, 13, QFont::Medium, RDColor::ink, this);
    m_term->setObjectName(QStringLiteral("termText"));
    m_term->setMinimumWidth(60);
    m_layout->addWidget(m_term, 1);
    m_rank = new RankCell({row.shownRank(), row.rank, row.best30});
    m_layout->addWidget(oppColumnCell(m_rank, oppColumn::you, Qt::AlignHCenter, this));
    m_demand = new DemandCell(row.demand);
    m_layout->addWidget(oppColumnCell(m_demand, oppColumn::demand, Qt::AlignLeft, this));
    m_rivals = new RivalChips(row.rivalsToBeat());
    m_layout->addWidget(oppColumnCell(m_rivals, oppColumn::toBeat, Qt::AlignLeft, this));
    m_exact = oppRowText(QString::number(row.exactRivals), 12.5, QFont::Normal, exactRivalsColour(row.exactRivals), nullptr);
    m_exact->setObjectName(QStringLiteral("exactRivals"));
    m_exact->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_layout->addWidget(oppColumnCell(m_exact, oppColumn::names, Qt::AlignRight, this));
    m_listing = new ListingCell(listingCellContent(row));
    m_layout->addWidget(oppColumnCell(m_listing, oppColumn::listed, Qt::AlignLeft, this));
    showIcon();
}

void KeywordRow::setInput(const Input &input)
{
    if (input == m_input)
        return;
    const bool sameIcon = input.app.has_value() == m_input.app.has_value()
                          && (!input.app || appIdentity(*input.app) == appIdentity(*m_input.app));
    m_input = input;
    const OpportunityRow &row = input.row;
    setAccessibleName(row.term);
    m_term->setText(row.term);
    m_rank->setInput({row.shownRank(), row.rank, row.best30});
    m_demand->setInput(row.demand);
    m_rivals->setInput(row.rivalsToBeat());
    m_exact->setColour(exactRivalsColour(row.exactRivals));
    m_exact->setText(QString::number(row.exactRivals));
    m_listing->setInput(listingCellContent(row));
    if (!sameIcon)
        showIcon();
}

void KeywordRow::showIcon()
{
    if (m_icon) {
        retireWidget(m_icon);
        m_icon = nullptr;
    }
    if (!m_input.app)
        return;
    m_icon = new RowAppIcon(appIdentity(*m_input.app), oppColumn::icon, this);
    m_layout->insertWidget(0, m_icon);
}

QSize KeywordRow::sizeHint() const
{
    return m_layout->sizeHint();
}

QSize KeywordRow::minimumSizeHint() const
{
    return m_layout->minimumSize();
}

void KeywordRow::paintEvent(QPaintEvent *)
{
    if (!m_hover)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), RDColor::accentSoft.color(0.5));
}

void KeywordRow::enterEvent(QEnterEvent *event)
{
    m_hover = true;
    update();
    QAbstractButton::enterEvent(event);
}

void KeywordRow::leaveEvent(QEvent *event)
{
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace velmora::opportunities
