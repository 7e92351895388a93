/*
 * Shows written reviews in a card: their count, a bar for each star, the words found in them, the
 * review rows and a line on their source. New data enters through setInput, which feeds the top
 * block first, then marks the star rows and fills the list. A click on a star row goes through
 * setStarFilter, which changes the marks and the list but leaves the top block as it is. The
 * filter is held in m_stars, outside the star rows, so that it outlives them when makeTop builds
 * new ones.
 */
#include "pages/ratings/Reviews.h"

#include "design/CardPainter.h"
#include "design/FlowLayout.h"
#include "design/FocusRing.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/KeyedColumn.h"
#include "design/LeadBlockLayout.h"
#include "design/PlainButton.h"
#include "design/PlainText.h"
#include "design/TextLabel.h"
#include "pages/ratings/RatingsModel.h"
#include "pages/ratings/RatingsTexts.h"
#include "pages/ratings/ReviewRow.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora::ratings {

namespace {

constexpr std::size_t kMostReviews = 100;

// One star row: "5★", a bar of the count against the largest, the count; a click filters the list.
class StarRow final : public QAbstractButton
{
public:
    // The scale must be at least 1, since paintEvent divides by it; makeTop sees to that. It is
    // the same for the five rows, so their bars can be compared with each other.
    StarRow(int star, std::int64_t count, std::int64_t scale, QWidget *parent)
        : QAbstractButton(parent)
        , m_star(star)
        , m_count(count)
        , m_scale(scale)
    {
        setFixedHeight(18);
        setCursor(Qt::PointingHandCursor);
    }
    // The name and tip tell what the next click does: a row that is on offers every review again,
    // a row that is off offers its own star.
    void setOn(bool on)
    {
        m_on = on;
        setNameAndTip(this, on ? QStringLiteral("Show every review") : QStringLiteral("Only %1-star reviews").arg(m_star));
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect());
        if (m_on) {
            QPainterPath back;
            back.addRoundedRect(box, 4, 4);
            painter.fillPath(back, RDColor::ink.color(0.06));
        }
        painter.setFont(uiFont(11, QFont::Normal, 0, true));
        painter.setPen(RDColor::secondary.color());
        painter.drawText(QRectF(4, 0, 24, box.height()), Qt::AlignLeft | Qt::AlignVCenter, QString::number(m_star) + QStringLiteral("★"));
        painter.drawText(QRectF(box.width() - 32, 0, 28, box.height()), Qt::AlignRight | Qt::AlignVCenter, QString::number(m_count));
        // The track takes what the star label on the left and the count on the right leave. In the
        // 220-point column it is 220 - 36 - 40 = 144 points wide, and max keeps it from going
        // negative in a narrower row.
        const QRectF track(36, box.center().y() - 3.5, std::max(0.0, box.width() - 36 - 40), 7);
        QPainterPath trackPath;
        trackPath.addRoundedRect(track, 3.5, 3.5);
        painter.fillPath(trackPath, RDColor::ink.color(0.08));
        // A negative count is drawn as none, and the share stays within the track. A count of 30
        // against a scale of 120 gives 0.25, which fills 36 of 144 points.
        const double share = std::clamp(double(std::max<std::int64_t>(m_count, 0)) / double(m_scale), 0.0, 1.0);
        if (share > 0) {
            QPainterPath fill;
            fill.addRoundedRect(QRectF(track.left(), track.top(), track.width() * share, track.height()), 3.5, 3.5);
            painter.fillPath(fill, RDColor::warn.color());
        }
        if (showsFocusRing(this))
            paintFocusRing(painter, box, 4);
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        // Return is tried first; a key the helper doesn't take goes on to QAbstractButton, which
        // presses on Space.
        if (!pressOnReturn(this, event))
            QAbstractButton::keyPressEvent(event);
    }

private:
    int m_star;
    std::int64_t m_count, m_scale;
    bool m_on = false;
};

