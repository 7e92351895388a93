#include "pages/shared/overview/MilestonesSection.h"

#include "design/AppIdentity.h"
#include "design/DayText.h"
#include "design/Fonts.h"
#include "design/Symbols.h"
#include "design/TextLabel.h"
#include "design/chart/ChartMarks.h"
#include "pages/shared/AppStoreIcon.h"
#include "pages/shared/SmallViews.h"
#include "pages/shared/overview/HomeWidgets.h"
#include "pages/shared/overview/LifetimeTexts.h"
#include "store/TextFormats.h"

#include <QPainter>
#include <QPainterPath>

namespace velmora::overview {

namespace {

constexpr int kDayColumn = 96;

// The dot of a milestone with its symbol, and the line that joins it to the next row.
class TimelineMark final : public QWidget
{
public:
    TimelineMark(QString symbol, DynamicColor dot, bool line, QWidget *parent)
        : QWidget(parent), m_symbol(std::move(symbol)), m_dot(dot), m_line(line)
    {
        setFixedWidth(20);
        setMinimumHeight(line ? 30 : 20);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (m_line)
            painter.fillRect(QRectF(9, 20, 2, height() - 20), RDColor::secondary.color(0.3));
        painter.setBrush(m_dot.color());
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QRectF(0, 0, 20, 20));
        drawSymbol(painter, m_symbol, QRectF(0, 0, 20, 20), 11, QColor(Qt::white));
    }

private:
    QString m_symbol;
    DynamicColor m_dot;
    bool m_line;
};

// The empty dashed circle of the next milestone.
class NextCircle final : public QWidget
{
public:
    explicit NextCircle(QWidget *parent) : QWidget(parent) { setFixedSize(20, 20); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(chart::makePen(BrandColor::ube.color(), {2, {3, 2.5}, Qt::FlatCap, Qt::MiterJoin, 10}));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRectF(1, 1, 18, 18));
    }
};

QWidget *dayLabel(const QString &text, const QFont &font, DynamicColor colour, QWidget *parent)
{
    auto *holder = new QWidget(parent);
    holder->setFixedWidth(kDayColumn);
    auto *column = bareColumn(holder, 0);
    column->setContentsMargins(0, 4, 0, 0);
    column->addWidget(new TextLabel(text, font, colour, holder));
    column->addStretch(1);
    return holder;
}

QWidget *milestoneRow(const AppLifetime::Milestone &milestone, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = bareRow(row, 12);
    layout->addWidget(dayLabel(dayText(milestone.date, DayYear::shown), uiFont(12), RDColor::secondary, row));
    layout->addWidget(new TimelineMark(milestoneSymbol(milestone.key),
                                       milestoneDotIsYellow(milestone.key) ? BrandColor::yellow : BrandColor::purple, true, row));
    auto *words = new QWidget(row);
    auto *wordsRow = bareRow(words, 6);
    wordsRow->setContentsMargins(0, 2, 0, 12);
    wordsRow->addWidget(new TextLabel(milestone.label, uiFont(13.5, QFont::Medium), RDColor::ink, words), 0, Qt::AlignTop);
    if (milestone.detail)
        wordsRow->addWidget(new TextLabel(*milestone.detail, uiFont(12.5), RDColor::secondary, words), 0, Qt::AlignTop);
    if (milestone.search && !milestone.search->isEmpty())
        wordsRow->addWidget(new SearchChip(*milestone.search, std::nullopt, std::nullopt, words), 0, Qt::AlignTop);
    wordsRow->addStretch(1);
    layout->addWidget(words, 1);
    return row;
}

QWidget *nextMilestoneRow(const MilestoneTexts &texts, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = bareRow(row, 12);
    layout->addWidget(dayLabel(QStringLiteral("NEXT"), uiFont(10.5, QFont::Medium, 0.8, true), BrandColor::ube, row));
    layout->addWidget(new NextCircle(row), 0, Qt::AlignTop);
    auto *words = new QWidget(row);
    auto *column = bareColumn(words, 2);
    column->setContentsMargins(0, 2, 0, 0);
    column->addWidget(new TextLabel(texts.first, uiFont(13.5, QFont::DemiBold), BrandColor::ube, words));
    auto *detail = new TextLabel(texts.second, uiFont(12), RDColor::secondary, words);
    wrapLines(detail);
    column->addWidget(detail);
    layout->addWidget(words, 1);
    return row;
}

QWidget *appHeader(const LifetimeEntry &entry, int iconSize, qreal fontSize, DynamicColor colour, QWidget *parent)
{
    auto *header = new QWidget(parent);
    auto *row = bareRow(header, 8);
    row->addWidget(new AppStoreIcon(appIconUrl(entry.app.iconUrl), iconSize, header));
    row->addWidget(new TextLabel(shortAppName(entry.app.name), uiFont(fontSize, QFont::DemiBold), colour, header), 1);
    return header;
}

} // namespace

MilestonesSection::MilestonesSection(const QList<LifetimeEntry> &entries, QWidget *parent)
    : QWidget(parent)
{
    auto *column = bareColumn(this, 14);
    column->addWidget(new SectionHeading(QStringLiteral("What have you hit so far?"), latestMilestoneText(entries), std::nullopt, this));
    auto *card = new HomeCard(14, this);
    auto *blocks = new QWidget(card);
    auto *row = bareRow(blocks, 0);
    for (int i = 0; i < int(entries.size()); ++i) {
        const LifetimeEntry &entry = entries.at(i);
        if (i > 0)
            row->addWidget(new HomeDivider(Qt::Vertical, blocks));
        if (!entry.lifetime)
            continue;
        auto *block = new QWidget(blocks);
        auto *blockColumn = bareColumn(block, 0);
        blockColumn->setContentsMargins(20, 20, 20, 20);
        if (entries.size() >= 2) {
            blockColumn->addWidget(appHeader(entry, 22, 13.5, RDColor::ink, block));
            blockColumn->addSpacing(12);
        }
        for (const AppLifetime::Milestone &milestone : entry.lifetime->milestones)
            blockColumn->addWidget(milestoneRow(milestone, block));
        if (const auto next = nextMilestoneText(*entry.lifetime))
            blockColumn->addWidget(nextMilestoneRow(*next, block));
        blockColumn->addStretch(1);
        row->addWidget(block, 1);
    }
    card->contentLayout()->addWidget(blocks);
    column->addWidget(card);
}

WaitingCard::WaitingCard(const QList<LifetimeEntry> &entries, QWidget *parent)
    : QWidget(parent)
{
    auto *outer = bareColumn(this, 0);
    auto *card = new HomeCard(14, this);
    outer->addWidget(card);
    auto *column = card->contentLayout();
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(10);
    for (const LifetimeEntry &entry : entries) {
        auto *row = new QWidget(card);
        auto *layout = bareRow(row, 12);
        layout->addWidget(new AppStoreIcon(appIconUrl(entry.app.iconUrl), 32, row));
        auto *words = new QWidget(row);
        auto *wordsColumn = bareColumn(words, 2);
        wordsColumn->addWidget(new TextLabel(shortAppName(entry.app.name), uiFont(13.5, QFont::DemiBold), RDColor::ink, words));
        auto *note = new TextLabel(kWaitingText, uiFont(11), RDColor::secondary, words);
        wrapLines(note);
        wordsColumn->addWidget(note);
        layout->addWidget(words, 1);
        column->addWidget(row);
    }
}

} // namespace velmora::overview
