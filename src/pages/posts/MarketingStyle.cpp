/*
 * Turns the marketing views' tones, lanes and series numbers into colours and builds the small
 * widgets those views are made of. The widgets keep dynamic colours and ask for a concrete one
 * when they paint or measure, not when they are built. Setters compare with the stored values
 * first and then ask for a repaint, plus a new layout where the size can change. Links pass
 * through postLink before a button exists for them, and the click goes to a LinkOpener that the
 * button holds.
 */
#include "pages/posts/MarketingStyle.h"

#include "design/CapsuleTag.h"
#include "design/Card.h"
#include "design/CardPainter.h"
#include "design/Fonts.h"
#include "design/LinkPointer.h"
#include "design/PlainText.h"
#include "design/Symbols.h"
#include "design/TextLabel.h"
#include "design/WebAddress.h"
#include "pages/posts/MarketingWords.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace velmora::posts {

DynamicColor toneColour(MktTone tone)
{
    switch (tone) {
    case MktTone::orange:
        return MktColor::orange;
    case MktTone::ube:
        return BrandColor::ube;
    case MktTone::green:
        return BrandColor::green;
    case MktTone::red:
        return BrandColor::red;
    case MktTone::tertiary:
        return MktColor::tertiary;
    case MktTone::ink:
        return RDColor::ink;
    case MktTone::secondary:
        // Leaves the switch for the return below, which also catches a value outside the
        // enumeration. Without a default case, a compiler can warn when a new tone is not handled
        // here.
        break;
    }
    return RDColor::secondary;
}

DynamicColor growthSeriesColour(int series)
{
    switch (series) {
    case 0:
        return BrandColor::ube;
    case 1:
        return BrandColor::ube.withAlpha(0.45);
    case 2:
        return MktColor::teal.withAlpha(0.75);
    case 3:
        return MktColor::gray.withAlpha(0.55);
    // Series 4 lands here, as does a number outside the range, so an unexpected index still gets a
    // colour.
    default:
        return MktColor::gray.withAlpha(0.28);
    }
}

DynamicColor laneColour(LaneColour colour)
{
    switch (colour) {
    case LaneColour::ink:
        return RDColor::ink.withAlpha(0.75);
    case LaneColour::ube:
        return BrandColor::ube;
    case LaneColour::muted:
        return RDColor::muted;
    case LaneColour::secondary:
        break;
    }
    return RDColor::secondary;
}

QFont mktSmallFont(QFont::Weight weight)
{
    return uiFont(11.5, weight);
}

QFont mktCalloutFont(QFont::Weight weight)
{
    return uiFont(12.5, weight);
}

MktChip::MktChip(const QString &text, DynamicColor tint, DynamicColor fill, QWidget *parent)
    : MktChip(text, tint, fill, uiFont(11.5, QFont::Medium), QSize(6, 2), parent)
{
}