// A review word: highlighted while it is not a tracked search.
class WordChip final : public QWidget
{
public:
    // Whether the word is tracked is fixed here: it picks the text colour now, and the fill and
    // outline in paintEvent. A change of tracking therefore needs a new chip, which makeTop
    // creates.
    WordChip(const RatingsReviewWord &word, QWidget *parent)
        : QWidget(parent)
        , m_tracked(word.tracked)
    {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(6, 3, 6, 3);
        row->setSpacing(3);
        auto *text = new TextLabel(word.word, uiFont(11), word.tracked ? RDColor::secondary : RDColor::ink, this);
        text->setKeepsIdealWidth(true);
        row->addWidget(text);
        auto *count = new TextLabel(QString::number(word.reviews), uiFont(10, QFont::Normal, 0, true), RDColor::muted, this);
        count->setKeepsIdealWidth(true);
        row->addWidget(count);
        setToolTip(plainToolTip(QString::number(word.reviews) + (word.reviews == 1 ? QStringLiteral(" review") : QStringLiteral(" reviews"))
                                + QStringLiteral(", avg ") + starsAverageText(word.stars)
                                + (word.tracked ? QStringLiteral(", already a tracked search") : QStringLiteral(", not a tracked search"))));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // The pen is one point wide and centred on the path, so the half-point inset keeps the
        // whole outline inside the widget.
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
        if (!m_tracked)
            painter.fillPath(path, ratingsTint().color());
        painter.setPen(QPen(m_tracked ? RDColor::border.color() : ratingsColour().color(0.5), 1));
        painter.drawPath(path);
    }

private:
    bool m_tracked;
};

// The framed list behind the review rows, with a one-point rule in the gap between two rows (its
// layout's spacing).
class ReviewList final : public QWidget
{
public:
    explicit ReviewList(QWidget *parent)
        : QWidget(parent)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // As a card without a shadow, so that a list of a hundred reviews costs its outline, not its area.
        QPainter painter(this);
        paintCard(painter, QRectF(rect()), CardLook{8, RDColor::page.color(), RDColor::border.color(0.5), 1, 0});
        const QColor rule = RDColor::border.color();
        const QLayout *rows = layout();
        // Starts at the second row, so there is no rule above the first or below the last.
        // QRect::bottom() is the last line inside a rectangle: for a row at 0 that is 50 high it
        // is 49, so the rule goes at 50 and the next row begins at 51. Another layout spacing
        // would need another rule position.
        for (int i = 1; i < rows->count(); ++i) {
            const QRect above = rows->itemAt(i - 1)->geometry();
            painter.fillRect(QRect(above.left(), above.bottom() + 1, above.width(), 1), rule);
        }
    }
};

// Finds the tracked app a review belongs to. The result is empty when the review names no app or
// names one that isn't in the list, and the row then has no app icon.
std::optional<TrackedApp> reviewApp(const Review &review, const QList<TrackedApp> &apps)
{
    if (!review.appId)
        return std::nullopt;
    for (const TrackedApp &app : apps) {
        if (app.id == *review.appId)
            return app;
    }
    return std::nullopt;
}

} // namespace

std::vector<Review> shownReviews(const std::vector<Review> &reviews, std::optional<int> stars)
{
    std::vector<Review> shown;
    for (const Review &review : reviews) {
        // The limit counts the reviews that match, not those looked at: with a filter on 1 star, a
        // hundred reviews of 5 stars at the front don't use it up.
        if (shown.size() == kMostReviews)
            break;
        if (!stars || review.rating == *stars)
            shown.push_back(review);
    }
    return shown;
}

// Just a total of 1 takes the singular, so 0 reads as a plural. The period is left out when it
// covers all time.
QString reviewsCountText(std::int64_t total, OverviewPeriod period)
{
    QString text = groupedIntegerText(total) + (total == 1 ? QStringLiteral(" written review") : QStringLiteral(" written reviews"));
    if (period != OverviewPeriod::all)
        text += QStringLiteral(" in the ") + overviewPeriodTitle(period).toLower();
    return text;
}

Reviews::Reviews(const Input &input, QWidget *parent)
    : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *card = new GrowthCard(std::nullopt, std::nullopt, std::nullopt, this);
    outer->addWidget(card);
    QVBoxLayout *body = card->bodyLayout();
    body->setSpacing(12);
    m_top = new DrawnBlock<TopInput>(QStringLiteral("reviewsTop"), {}, card);
    body->addWidget(m_top);
    m_list = new ReviewList(card);
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(10, 0, 10, 0);
    // Leaves the one-point gap in which ReviewList paints its rules.
    m_listLayout->setSpacing(1);
    m_rows.setPlacer(boxPlacer(m_listLayout));
    body->addWidget(m_list);
    m_source = new TextLabel(QString(), uiFont(10), RDColor::muted, card);
    m_source->setLines(TextLabel::Lines::wrap);
    body->addWidget(m_source);
    // Comes last, because it uses the top block, the list with its placer, and the source label
    // made above.
    setInput(input);
}

