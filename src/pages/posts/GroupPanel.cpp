#include "pages/posts/GroupPanel.h"

#include "design/Buttons.h"
#include "design/Fonts.h"
#include "design/PlainText.h"
#include "design/TextLabel.h"
#include "pages/posts/CampaignModel.h"
#include "pages/posts/MarketingStyle.h"
#include "pages/posts/MarketingTexts.h"
#include "pages/shared/overview/OverviewMarks.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace velmora::posts {

namespace {

constexpr int kRankColumn = 58;
constexpr int kGapColumn = 40;

TextLabel *panelText(const QString &text, const QFont &font, DynamicColor colour, QWidget *parent)
{
    auto *label = new TextLabel(text, font, colour, parent);
    label->setKeepsIdealWidth(true);
    return label;
}

QWidget *panelSummaryLine(const QString &word, const Summary &summary, QWidget *parent)
{
    const SummaryLineText line = summaryLineText(word, summary);
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(panelText(line.word, mktSmallFont(), RDColor::secondary, row));
    layout->addWidget(panelText(line.up, mktSmallFont(line.upStrong ? QFont::DemiBold : QFont::Normal),
                                line.upStrong ? BrandColor::green : RDColor::secondary, row));
    layout->addWidget(panelText(line.down, mktSmallFont(line.downStrong ? QFont::DemiBold : QFont::Normal),
                                line.downStrong ? BrandColor::red : RDColor::secondary, row));
    layout->addWidget(panelText(line.steady, mktSmallFont(), RDColor::secondary, row));
    if (line.median)
        layout->addWidget(panelText(*line.median, mktSmallFont(), RDColor::secondary, row));
    return row;
}

TextLabel *panelRankCell(const RankCellText &cell, DynamicColor colour, QWidget *parent)
{
    auto *label = new TextLabel(cell.text, mktCalloutFont(), cell.tertiary ? MktColor::tertiary : colour, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFixedWidth(kRankColumn);
    if (cell.help)
        label->setToolTip(plainToolTip(*cell.help));
    return label;
}

void panelMoveCell(QHBoxLayout *row, const std::optional<RankStat> &stat, const QString &move,
                   std::optional<std::int64_t> delta, QWidget *parent)
{
    const MoveMarkerText marker = moveMarkerText(move, delta);
    const DynamicColor colour = toneColour(marker.tone);
    row->addWidget(panelRankCell(rankCellText(stat), colour, parent));
    auto *label = new TextLabel(marker.marker, mktSmallFont(QFont::DemiBold), colour, parent);
    label->setFixedWidth(kGapColumn - 4);
    row->addSpacing(4);
    row->addWidget(label);
}

QWidget *panelGap(QWidget *parent)
{
    auto *gap = new QWidget(parent);
    gap->setFixedWidth(kGapColumn);
    return gap;
}

} // namespace

GroupPanel::GroupPanel(const QString &title, const QString &hint, const KeywordGroup &group, std::int64_t afterDays,
                       const QMap<QString, Crowding> &crowding, QWidget *parent)
    : QWidget(parent)
    , m_group(group)
    , m_ordered(orderedKeywordMoves(group.keywords))
    , m_afterDays(afterDays)
    , m_crowding(crowding)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 6, 0, 0);
    column->setSpacing(6);

    auto *header = new QHBoxLayout;
    header->setSpacing(6);
    m_titleBlock = new QWidget(this);
    auto *titleRow = new QHBoxLayout(m_titleBlock);
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(0);
    auto *titleLabel = panelText(title, uiFont(13, QFont::DemiBold), RDColor::ink, m_titleBlock);
    titleLabel->setToolTip(plainToolTip(hint));
    titleRow->addWidget(titleLabel);
    titleRow->addWidget(panelText(QStringLiteral(" (") + QString::number(group.keywords.size()) + QLatin1Char(')'),
                                  uiFont(13), RDColor::secondary, m_titleBlock));
    header->addWidget(m_titleBlock, 0, Qt::AlignTop);
    header->addStretch(1);
    header->addSpacing(12);
    m_summaries = new QWidget(this);
    m_summaryLayout = new QBoxLayout(QBoxLayout::LeftToRight, m_summaries);
    m_summaryLayout->setContentsMargins(0, 0, 0, 0);
    m_summaryLayout->setSpacing(10);
    m_summaryLayout->addWidget(panelSummaryLine(QStringLiteral("Burst"), group.during, m_summaries), 0, Qt::AlignRight);
    if (afterDays >= 1)
        m_summaryLayout->addWidget(panelSummaryLine(QStringLiteral("Week on"), group.after, m_summaries), 0, Qt::AlignRight);
    header->addWidget(m_summaries, 0, Qt::AlignTop);
    column->addLayout(header);

    if (group.keywords.empty()) {
        auto *none = new TextLabel(QStringLiteral("No ranked searches in this group."), mktCalloutFont(), RDColor::secondary, this);
        column->addWidget(none);
        return;
    }

    auto *headings = new QHBoxLayout;
    headings->setSpacing(0);
    headings->addWidget(mktColumnHeading(QStringLiteral("Search"), Qt::AlignLeft | Qt::AlignVCenter, this), 1);
    for (const QString &heading : {QStringLiteral("Before"), QStringLiteral("Burst"), QStringLiteral("Week on")}) {
        TextLabel *label = mktColumnHeading(heading, Qt::AlignRight | Qt::AlignVCenter, this);
        label->setFixedWidth(kRankColumn);
        headings->addWidget(label);
        headings->addWidget(panelGap(this));
    }
    column->addLayout(headings);
    column->addSpacing(0);
    column->addWidget(new overview::HorizontalRule(this));
    m_rows = new QVBoxLayout;
    m_rows->setSpacing(0);
    column->addLayout(m_rows);
    fillRows();
}

