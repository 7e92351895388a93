#pragma once

#include "design/Palette.h"
#include "design/CapsuleTag.h"
#include "pages/posts/CampaignModel.h"
#include "pages/posts/GrowthModel.h"

#include <QAbstractButton>
#include <QFont>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

namespace velmora {
class Card;
class TextLabel;
}

// The marketing views' shared look: colours, fonts and the chip, tile, card and link they are built of.
namespace velmora::posts {

// Opens a post's address; the views only hand it http(s) addresses with a host.
using LinkOpener = std::function<void(const QUrl &url)>;

namespace MktColor {
inline constexpr DynamicColor orange = dynamicColor(0xFF9500, 0xFF9F0A);
inline constexpr DynamicColor teal = dynamicColor(0x30B0C7, 0x40C8E0);
inline constexpr DynamicColor gray = dynamicColor(0x8E8E93, 0x98989D);
inline constexpr DynamicColor tertiary = dynamicColor(0x9A9CB0, 0x6E7194);
inline constexpr DynamicColor selectedRow = dynamicColor(0xE3F4F6, 0x133338);
} // namespace MktColor

DynamicColor toneColour(MktTone tone);
// The colour of a bar series (the four source groups, then "No source split"), opacity included.
DynamicColor growthSeriesColour(int series);
DynamicColor laneColour(LaneColour colour);

QFont mktSmallFont(QFont::Weight weight = QFont::Normal);
QFont mktCalloutFont(QFont::Weight weight = QFont::Normal);

// A capsule of text: 6 × 2 padding, the text in the tint, the capsule in the fill.
class MktChip : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MktChip)

public:
    MktChip(const QString &text, DynamicColor tint, DynamicColor fill, QWidget *parent = nullptr);
    // New words or colours for a chip that stays.
    void setChip(const QString &text, DynamicColor tint, DynamicColor fill);
    QString text() const { return m_text; }
    DynamicColor tint() const { return m_tint; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    MktChip(const QString &text, DynamicColor tint, DynamicColor fill, QFont font, QSize padding, QWidget *parent);
    void paintEvent(QPaintEvent *event) override;

private:
    CapsuleStyle style() const;

    QString m_text;
    DynamicColor m_tint;
    DynamicColor m_fill;
    QFont m_font;
    QSize m_padding;
};

// A chip of a post's platform ("TikTok"), in the secondary colour (Reddit in ube when asked).
MktChip *platformChip(const QString &platform, bool ubeForReddit, QWidget *parent);
void setPlatformChip(MktChip *chip, const QString &platform, bool ubeForReddit);

// A headline figure with its label, an optional note under it and hover help, on the card background.
class MktTile final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MktTile)

public:
    MktTile(const MktTileText &tile, QWidget *parent = nullptr);
    const MktTileText &tile() const { return m_tile; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    MktTileText m_tile;
};

// A card padded 18 × 16 around its content, the full width it is offered.
Card *makeMktCard(QWidget *parent);

// A column heading in the quiet caption style.
TextLabel *mktColumnHeading(const QString &text, Qt::Alignment alignment, QWidget *parent);

// The small "open post" symbol; it opens the address only through the opener it is given.
class PostLinkButton final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PostLinkButton)

public:
    PostLinkButton(const QUrl &url, LinkOpener opener, QWidget *parent = nullptr);
    const QUrl &url() const { return m_url; }
    // The address a click opens from now on; the button stays, with its focus.
    void setUrl(const QUrl &url) { m_url = url; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QUrl m_url;
};
// The link for a post's address when it is an http(s) address with a host; none otherwise.
PostLinkButton *makePostLink(const std::optional<QString> &url, const LinkOpener &opener, QWidget *parent);
// What the views open links with when no opener was handed to them: the desktop's browser.
LinkOpener defaultLinkOpener();

// A symbol in a fixed frame.
class MktSymbol final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MktSymbol)

public:
    MktSymbol(const QString &name, qreal pixelSize, DynamicColor colour, QSize frame, QWidget *parent = nullptr);
    void setName(const QString &name);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_name;
    qreal m_pixelSize;
    DynamicColor m_colour;
};

} // namespace velmora::posts