MktChip::MktChip(const QString &text, DynamicColor tint, DynamicColor fill, QFont font, QSize padding, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_tint(tint)
    , m_fill(fill)
    , m_font(std::move(font))
    , m_padding(padding)
{
    // With a fixed policy a layout gives the chip exactly its sizeHint, so the capsule hugs its
    // text instead of stretching with the row.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void MktChip::setChip(const QString &text, DynamicColor tint, DynamicColor fill)
{
    if (text == m_text && tint == m_tint && fill == m_fill)
        return;
    // Font and padding are set at construction and stay, so the text alone decides the size. A
    // change of colours therefore needs a repaint but no new layout.
    const bool resized = text != m_text;
    m_text = text;
    m_tint = tint;
    m_fill = fill;
    if (resized)
        updateGeometry();
    update();
}

CapsuleStyle MktChip::style() const
{
    // Built afresh on each call from the dynamic colours. Both sizeHint and paintEvent use it,
    // which keeps the measured capsule and the painted one on the same font and padding.
    return CapsuleStyle { m_fill.color(), std::nullopt, m_font, m_tint.color(), qreal(m_padding.width()), qreal(m_padding.height()) };
}

QSize MktChip::sizeHint() const
{
    return capsuleSize(m_text, style());
}

void MktChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintCapsule(painter, QRectF(rect()), m_text, style());
}

MktChip *platformChip(const QString &platform, bool ubeForReddit, QWidget *parent)
{
    // Starts without text and with stand-by colours; setPlatformChip fills them in, so a new chip
    // and an updated one take the same path.
    auto *chip = new MktChip(QString(), RDColor::secondary, RDColor::secondary, parent);
    setPlatformChip(chip, platform, ubeForReddit);
    return chip;
}

void setPlatformChip(MktChip *chip, const QString &platform, bool ubeForReddit)
{
    // A platform without an entry in the table shows its raw key. The colour test below uses the
    // key, not the label, so rewording a label does not affect it.
    const QString label = mktLabel(mktPlatformLabels(), platform);
    if (ubeForReddit && platform == u"reddit")
        chip->setChip(label, BrandColor::ube, BrandColor::ube.withAlpha(0.14));
    else
        chip->setChip(label, RDColor::secondary, RDColor::secondary.withAlpha(0.15));
}

MktTile::MktTile(const MktTileText &tile, QWidget *parent) : QWidget(parent), m_tile(tile)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(18, 14, 18, 14);
    column->setSpacing(6);
    column->addWidget(mktColumnHeading(tile.label, Qt::AlignLeft | Qt::AlignVCenter, this));
    auto *value = new TextLabel(tile.value, uiFont(26, QFont::DemiBold), RDColor::ink, this);
    value->setMinScale(0.6);
    column->addWidget(value);
    if (tile.note) {
        auto *note = new TextLabel(*tile.note, mktSmallFont(), RDColor::secondary, this);
        note->setLines(TextLabel::Lines::wrap);
        column->addWidget(note);
    }
    // Takes up spare height, so the texts stay at the top when a row makes the tile taller than
    // its content.
    column->addStretch();
    if (tile.help)
        setToolTip(plainToolTip(*tile.help));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void MktTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    CardLook look = restingCardLook(16);
    // The tile fills its whole rectangle and reserves no margin around the card, so there is no
    // room for a blurred shadow.
    look.shadowBlur = 0;
    paintCard(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), look);
}

Card *makeMktCard(QWidget *parent)
{
    auto *card = new Card(0, 16, parent);
    // The shadow margin is added on each side, so the 18 and 16 of padding count from the card's
    // visible edge and not from the widget's.
    card->contentLayout()->setContentsMargins(18 + kCardShadowMargin, 16 + kCardShadowMargin, 18 + kCardShadowMargin,
                                              16 + kCardShadowMargin);
    return card;
}

TextLabel *mktColumnHeading(const QString &text, Qt::Alignment alignment, QWidget *parent)
{
    auto *label = new TextLabel(text, uiFont(11, QFont::DemiBold), RDColor::muted, parent);
    label->setAlignment(alignment);
    return label;
}

PostLinkButton::PostLinkButton(const QUrl &url, LinkOpener opener, QWidget *parent) : QAbstractButton(parent), m_url(url)
{
    setToolTip(plainToolTip(QStringLiteral("Open post")));
    linkPointer(this);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The address is read from m_url at the moment of the click, which is why setUrl works without
    // a new connection. The opener is tested because calling an empty std::function throws.
    connect(this, &QAbstractButton::clicked, this, [this, opener = std::move(opener)] {
        if (opener)
            opener(m_url);
    });
}

QSize PostLinkButton::sizeHint() const
{
    return QSize(16, 16);
}

void PostLinkButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The symbol fades to 0.6 opacity while the button is held down, its one sign of a press.
    drawSymbol(painter, QStringLiteral("arrow.up.right.square"), QRectF(rect()), 13,
               BrandColor::ube.color(isDown() ? 0.6 : 1.0));
}

PostLinkButton *makePostLink(const std::optional<QString> &url, const LinkOpener &opener, QWidget *parent)
{
    // An absent or refused address gives a null pointer, so callers must test the result before
    // they add it to a layout or connect to it.
    const std::optional<QUrl> link = postLink(url);
    if (!link)
        return nullptr;
    // An empty opener is replaced here, so a button made this way has one to call.
    return new PostLinkButton(*link, opener ? opener : defaultLinkOpener(), parent);
}

LinkOpener defaultLinkOpener()
{
    return [](const QUrl &url) { openWebAddress(url); };
}

MktSymbol::MktSymbol(const QString &name, qreal pixelSize, DynamicColor colour, QSize frame, QWidget *parent)
    : QWidget(parent)
    , m_name(name)
    , m_pixelSize(pixelSize)
    , m_colour(colour)
{
    // The frame does not depend on the symbol, so setName can swap it with a repaint and no layout
    // pass.
    setFixedSize(frame);
}

void MktSymbol::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    update();
}

void MktSymbol::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawSymbol(painter, m_name, QRectF(rect()), m_pixelSize, m_colour.color());
}

} // namespace velmora::posts