void GroupPanel::expand()
{
    if (m_expanded)
        return;
    m_expanded = true;
    fillRows();
}

QStringList GroupPanel::shownTerms() const
{
    return m_shownTerms;
}

void GroupPanel::fillRows()
{
    if (!m_rows)
        return;
    const std::size_t shown = shownMoveCount(m_ordered.size(), m_expanded);
    // Rows already drawn stay; only the ones a click reveals are added.
    for (std::size_t i = std::size_t(m_shownTerms.size()); i < shown; ++i) {
        const KeywordMove &move = m_ordered[i];
        auto *row = new QWidget(this);
        row->setFixedHeight(24);
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto *term = new TextLabel(move.term, mktCalloutFont(), RDColor::ink, row);
        term->setToolTip(plainToolTip(termHelp(move, m_crowding)));
        layout->addWidget(term, 1);
        layout->addWidget(panelRankCell(rankCellText(move.before), RDColor::secondary, row));
        layout->addWidget(panelGap(row));
        panelMoveCell(layout, move.during, move.duringMove, move.duringDelta, row);
        if (m_afterDays < 1) {
            auto *pending = new TextLabel(QStringLiteral("\u2026"), mktCalloutFont(), MktColor::tertiary, row);
            pending->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            pending->setFixedWidth(kRankColumn);
            layout->addWidget(pending);
            layout->addWidget(panelGap(row));
        } else {
            panelMoveCell(layout, move.after, move.afterMove, move.afterDelta, row);
        }
        m_rows->addWidget(row);
        m_shownTerms << move.term;
    }
    const std::optional<QString> more = moreMovesText(m_ordered.size(), m_expanded);
    if (more && !m_more) {
        m_more = new RDLink(*more, this);
        m_more->setFont(mktCalloutFont(QFont::DemiBold));
        connect(m_more, &QAbstractButton::clicked, this, &GroupPanel::expand);
        static_cast<QVBoxLayout *>(layout())->addWidget(m_more, 0, Qt::AlignHCenter);
    } else if (!more && m_more) {
        m_more->deleteLater();
        m_more = nullptr;
    }
}

void GroupPanel::arrangeSummaries()
{
    // Side by side while the header has room for them, else stacked at the right.
    const int room = width() - m_titleBlock->sizeHint().width() - 12 - 6;
    int wide = 0;
    for (int i = 0; i < m_summaryLayout->count(); ++i)
        wide += m_summaryLayout->itemAt(i)->sizeHint().width() + (i ? m_summaryLayout->spacing() : 0);
    const auto direction = wide <= room ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (m_summaryLayout->direction() != direction) {
        m_summaryLayout->setDirection(direction);
        m_summaryLayout->setSpacing(direction == QBoxLayout::LeftToRight ? 10 : 2);
    }
}

void GroupPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrangeSummaries();
}

} // namespace velmora::posts
