/*
 * Gathers what is known about one post into a PostCardData and shows it as a clickable card.
 * postCardData joins the post with its impact, its day's event and its traits, and the text
 * helpers turn that data into lines and hover help. PostCard builds its fixed parts once, and
 * showData then fills them on construction and on each changed input. The lift bars, the note, the
 * app icons and the traits are created when first needed and hidden afterwards rather than
 * deleted. The painted blocks measure and draw with the same figures, so a change to one of their
 * sizes has to be made in both places.
 */
#include "pages/posts/PostCard.h"

#include "design/AppViews.h"
#include "design/CardButton.h"
#include "design/DayText.h"
#include "design/Fonts.h"
#include "design/FunnelStep.h"
#include "design/LineText.h"
#include "design/PlainText.h"
#include "design/Popups.h"
#include "design/TextLabel.h"
#include "pages/posts/MarketingWords.h"
#include "pages/posts/PostsBlocks.h"

#include <QContextMenuEvent>
#include <QHash>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>
#include <algorithm>

namespace velmora::posts {

namespace {

// Labels start empty, since showData sets their text at the end of the card's constructor.
TextLabel *postCardLabel(qreal size, QFont::Weight weight, DynamicColor colour, QWidget *parent)
{
    return new TextLabel(QString(), uiFont(size, weight), colour, parent);
}

struct PostsBadgeLook
{
    DynamicColor fill;
    DynamicColor text;
};

// Chosen by the platform's key, not its label. Platforms without a look of their own share the
// neutral track colour.
PostsBadgeLook postsBadgeLook(const QString &key)
{
    if (key == QLatin1String("reddit"))
        return {RDColor::accentSoft, RDColor::accent};
    if (key == QLatin1String("lemon8"))
        return {funnelStepTint(FunnelStep::posts), funnelStepColor(FunnelStep::posts)};
    return {RDColor::track, RDColor::ink};
}

} // namespace

class PostsBadge final : public QWidget
{
public:
    PostsBadge(const QString &key, const QString &platform, QWidget *parent) : QWidget(parent)
    {
        setFixedSize(34, 34);
        setPlatform(key, platform);
    }

