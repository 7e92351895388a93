/*
 * Builds the card that lists when ratings arrived, or a short text when there are none. For each
 * arrival, arrivalRow first settles the texts and which parts to show, and arrivalRowWidget then
 * lays them out from left to right, so the wording is changed in the model and the spacing here.
 * Each row is filed in a chunked column under a key made from its app and day. The post chips draw
 * themselves, and their size hint and painting share one set of measures.
 */
#include "pages/ratings/Arrivals.h"

#include "design/AppIdentity.h"
#include "design/AppViews.h"
#include "design/ChunkedColumn.h"
#include "design/DistinctKey.h"
#include "design/Fonts.h"
#include "design/Headers.h"
#include "design/PlainText.h"
#include "design/Symbols.h"
#include "design/TextLabel.h"
#include "pages/ratings/Stars.h"
#include "pages/shared/AppStoreIcon.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace velmora::ratings {

namespace {

// Limits the text alone: with the 27 pixels of symbol, gap and margins around it, a chip's width
// hint reaches 197.
constexpr qreal kArrivalPostWidth = 170;

// A marketing post of the day: the megaphone and the post's text on one line, at most 170 wide.
class ArrivalPostChip final : public QWidget
{
public:
    ArrivalPostChip(const QString &text, QWidget *parent)
        : QWidget(parent)
        , m_text(boundedText(text))
    {
        setToolTip(plainToolTip(m_text));
        // The size hint is the upper limit for the width, so in a tight row the chip shrinks and
        // its text is cut short, but it does not stretch.
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    }

    // The width is a 6 margin, the 12 wide symbol, a gap of 3, the text and another 6. paintEvent
    // repeats these numbers, so both have to change together.
    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(uiFont(11));
        const qreal textWidth = std::min(kArrivalPostWidth, metrics.horizontalAdvance(m_text) + 1);
        return QSize(int(std::ceil(6 + 12 + 3 + textWidth + 6)), int(std::ceil(metrics.height() + 4)));
    }
    QSize minimumSizeHint() const override { return QSize(40, sizeHint().height()); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 4, 4);
        painter.fillPath(path, RDColor::track.color(0.6));
        const QColor colour = RDColor::secondary.color();
        drawSymbol(painter, QStringLiteral("megaphone"), QRectF(6, 0, 12, height()), 11, colour);
        const QFont font = uiFont(11);
        painter.setFont(font);
        painter.setPen(colour);
        // The text starts at 6 + 12 + 3 = 21 and leaves 6 free on the right, which makes 27 in
        // all. It is shortened to the real width, which can be smaller than the hint.
        const QRectF textRect(21, 0, width() - 27, height());
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                         elidedLine(QFontMetricsF(font), m_text, textRect.width()));
    }

private:
    QString m_text;
};

// For labels whose width follows their text, unlike the date and count, which have fixed widths.
TextLabel *arrivalText(const QString &text, const QFont &font, DynamicColor colour, QWidget *parent)
{
    auto *label = new TextLabel(text, font, colour, parent);
    label->setKeepsIdealWidth(true);
    return label;
}