void Reviews::setInput(const Input &input)
{
    // m_fed lets the first input through even if it equals the default m_input; without it an
    // empty first input would return here and the card would never be filled.
    if (m_fed && input == m_input)
        return;
    m_fed = true;
    m_input = input;
    const Payload &data = m_input.shown;
    const OverviewPeriod period = m_input.period;
    const StarTally tally = starTally(data.reviewStars);
    // Has to come before the loop below: star rows made by makeTop start switched off, and the
    // loop gives them the filter that is still in force.
    m_top->setInput(TopInput{data.reviewStars, data.words, period}, [this](const TopInput &input) { return makeTop(input); });
    // Rows run from 5 stars down, so index 0 stands for 5 and index 4 for 1. Without a filter
    // m_stars equals no number and every row is off. The cast holds because makeTop appends
    // nothing but StarRow objects.
    for (int i = 0; i < m_starRows.size(); ++i)
        static_cast<StarRow *>(m_starRows[i].data())->setOn(m_stars == 5 - i);
    m_list->setVisible(tally.total > 0);
    fillList();

    QString source;
    // With Connect the text names no country, since those reviews cover every one. Otherwise it
    // names the feed's country, and the hint about Connect depends on whether the app is a
    // competitor.
    if (data.hasConnect) {
        source = QStringLiteral("Reviews from App Store Connect, every country, with your replies.");
    } else {
        source = QStringLiteral("Apple's public feed: the newest 500 written reviews in ") + data.country.toUpper() + QLatin1Char('.')
                 + (data.isCompetitor ? QStringLiteral(" App Store Connect adds every country, for your own apps.")
                                      : QStringLiteral(" Connect App Store Connect in Settings for every country and your replies, plus "
                                                       "ratings per 1,000 downloads."));
    }
    m_source->setText(source);
}

