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

// One rival's ratings on a pale capsule with its icon.
class OppRivalChip final : public QWidget
{
public:
    OppRivalChip(const OpportunityRow::Rival &rival, QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("rivalChip"));
        auto *row = bareRow(this, 3);
        row->setContentsMargins(3, 2, 6, 2);
        row->addWidget(new AppStoreIcon(oppIconUrl(rival.iconUrl), 15, this));
        const bool big = rivalChipIsBig(rival);
        auto *count = oppRowText(compactRatingCount(rival.reviews), 11.5, big ? QFont::DemiBold : QFont::Normal,
                                 big ? RDColor::bad : RDColor::ink, this);
        count->setObjectName(QStringLiteral("rivalCount"));
        count->setKeepsIdealWidth(true);
        row->addWidget(count);
        setToolTip(plainToolTip(rivalChipHelp(rival)));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintCapsule(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), RDColor::track.color(0.7));
    }
};

// A small symbol and a label in one colour.
QWidget *oppCheckLabel(const QString &text, DynamicColor colour, QWidget *parent)
{
    auto *check = new QWidget(parent);
    auto *row = bareRow(check, 4);
    row->addWidget(new SymbolGlyph(QStringLiteral("checkmark"), 9.5, colour, check));
    row->addWidget(oppRowText(text, 12, QFont::Normal, colour, check), 1);
    return check;
}

} // namespace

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

RankCell::RankCell(std::optional<qint64> median, std::optional<qint64> today, std::optional<qint64> best, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("rankCell"));
    auto *column = bareColumn(this, 1);
    column->addWidget(new RankChip(median, 40, this), 0, Qt::AlignHCenter);
    if (const std::optional<QString> line = rankCellTodayLine(median, today)) {
        auto *todayLabel = oppRowText(*line, 10.5, QFont::Normal, RDColor::muted, this);
        todayLabel->setObjectName(QStringLiteral("rankToday"));
        todayLabel->setAlignment(Qt::AlignCenter);
        column->addWidget(todayLabel, 0, Qt::AlignHCenter);
    }
    setToolTip(plainToolTip(rankCellHelp(median, today, best)));
}

DemandCell::DemandCell(const std::optional<OpportunityRow::Demand> &demand, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("demandCell"));
    auto *row = bareRow(this, 6);
    row->addWidget(new search::DemandDots(demandCellLevel(demand), this));
    auto *label = oppRowText(demandCellLabel(demand), 11.5, QFont::Normal,
                             demandCellLabelMuted(demand) ? RDColor::muted : RDColor::secondary, this);
    label->setObjectName(QStringLiteral("demandLabel"));
    row->addWidget(label, 1);
    setToolTip(plainToolTip(demandCellHelp(demand)));
}

RivalChips::RivalChips(const QList<OpportunityRow::Rival> &rivals, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("rivalChips"));
    auto *row = bareRow(this, 4);
    if (rivals.isEmpty())
        row->addWidget(oppRowText(text::dash, 11, QFont::Normal, RDColor::muted, this));
    for (const OpportunityRow::Rival &rival : rivals)
        row->addWidget(new OppRivalChip(rival, this));
    row->addStretch(1);
}

ListingCell::ListingCell(const OpportunityRow &row, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("listingCell"));
    auto *line = bareRow(this, 4);
    const ListingCellContent content = listingCellContent(row);
    switch (content.kind) {
    case ListingCellContent::Kind::text:
        line->addWidget(oppRowText(content.text, 12, QFont::Normal, content.colour, this), 1);
        break;
    case ListingCellContent::Kind::check:
        line->addWidget(oppCheckLabel(content.text, content.colour, this), 1);
        break;
    case ListingCellContent::Kind::missing:
        line->addWidget(new SymbolGlyph(QStringLiteral("plus"), 9.5, RDColor::bad, this));
        for (const QString &word : content.words) {
            auto *chip = new CapsuleLabel(
                word, {uiFont(11.5, QFont::Medium), RDColor::bad, missingWordFill, 1.0, 5, 1, false}, this);
            chip->setObjectName(QStringLiteral("missingWord"));
            line->addWidget(chip);
        }
        line->addStretch(1);
        break;
    }
    if (!content.tooltip.isEmpty())
        setToolTip(plainToolTip(content.tooltip));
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

KeywordRow::KeywordRow(const OpportunityRow &row, const std::optional<TrackedApp> &app, QWidget *parent)
    : QAbstractButton(parent), m_row(row), m_layout(bareRow(this, oppColumn::spacing))
{
    setObjectName(QStringLiteral("keywordRow"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(row.term);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_layout->setContentsMargins(4, 8, 4, 8);
    if (app)
        m_layout->addWidget(new RowAppIcon(appIdentity(*app), oppColumn::icon, this));
    auto *term = oppRowText(row.term, 13, QFont::Medium, RDColor::ink, this);
    term->setObjectName(QStringLiteral("termText"));
    term->setMinimumWidth(60);
    m_layout->addWidget(term, 1);
    m_layout->addWidget(oppColumnCell(new RankCell(row.shownRank(), row.rank, row.best30), oppColumn::you,
                                      Qt::AlignHCenter, this));
    m_layout->addWidget(oppColumnCell(new DemandCell(row.demand), oppColumn::demand, Qt::AlignLeft, this));
    m_layout->addWidget(oppColumnCell(new RivalChips(row.rivalsToBeat()), oppColumn::toBeat, Qt::AlignLeft, this));
    auto *names = oppRowText(QString::number(row.exactRivals), 12.5, QFont::Normal, exactRivalsColour(row.exactRivals), nullptr);
    names->setObjectName(QStringLiteral("exactRivals"));
    names->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_layout->addWidget(oppColumnCell(names, oppColumn::names, Qt::AlignRight, this));
    m_layout->addWidget(oppColumnCell(new ListingCell(row), oppColumn::listed, Qt::AlignLeft, this));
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