    void setPlatform(const QString &key, const QString &platform)
    {
        m_text = postBadgeText(key, platform);
        // The dynamic colours are stored as they are and turned into concrete ones in paintEvent,
        // so the badge need not be set again for a repaint in other colours.
        const PostsBadgeLook look = postsBadgeLook(key);
        m_fill = look.fill;
        m_ink = look.text;
        setToolTip(plainToolTip(platform));
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_fill.color());
        painter.drawRoundedRect(QRectF(rect()), 10, 10);
        painter.setFont(uiFont(11, QFont::Black));
        painter.setPen(m_ink.color());
        painter.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
    DynamicColor m_fill;
    DynamicColor m_ink;
};

// Downloads a day before, during and a week on, as three columns of bars standing on a 46-point slot.
class PostsLiftBars final : public QWidget
{
public:
    explicit PostsLiftBars(QWidget *parent) : QWidget(parent)
    {
        // Slot 46, gap 3, figure 16, gap 3 and label 14 make 82 in all. The text positions 49 and
        // 68 in paintEvent come from the same sums and must change along with them.
        setFixedHeight(46 + 3 + 16 + 3 + 14);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    // A card with both the before and the during figures.
    void setCard(const PostCardData &card)
    {
        m_card = card;
        setToolTip(plainToolTip(postLiftHelp(card)));
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Lift, before and during are read without a test. PostCard::showData keeps this valid: it
        // calls setCard only when all three are present and hides the bars otherwise.
        const Lift &lift = *m_card.lift;
        const double before = lift.before->value;
        const double during = lift.during->value;
        // A missing week-after counts 0 for the scale alone; its column is drawn as an outline
        // further down.
        const double after = lift.after ? lift.after->value : 0.0;
        // The tallest bar fills the slot: 2 before, 4 during and 3 after give heights of 23, 46
        // and 34.5. The floor of 0.1 keeps the division below valid when all three values are 0.
        const double scale = std::max({before, during, after, 0.1});
        const DynamicColor colour = funnelStepColor(FunnelStep::downloads);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Two gaps of 6 separate the three columns. A width of 312 gives columns of 100 that start
        // at 0, 106 and 212.
        const qreal column = (width() - 12) / 3.0;
        const auto draw = [&](int i, double value, double opacity, const QString &valueText, const QString &label, bool dashed) {
            const qreal x = i * (column + 6);
            // At least 3 points are drawn, so a day rate of 0 still shows as a sliver. The bar's
            // top is 46 - h because y grows downwards and the bars share a baseline.
            const qreal h = std::max(3.0, value * 46 / scale);
            const QRectF bar(x, 46 - h, column, h);
            if (dashed) {
                QPen pen(RDColor::muted.color(), 1, Qt::CustomDashLine);
                pen.setDashPattern({3, 3});
                painter.setPen(pen);
                // The painter still holds the fill of the bar drawn before, so it has to be
                // cleared for an outline. The half-point inset below keeps the one-point pen
                // inside the column.
                painter.setBrush(Qt::NoBrush);
                painter.drawRoundedRect(bar.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
            } else {
                painter.setPen(Qt::NoPen);
                painter.setBrush(colour.color(opacity));
                painter.drawRoundedRect(bar, 4, 4);
            }
            painter.setFont(uiFont(11.5, QFont::DemiBold, 0, true));
            painter.setPen(RDColor::ink.color());
            painter.drawText(QRectF(x, 49, column, 16), Qt::AlignCenter, valueText);
            painter.setFont(uiFont(10.5));
            painter.setPen(RDColor::muted.color());
            painter.drawText(QRectF(x, 68, column, 14), Qt::AlignCenter, label);
        };
        draw(0, before, 0.38, oneDecimal(before), QStringLiteral("Before"), false);
        draw(1, during, 1.0, oneDecimal(during), QStringLiteral("During"), false);
        // Until the week after is in, its column is a dashed outline as tall as the higher of the
        // other two bars, with the day the figure is due in place of a value. Its height is no
        // forecast.
        if (lift.after)
            draw(2, after, 0.38, oneDecimal(after), QStringLiteral("Week on"), false);
        else
            draw(2, std::max(before, during), 1.0, dayText(m_card.afterEnd.value_or(QString())), QStringLiteral("Week on"), true);
    }

private:
    PostCardData m_card;
};

// "Too soon" or "Not measured" on a soft track in place of the bars.
class PostsNoteBox final : public QWidget
{
public:
    explicit PostsNoteBox(QWidget *parent) : QWidget(parent)
    {
        setMinimumHeight(74);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    void setText(const QString &text)
    {
        m_text = text;
        // The text is painted and not held by a label, so assistive tools can read it only through
        // the accessible name.
        setAccessibleName(text);
        update();
    }
    // A plain widget without a layout has no size hint of its own, and the fixed vertical policy
    // takes its height from this one.
    QSize sizeHint() const override { return QSize(120, 74); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(RDColor::track.color(0.5));
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
        painter.setFont(uiFont(12, QFont::Medium));
        painter.setPen(RDColor::muted.color());
        painter.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
};

// A figure over its label, both painted by the block: the figure is never narrower than its text, the
// label may be cut.
class PostCardStat final : public QWidget
{
public:
    PostCardStat(DynamicColor colour, QWidget *parent)
        : QWidget(parent), m_colour(colour), m_figure(QString(), uiFont(22, QFont::Bold, 0, true), colour), m_label(QString(), uiFont(11), RDColor::muted)
    {
    }

    void setStat(const QString &value, const QString &label)
    {
        // Unchanged texts return early, which spares the surrounding layout a new pass.
        if (value == m_figure.text() && label == m_label.text())
            return;
        m_figure = LineText(value, uiFont(22, QFont::Bold, 0, true), m_colour);
        m_label = LineText(label, uiFont(11), RDColor::muted);
        setAccessibleName(value + QStringLiteral(" ") + label);
        updateGeometry();
        update();
    }

    QSize sizeHint() const override { return blockSize(m_figure.sizeHint(), m_label.sizeHint()); }
    // Only the label's part differs from sizeHint. With a figure 30 wide and a label 90 wide that
    // can shrink to 12, the block prefers 90 and accepts 30.
    QSize minimumSizeHint() const override { return blockSize(m_figure.sizeHint(), m_label.minimumSizeHint()); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const int figureHeight = m_figure.sizeHint().height();
        m_figure.paint(painter, QRect(0, 0, width(), figureHeight));
        m_label.paint(painter, QRect(0, figureHeight + 3, width(), m_label.sizeHint().height()));
    }

private:
    static QSize blockSize(const QSize &figure, const QSize &label)
    {
        // The gap of 3 is the same one paintEvent leaves between figure and label.
        return QSize(std::max(figure.width(), label.width()), figure.height() + 3 + label.height());
    }

    DynamicColor m_colour;
    LineText m_figure;
    LineText m_label;
};

// The searches that moved around the post's day, "▲ 2  ▼ 1" (or a dash) over "searches, 3 days", both
// lines painted against the right edge.
class PostCardRanks final : public QWidget
{
public:
    explicit PostCardRanks(QWidget *parent) : QWidget(parent), m_note(QStringLiteral("searches, 3 days"), uiFont(11), RDColor::muted) { }

    void setMoves(const std::optional<EventMoves> &moves)
    {
        // One or two figures are put back in every case. The size hints and paintEvent read the
        // first one without a test, so setMoves must run before the block is laid out; the card's
        // constructor sees to that through showData.
        m_figures.clear();
        if (!moves) {
            m_figures.emplace_back(text::dash, uiFont(12.5, QFont::DemiBold), RDColor::muted);
        } else {
            const QFont mono = uiFont(12.5, QFont::DemiBold, 0, true);
            // An arrow takes its good or bad colour only when something moved that way, so a 0
            // stays muted.
            m_figures.emplace_back(text::up + QStringLiteral(" ") + plainIntegerText(moves->up), mono, moves->up >= 1 ? RDColor::good : RDColor::muted);
            m_figures.emplace_back(text::down + QStringLiteral(" ") + plainIntegerText(moves->down), mono,
                                   moves->down >= 1 ? RDColor::bad : RDColor::muted);
        }
        QStringList names;
        for (const LineText &figure : m_figures)
            names << figure.text();
        // Reads like "▲ 2 ▼ 1, searches, 3 days", since the painted texts are otherwise out of
        // reach for assistive tools.
        setAccessibleName(names.join(QStringLiteral(" ")) + QStringLiteral(", ") + m_note.text());
        updateGeometry();
        update();
    }

    QSize sizeHint() const override
    {
        return QSize(std::max(figuresWidth(&LineText::sizeHint), m_note.sizeHint().width()), blockHeight(m_figures.front(), m_note));
    }
    // The note is never cut.
    QSize minimumSizeHint() const override
    {
        return QSize(std::max(figuresWidth(&LineText::minimumSizeHint), m_note.sizeHint().width()), blockHeight(m_figures.front(), m_note));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const int figureHeight = m_figures.front().sizeHint().height();
        // Starts far enough left for the last figure to end at the right edge. Figures of 30 and
        // 24 with a gap of 6 take 60, so in a width of 120 they start at 60 and 96. In a narrower
        // block the start stays at 0.
        int x = width() - std::min(width(), figuresWidth(&LineText::sizeHint));
        for (const LineText &figure : m_figures) {
            const int w = figure.sizeHint().width();
            figure.paint(painter, QRect(x, 0, w, figureHeight));
            x += w + kSpacing;
        }
        const QSize note = m_note.sizeHint();
        const int noteWidth = std::min(width(), note.width());
        m_note.paint(painter, QRect(width() - noteWidth, figureHeight + 3, noteWidth, note.height()));
    }

private:
    static constexpr int kSpacing = 6;

    static int blockHeight(const LineText &figure, const LineText &note) { return figure.sizeHint().height() + 3 + note.sizeHint().height(); }
    // The caller passes the LineText method to measure with, so preferred and minimum widths share
    // this loop. There is one gap fewer than figures, which relies on the list not being empty.
    int figuresWidth(QSize (LineText::*size)() const) const
    {
        int width = 0;
        for (const LineText &figure : m_figures)
            width += (figure.*size)().width();
        return width + kSpacing * int(m_figures.size() - 1);
    }

    std::vector<LineText> m_figures;
    LineText m_note;
};

// Fields without a source stay empty, and the card reads that absence as a dash, a note or an
// estimate. No widget is touched here, so the result can be compared with an earlier one before
// anything is redrawn.
PostCardData postCardData(const Post &post, const PostsModel &model, const QMap<QString, PlatformMedian> &medians,
                          const QList<TrackedApp> &apps)
{
    PostCardData card;
    card.post = post;
    card.platform = platformLabel(post.platform);
    card.sameDay = model.sameDayCount(post);
    card.estimated = model.estimate(post);
    const auto impact = model.impact.constFind(post.id);
    // A tracked figure needs a campaign token on the post and more than 0 downloads. Otherwise it
    // stays empty and postDownloadsValue falls back to the estimate.
    if (impact != model.impact.constEnd() && post.campaignToken && impact->tracked && impact->tracked->downloads > 0)
        card.tracked = impact->tracked->downloads;
    const Event *event = model.eventForPost(post);
    if (event) {
        // An event whose searches were not measured leaves the moves empty, so the card shows a
        // dash instead of "▲ 0 ▼ 0".
        const EventMoves moves = eventMoves(*event);
        if (moves.measured > 0)
            card.moves = moves;
        card.lift = downloadsLift(*event);
        card.afterEnd = event->windows.after.end;
    }
    // A gap of 2 days to the model's last day still counts as too soon and a gap of 3 no longer
    // does, unless the event is pending. The flag affects the wording only where the lift is
    // missing.
    card.tooSoon = daysBetween(post.postedOn, model.last) <= 2 || (event && event->status == QLatin1String("pending"));
    card.traits = traits(post, medians);
    card.apps = apps;
    return card;
}

QString postDayLine(const PostCardData &card)
{
    // The count includes the post itself, so 1 means it stood alone and 3 reads "1 of 3 that day".
    const QString same = card.sameDay == 1 ? QStringLiteral("the only post that day")
                                           : QStringLiteral("1 of ") + plainIntegerText(card.sameDay) + QStringLiteral(" that day");
    return weekdayDayText(card.post.postedOn) + QStringLiteral(" \u00B7 ") + same;
}

QString postDownloadsValue(const PostCardData &card)
{
    // The stat's label in showData makes the same choice between tracked and estimated, so the two
    // have to change together.
    if (card.tracked)
        return wholeNumberText(*card.tracked);
    return estimateText(card.estimated);
}

QString postRanksHelp(const PostCardData &card)
{
    if (!card.moves)
        return QStringLiteral("No ranks around this day yet");
    return plainIntegerText(card.moves->up) + QStringLiteral(" climbed and ") + plainIntegerText(card.moves->down) + QStringLiteral(" slipped of ")
           + plainIntegerText(card.moves->measured)
           + QStringLiteral(" searches in the 3 days from this post day, shared by every post that day");
}

QString postLiftHelp(const PostCardData &card)
{
    // The same three tests decide in showData whether bars or the note appear, so this help fits
    // whichever is visible. They also guard the reads below.
    if (!card.lift || !card.lift->before || !card.lift->during)
        return card.tooSoon ? QStringLiteral("Downloads after this post aren't in yet") : QStringLiteral("No daily downloads around this post");
    const Lift &lift = *card.lift;
    QString help = QStringLiteral("Downloads a day: the ") + plainIntegerText(lift.before->days) + QStringLiteral(" days before, ")
                   + plainIntegerText(lift.during->days) + QStringLiteral(" ")
                   + plural(lift.during->days, QStringLiteral("day"), QStringLiteral("days")) + QStringLiteral(" from this post day");
    // The sentence ends either with the length of the measured week after or with the day it is
    // due, matching the solid or dashed third column.
    if (lift.after)
        help += QStringLiteral(" and the ") + plainIntegerText(lift.after->days) + QStringLiteral(" days after");
    else
        help += QStringLiteral(", and the week after once it's in (") + dayText(card.afterEnd.value_or(QString())) + QStringLiteral(")");
    help += QStringLiteral(". Shared by the ")
            + (card.sameDay == 1 ? QStringLiteral("one post") : plainIntegerText(card.sameDay) + QStringLiteral(" posts"))
            + QStringLiteral(" that day.");
    return help;
}

QString postBadgeText(const QString &key, const QString &platform)
{
    static const QHash<QString, QString> badges{{QStringLiteral("tiktok"), QStringLiteral("TT")},    {QStringLiteral("reddit"), QStringLiteral("RD")},
                                                {QStringLiteral("instagram"), QStringLiteral("IG")}, {QStringLiteral("lemon8"), QStringLiteral("L8")},
                                                {QStringLiteral("youtube"), QStringLiteral("YT")},   {QStringLiteral("x"), QStringLiteral("X")}};
    const auto it = badges.constFind(key);
    // A platform without a listed badge takes the first two letters of its label in capitals, so
    // "Other" gives "OT".
    return it != badges.constEnd() ? *it : platform.left(2).toUpper();
}

PostCard::PostCard(const PostCardData &data, Open open, Copy copy, QWidget *parent)
    : QWidget(parent)
    , m_open(std::move(open))
    , m_copy(std::move(copy))
    , m_button(new RDCardButton(14, 16, this))
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_button);
    QVBoxLayout *column = m_button->contentLayout();
    column->setSpacing(10);

    m_header = new QHBoxLayout;
    // Badge and app icons sit in a box without a layout, because the icons are placed by hand to
    // overlap the badge's lower right corner.
    m_badgeBox = new QWidget(m_button);
    m_badge = new PostsBadge(data.post.platform, data.platform, m_badgeBox);
    m_header->addWidget(m_badgeBox);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    m_title = postCardLabel(13, QFont::DemiBold, RDColor::ink, m_button);
    titles->addWidget(m_title);
    m_day = postCardLabel(11, QFont::Normal, RDColor::muted, m_button);
    titles->addWidget(m_day);
    // The titles take the spare width, which keeps the chevron at the right edge.
    m_header->addLayout(titles, 1);
    m_header->addSpacing(4);
    m_header->addWidget(new RDCardChevron(m_button));
    column->addLayout(m_header);

    auto *stats = new QHBoxLayout;
    stats->setSpacing(18);
    m_views = new PostCardStat(RDColor::ink, m_button);
    // Bottom alignment lines up the small labels of the three blocks although their figures differ
    // in height.
    stats->addWidget(m_views, 0, Qt::AlignBottom);
    m_downloads = new PostCardStat(funnelStepColor(FunnelStep::downloads), m_button);
    stats->addWidget(m_downloads, 0, Qt::AlignBottom);
    stats->addStretch(1);
    m_ranks = new PostCardRanks(m_button);
    stats->addWidget(m_ranks, 0, Qt::AlignBottom);
    column->addLayout(stats);

    // The lift's bars or its note, then the traits, come in below when the card first has them.
    column->addStretch(1);

    // The link is read at the click, so new input changes the target without a new connection. A
    // card without a link ignores the click.
    connect(m_button, &QAbstractButton::clicked, this, [this] {
        if (m_link && m_open)
            m_open(*m_link);
    });
    // Calls showData and not setInput, whose comparison would skip data equal to a default
    // PostCardData and leave the blocks unfilled.
    showData(data);
}

void PostCard::setInput(const PostCardData &data)
{
    // Equal data stops here, so a refresh that changes nothing causes no layout or repaint.
    if (data == m_data)
        return;
    showData(data);
}

void PostCard::showData(const PostCardData &data)
{
    m_data = data;
    // Worked out again for each input. An address that postLink refuses leaves the link empty,
    // which turns off both the click and the menu entries.
    m_link = posts::postLink(data.post.url);
    m_button->setToolTip(plainToolTip(data.post.title));

    m_badge->setPlatform(data.post.platform, data.platform);
    std::vector<AppIdentity> identities;
    for (const TrackedApp &app : data.apps)
        identities.push_back(appIdentity(app));
    // Created on the first app and kept from then on. As a younger sibling of the badge it is
    // painted on top of it.
    if (!identities.empty() && !m_apps)
        m_apps = new AppIconStack({}, 15, m_badgeBox);
    if (m_apps) {
        m_apps->setApps(identities);
        // A child added to a parent that is already on screen stays hidden until it is shown, so
        // this call is needed for the first icons as well as for hiding them later.
        m_apps->setVisible(!identities.empty());
    }
    m_header->setSpacing(identities.empty() ? 10 : 13);
    if (identities.empty()) {
        m_badgeBox->setFixedSize(38, 38);
    } else {
        // Has to follow setApps, since the hint depends on the icons. A hint of 20 by 15 makes the
        // box 48 wide and puts the stack at 24, 23: it ends 4 below the 34-point badge and reaches
        // 10 past its right side.
        const QSize hint = m_apps->sizeHint();
        m_badgeBox->setFixedSize(34 + 4 + hint.width() / 2, 38);
        m_apps->setGeometry(34 + 4 - hint.width() / 2 - 4, 34 + 4 - hint.height(), hint.width(), hint.height());
    }
    m_title->setText(data.post.title);
    m_day->setText(postDayLine(data));

    m_views->setStat(compactNumber(postViews(data.post)), QStringLiteral("views"));
    m_downloads->setStat(postDownloadsValue(data), data.tracked ? QStringLiteral("tracked downloads") : QStringLiteral("extra downloads"));
    m_downloads->setToolTip(data.tracked ? QString() : QStringLiteral("Estimated from link and chart traffic after the post"));
    m_ranks->setMoves(data.moves);
    m_ranks->setToolTip(plainToolTip(postRanksHelp(data)));

    // The bars and the note share the place below the figures; the card shows the one its figures call for.
    QVBoxLayout *column = m_button->contentLayout();
    const bool measured = data.lift && data.lift->before && data.lift->during;
    if (measured) {
        if (!m_lift) {
            m_lift = new PostsLiftBars(m_button);
            // Index 2 is the place after the header and the stats. The note uses the same index;
            // whichever comes second pushes the other down, which does not show because a hidden
            // widget takes no room in a layout.
            column->insertWidget(2, m_lift);
        }
        m_lift->setCard(data);
    } else {
        if (!m_note) {
            m_note = new PostsNoteBox(m_button);
            column->insertWidget(2, m_note);
        }
        m_note->setText(data.tooSoon ? QStringLiteral("Too soon") : QStringLiteral("Not measured"));
        m_note->setToolTip(postLiftHelp(data));
    }
    // Both are switched on every update, so a card that goes from "Too soon" to measured swaps its
    // note for bars, and the reverse works too.
    if (m_lift)
        m_lift->setVisible(measured);
    if (m_note)
        m_note->setVisible(!measured);

    std::vector<FlowChip> chips;
    for (const Trait &trait : data.traits)
        chips.push_back({trait.text, trait.strong, trait.help});
    if (!chips.empty() && !m_traits) {
        m_traits = new FlowChips({}, m_button);
        // Goes in just before the closing stretch, so the traits stay below the bars or the note
        // in whatever order those were created.
        column->insertWidget(column->count() - 1, m_traits);
    }
    if (m_traits) {
        // An empty list is passed on too, so no old chips remain in the hidden row.
        m_traits->setChips(chips);
        m_traits->setVisible(!chips.empty());
    }
}

void PostCard::fillContextMenu(PopupMenu &menu) const
{
    // Without a link there is nothing to open or copy, so the menu gets neither entry.
    if (!m_link)
        return;
    // The card reads its own link and hooks when picked: a pick after a render retired the card, or the
    // page that holds it and its hooks, does nothing.
    menu.addAction(QStringLiteral("Open post"), [this] {
        if (m_open && m_link)
            m_open(*m_link);
    });
    menu.addAction(QStringLiteral("Copy link"), [this] {
        // Copies the percent-encoded form, so spaces and non-ASCII characters survive being pasted
        // elsewhere.
        if (m_copy && m_link)
            m_copy(m_link->toString(QUrl::FullyEncoded));
    });
}

void PostCard::contextMenuEvent(QContextMenuEvent *event)
{
    PopupMenu menu(*this);
    // The entries are made anew for each request and follow the link the card holds at that
    // moment.
    fillContextMenu(menu);
    menu.popUp(event->globalPos());
}

} // namespace velmora::posts