QWidget *Reviews::makeTop(const TopInput &input)
{
    // Drops the previous block's rows before anything else. When there are no reviews the early
    // return below leaves the list empty, and the loops over it do nothing.
    m_starRows.clear();
    auto *top = new QWidget;
    auto *column = new QVBoxLayout(top);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    const StarTally tally = starTally(input.reviewStars);
    auto *header = new QHBoxLayout;
    header->addWidget(new TextLabel(QStringLiteral("Reviews"), uiFont(14, QFont::DemiBold), RDColor::ink, top), 0, Qt::AlignBaseline);
    header->addStretch();
    auto *count = new TextLabel(reviewsCountText(tally.total, input.period), uiFont(11), RDColor::secondary, top);
    count->setKeepsIdealWidth(true);
    header->addWidget(count, 0, Qt::AlignBaseline);
    column->addLayout(header);

    if (tally.total <= 0) {
        auto *none = new TextLabel(input.period == OverviewPeriod::all
                                       ? QStringLiteral("No written reviews yet. They load with the daily App Store check.")
                                       : QStringLiteral("No written reviews in the ") + overviewPeriodTitle(input.period).toLower() + QLatin1Char('.'),
                                   uiFont(11), RDColor::secondary, top);
        none->setAlignment(Qt::AlignCenter);
        column->addSpacing(16);
        column->addWidget(none);
        column->addSpacing(16);
        return top;
    }
    // The words take the width beside the star column; where they would get less than their widest
    // chip or line there (a narrow window), they go below it.
    auto *row = new QWidget(top);
    row->setObjectName(QStringLiteral("reviewsStarsAndWords"));
    auto *rowLayout = new LeadBlockLayout(24, 0, row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    auto *starColumn = new QWidget(row);
    starColumn->setObjectName(QStringLiteral("reviewsStars"));
    starColumn->setFixedWidth(220);
    auto *starLayout = new QVBoxLayout(starColumn);
    starLayout->setContentsMargins(0, 0, 0, 0);
    starLayout->setSpacing(3);
    // Starts at 1 so that a star row never divides by zero. Counts of 10, 0, 5, 20 and 80 for 1 to
    // 5 stars give a scale of 80, and the 4-star bar fills a quarter of its track.
    std::int64_t scale = 1;
    for (std::int64_t n : input.reviewStars)
        scale = std::max(scale, n);
    for (int star = 5; star >= 1; --star) {
        // Counts are stored from 1 star up, so 5 stars reads index 4. A list with fewer than five
        // entries gives 0 for the stars it lacks.
        const std::int64_t n = std::size_t(star - 1) < input.reviewStars.size() ? input.reviewStars[std::size_t(star - 1)] : 0;
        auto *starRow = new StarRow(star, n, scale, starColumn);
        // Sets the first name and tip; setInput switches the filtered row on once the block is
        // made.
        starRow->setOn(false);
        // A click on the star already filtered by clears the filter. m_stars is read at the time
        // of the click, so the same connection serves both cases.
        connect(starRow, &QAbstractButton::clicked, this, [this, star] {
            setStarFilter(m_stars == star ? std::nullopt : std::optional<int>(star));
        });
        m_starRows.append(starRow);
        starLayout->addWidget(starRow);
    }
    rowLayout->addWidget(starColumn);
    if (!input.words.empty()) {
        auto *words = new QWidget(row);
        words->setObjectName(QStringLiteral("reviewsWords"));
        auto *wordsLayout = new QVBoxLayout(words);
        wordsLayout->setContentsMargins(0, 0, 0, 0);
        wordsLayout->setSpacing(6);
        wordsLayout->addWidget(new TextLabel(QStringLiteral("Their words"), uiFont(11), RDColor::secondary, words));
        auto *chips = new QWidget(words);
        auto *flow = new FlowLayout(5, chips);
        for (const RatingsReviewWord &word : input.words)
            flow->addWidget(new WordChip(word, chips));
        wordsLayout->addWidget(chips);
        auto *note = new TextLabel(QStringLiteral("Highlighted words aren't in a tracked search yet."), uiFont(10), RDColor::muted, words);
        note->setLines(TextLabel::Lines::wrap);
        wordsLayout->addWidget(note);
        rowLayout->addWidget(words);
        // Measured after the chips and the note are added, as they decide how narrow the words can
        // get.
        rowLayout->setBesideFrom(words->minimumSizeHint().width());
    }
    column->addWidget(row);
    return top;
}

// Leaves the top block alone, so the star row that was clicked stays the same widget and keeps its
// focus.
void Reviews::setStarFilter(std::optional<int> stars)
{
    if (stars == m_stars)
        return;
    m_stars = stars;
    for (int i = 0; i < m_starRows.size(); ++i)
        static_cast<StarRow *>(m_starRows[i].data())->setOn(m_stars == 5 - i);
    fillList();
}

QList<ReviewRow *> Reviews::rows() const
{
    // isVisibleTo asks whether the list would show if this widget did, so the answer is right
    // before the page is on screen, when isVisible would still be false.
    return m_list->isVisibleTo(this) ? m_rows.widgets() : QList<ReviewRow *>();
}

// Empty while there are no written reviews, because makeTop then makes no star rows.
QList<QAbstractButton *> Reviews::starRows() const
{
    QList<QAbstractButton *> rows;
    for (const QPointer<QAbstractButton> &row : m_starRows)
        rows.append(row.data());
    return rows;
}

void Reviews::fillList()
{
    // Each review keeps its row, and with it whether it is open, while the filter and new data shift
    // which reviews are shown.
    QStringList keys;
    if (starTally(m_input.shown.reviewStars).total > 0) {
        for (const Review &review : shownReviews(m_input.shown.reviews, m_stars)) {
            // Rows are keyed by review id, so a repeated id is skipped: the first review keeps the
            // row, and its key is listed once.
            if (keys.contains(review.id))
                continue;
            // Tells a row just made, which already holds this review, from a kept one that still
            // needs the new data.
            bool made = false;
            ReviewRow *row = m_rows.ensure(review.id, [&] {
                made = true;
                return new ReviewRow({ review, reviewApp(review, m_input.apps) }, m_list);
            });
            if (!made)
                row->setInput({ review, reviewApp(review, m_input.apps) });
            keys << review.id;
        }
    }
    // The keys are in the order shown, and there are none when the tally is empty.
    m_rows.reconcile(keys);
    // The rules between rows are painted by the list itself from the rows' positions, so it has to
    // repaint when rows come, go or move.
    m_list->update();
}

} // namespace velmora::ratings
