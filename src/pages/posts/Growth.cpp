/*
 * Shows a period's downloads as headline tiles, a chart and a posts table, or a single card on how
 * to connect when there are neither days nor posts. The constructor, setInput and setToday all end
 * in refresh, which cuts the days to the period, feeds tiles and chart from that cut and hands the
 * table the uncut posts with the period's bounds. The chart is made the first time the period
 * holds a day and then fed in place. GrowthTiles lays out its own tiles and picks one row or two
 * from its width.
 */
#include "pages/posts/Growth.h"

#include "design/Card.h"
#include "design/Fonts.h"
#include "design/TextLabel.h"
#include "pages/posts/GrowthChart.h"
#include "pages/posts/GrowthModel.h"
#include "pages/posts/PostsTable.h"
#include "platform/SystemInfo.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace velmora::posts {

namespace {

constexpr int kTileSpacing = 10;

} // namespace

GrowthTiles::GrowthTiles(const GrowthTotals &totals, QWidget *parent) : QWidget(parent), m_grid(new QGridLayout(this))
{
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(kTileSpacing);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setTotals(totals);
}

void GrowthTiles::setTotals(const GrowthTotals &totals)
{
    const std::vector<MktTileText> texts = growthTiles(totals);
    // Tiles are kept by label: an unchanged tile stays as it is.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Tiles are matched by position, and one stays only while its whole content is equal; a
        // changed figure means a new tile.
        if (int(i) < m_tiles.size() && m_tiles.at(int(i))->tile() == texts[i])
            continue;
        auto *tile = new MktTile(texts[i], this);
        if (int(i) < m_tiles.size()) {
            // The old tile leaves the grid and its place in m_tiles goes to the new one, so
            // arrange below never meets a deleted pointer.
            m_grid->removeWidget(m_tiles.at(int(i)));
            delete m_tiles.at(int(i));
            m_tiles[int(i)] = tile;
        } else {
            m_tiles.append(tile);
        }
    }
    // Needed after any replacement, since a new tile has no grid cell yet.
    arrange(m_oneRow);
}

// Takes all tiles out and places them again by index. The fourth tile, index 3, goes to row 0,
// column 3 in one row, and to row 1, column 1 in two.
void GrowthTiles::arrange(bool oneRow)
{
    m_oneRow = oneRow;
    for (MktTile *tile : std::as_const(m_tiles))
        m_grid->removeWidget(tile);
    for (int i = 0; i < m_tiles.size(); ++i) {
        m_grid->addWidget(m_tiles.at(i), oneRow ? 0 : i / 2, oneRow ? i : i % 2);
        // A child made after its parent came on screen starts hidden.
        m_tiles.at(i)->show();
    }
    // With two rows, columns 2 and 3 go back to stretch 0; otherwise these empty columns would
    // still claim a share of the width.
    for (int c = 0; c < 4; ++c)
        m_grid->setColumnStretch(c, oneRow || c < 2 ? 1 : 0);
}

void GrowthTiles::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Uses size hints, not current widths, so the result does not depend on the present
    // arrangement. Each tile counts for at most 260: four hints of 200 need 800 + 30 = 830, so a
    // width of 829 gives two rows.
    int needed = kTileSpacing * (int(m_tiles.size()) - 1);
    for (const MktTile *tile : std::as_const(m_tiles))
        needed += std::min(tile->sizeHint().width(), 260);
    const bool oneRow = needed <= width();
    if (oneRow != m_oneRow)
        arrange(oneRow);
}

Growth::Growth(const GrowthData &data, const QString &first, const QString &last, QWidget *parent)
    : QWidget(parent)
    , m_data(data)
    , m_first(first)
    , m_last(last)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_emptyCard = makeMktCard(this);
    m_emptyCard->contentLayout()->setSpacing(8);
    m_emptyCard->contentLayout()->addWidget(new TextLabel(QStringLiteral("No download data yet"), uiFont(13, QFont::DemiBold), RDColor::ink, m_emptyCard));
    auto *explain = new TextLabel(
        QStringLiteral("Downloads by App Store source, proceeds and campaign links come from App Store Connect. Connect it in "
                       "Settings and this ")
            + machineNoun() + QStringLiteral(" sends them every day, with up to a year of history."),
        mktCalloutFont(), RDColor::secondary, m_emptyCard);
    explain->setLines(TextLabel::Lines::wrap);
    m_emptyCard->contentLayout()->addWidget(explain);
    outer->addWidget(m_emptyCard);

    m_body = new QWidget(this);
    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    m_onlyPosts = new TextLabel(QStringLiteral("No downloads yet, only posts. Connect App Store Connect in Settings to see "
                                               "downloads, sources and proceeds next to them."),
                                mktCalloutFont(), RDColor::secondary, m_body);
    m_onlyPosts->setLines(TextLabel::Lines::wrap);
    column->addWidget(m_onlyPosts);
    // Tiles and table start empty; refresh at the end of the constructor gives them their real
    // input.
    m_tiles = new GrowthTiles(GrowthTotals{}, m_body);
    column->addWidget(m_tiles);
    m_chartCard = makeMktCard(m_body);
    column->addWidget(m_chartCard);
    m_table = new PostsTable({}, QString(), QString(), {}, m_body);
    auto *tableBox = new QVBoxLayout;
    tableBox->setContentsMargins(0, 8, 0, 0);
    tableBox->addWidget(m_table);
    column->addLayout(tableBox);
    outer->addWidget(m_body);
    refresh();
}

void Growth::setInput(const GrowthData &data, const QString &first, const QString &last)
{
    m_data = data;
    m_first = first;
    m_last = last;
    refresh();
}

void Growth::setLinkOpener(LinkOpener opener)
{
    m_table->setLinkOpener(std::move(opener));
}

// The date reaches the chart only through its constructor, so the chart is deleted and refresh
// makes another if the period holds a day. The pointer must be cleared, because refresh reads it
// to choose between feeding and making.
void Growth::setToday(const QDate &today)
{
    if (today == m_today)
        return;
    m_today = today;
    if (m_chart) {
        delete m_chart;
        m_chart = nullptr;
    }
    refresh();
}

void Growth::refresh()
{
    const bool nothing = m_data.days.empty() && m_data.posts.empty();
    m_emptyCard->setVisible(nothing);
    m_body->setVisible(!nothing);
    // Looks at all days, not just the period's, so a period without days does not bring up the
    // hint. With no posts either, the hidden body covers it.
    m_onlyPosts->setVisible(m_data.days.empty());

    const std::vector<Day> days = daysInRange(m_data.days, m_first, m_last);
    m_tiles->setTotals(GrowthTotals::fromDays(days));
    if (days.empty()) {
        // A chart made earlier stays alive behind the hidden card and is fed again once a period
        // has days.
        m_chartCard->hide();
    } else {
        std::vector<Post> posts = postsInRange(m_data.posts, m_first, m_last);
        if (m_chart) {
            m_chart->setInput({ days, std::move(posts), m_data.releases });
        } else {
            m_chart = new GrowthChart({ days, std::move(posts), m_data.releases }, m_today, m_chartCard);
            m_chartCard->contentLayout()->addWidget(m_chart);
        }
        m_chartCard->show();
    }
    m_table->setInput(m_data.posts, m_first, m_last, m_data.impact);
    // Cards have come or gone, so the layout around this widget has to ask for its size again.
    updateGeometry();
}

} // namespace velmora::posts