QWidget *arrivalRowWidget(const ArrivalRowModel &model, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 6, 0, 6);
    layout->setSpacing(10);
    // The icon appears when arrivalRow found the arrival's app among the tracked ones; otherwise
    // the row starts with the date.
    if (model.app) {
        auto *icon = new AppStoreIcon(appIconUrl(model.app->iconUrl), 16, row);
        icon->setToolTip(plainToolTip(model.app->name));
        layout->addWidget(icon, 0, Qt::AlignVCenter);
    }
    auto *date = new TextLabel(model.date, uiFont(12, QFont::Normal, 0, true), RDColor::secondary, row);
    // The fixed widths here and on the count keep both columns aligned from row to row, whatever
    // the length of their texts.
    date->setFixedWidth(48);
    layout->addWidget(date);
    auto *count = new TextLabel(model.count, uiFont(14, QFont::DemiBold, 0, true), model.countMuted ? RDColor::muted : RDColor::ink, row);
    count->setFixedWidth(36);
    layout->addWidget(count);
    // Drawn stars are kept for an exact value; an average, an unknown value and a removal are
    // written out as text.
    if (model.starsKind == ArrivalRowModel::StarsKind::exact) {
        auto *stars = new QWidget(row);
        auto *starsRow = new QHBoxLayout(stars);
        starsRow->setContentsMargins(0, 0, 0, 0);
        starsRow->setSpacing(5);
        starsRow->addWidget(new Stars(model.stars, 10, stars), 0, Qt::AlignVCenter);
        if (model.each)
            starsRow->addWidget(arrivalText(QStringLiteral("each"), uiFont(12), RDColor::secondary, stars));
        layout->addWidget(stars);
    } else {
        // Removed and unknown ratings are muted, while an average keeps the stronger colour and
        // the number style used for the date and count.
        const bool quiet = model.starsKind != ArrivalRowModel::StarsKind::average;
        layout->addWidget(arrivalText(model.starsText, uiFont(12, QFont::Normal, 0, !quiet), quiet ? RDColor::muted : RDColor::secondary, row));
    }
    if (!model.chips.empty()) {
        auto *chips = new QWidget(row);
        auto *chipsRow = new QHBoxLayout(chips);
        chipsRow->setContentsMargins(0, 0, 0, 0);
        chipsRow->setSpacing(6);
        for (const ArrivalChip &chip : model.chips) {
            TextLabel *label = arrivalText(chip.text, uiFont(11, QFont::Normal, 0, true), RDColor::secondary, chips);
            // The tooltip carries the country's name and change, which matters most for a lone
            // country, whose chip shows just the flag.
            label->setToolTip(plainToolTip(chip.help));
            chipsRow->addWidget(label);
        }
        if (model.moreCountries)
            chipsRow->addWidget(arrivalText(*model.moreCountries, uiFont(11), RDColor::muted, chips));
        layout->addWidget(chips);
    }
    // The stretch takes up the spare width and so pushes the release tag and posts to the right
    // edge; the fixed 6 keeps a gap when nothing is spare.
    layout->addStretch(1);
    layout->addSpacing(6);
    if (model.release)
        layout->addWidget(new RDTag(*model.release, RDColor::ink, row), 0, Qt::AlignVCenter);
    for (const QString &post : model.posts)
        layout->addWidget(new ArrivalPostChip(post, row), 0, Qt::AlignVCenter);
    return row;
}

} // namespace

// Everything is built once, here, from the arrivals passed in. The widgets get a parent as they
// are made, so Qt deletes them along with this one.
Arrivals::Arrivals(const std::vector<Arrival> &arrivals, bool flags, const QList<TrackedApp> &apps, OverviewPeriod period,
                   QWidget *parent)
    : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *card = new GrowthCard(QStringLiteral("When ratings came in"), std::nullopt,
                                QStringLiteral("Stars are worked out from Apple's running average, so a star tap with no review counts too."),
                                this);
    outer->addWidget(card);
    if (arrivals.empty()) {
        auto *empty = new TextLabel(arrivalsEmptyText(period), uiFont(12), RDColor::secondary, card);
        empty->setLines(TextLabel::Lines::wrap);
        empty->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        auto *box = new QWidget(card);
        auto *boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(0, 16, 0, 16);
        empty->setParent(box);
        boxLayout->addWidget(empty);
        card->bodyLayout()->addWidget(box);
        // The card ends with the text, so no list is created for an empty period.
        return;
    }
    // A long period of daily arrivals is thousands of rows.
    auto *list = new ChunkedColumn(card);
    // The app and day key a row; a day that comes twice keeps each row apart.
    DistinctKeys keys;
    for (const Arrival &arrival : arrivals) {
        // An arrival without an app id leaves the first part empty, so its day alone forms the
        // key.
        const QString key = keys.take(partsKey({ arrival.appId.value_or(QString()), arrival.date }));
        list->ensure<QWidget>(key, [&](QWidget *parent) { return arrivalRowWidget(arrivalRow(arrival, flags, apps), parent); });
    }
    // The key list is complete only after the loop, so the column receives it once, at this point.
    list->reconcile(keys.list());
    card->bodyLayout()->addWidget(list);
}

} // namespace velmora::ratings
