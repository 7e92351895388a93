/*
 * Turns symbol names into glyphs of an icon font and paints them, either straight through a
 * painter or as icons that redraw themselves at the sizes asked of them. A name goes through a
 * fixed table to a codepoint, which is drawn as text in the font; when the name or the font is
 * missing, a dot is drawn instead. Icons take the same route: their engine works out a pixel size,
 * asks the picture cache under a key describing the look, and supplies the drawing routine for it.
 * The font family is shared state, written by the loader and read by the font builder, which
 * therefore runs the loader first.
 */
#include "design/Symbols.h"

#include "design/PictureCache.h"
#include "platform/Log.h"

#include <QApplication>
#include <QFontDatabase>
#include <QIconEngine>
#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QPixmap>
#include <QtMath>
#include <QSet>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <utility>

namespace velmora {

namespace {

// An absolute path in the system's font directory, so the font may well be absent; loadSymbolFont
// reports that and drawSymbol falls back to a dot.
const QString kFontFile =
    QStringLiteral("/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf");

// Empty until loadSymbolFont succeeds, and empty for good if it fails. Read it only after calling
// that function.
QString g_family;

// Values are single UTF-16 units, since drawSymbol builds one QChar from each. Names may share a
// codepoint (trophy and trophy.fill do), so the table can't be turned round to find a name. List a
// name once: a later duplicate would silently replace the earlier entry.
const QHash<QString, char16_t> &symbolTable()
{
    // Built on the first call and constant afterwards, so the returned reference stays valid and
    // concurrent look-ups need no lock.
    static const QHash<QString, char16_t> table{
        {QStringLiteral("megaphone"), 0xef49},
        {QStringLiteral("megaphone.fill"), 0xef49},
        {QStringLiteral("eye"), 0xe8f4},
        {QStringLiteral("rectangle.topthird.inset.filled"), 0xe069},
        {QStringLiteral("arrow.down.circle"), 0xf181},
        {QStringLiteral("arrow.clockwise"), 0xe5d5},
        {QStringLiteral("dollarsign.circle"), 0xf041},
        {QStringLiteral("arrow.up"), 0xe5d8},
        {QStringLiteral("arrow.down"), 0xe5db},
        {QStringLiteral("arrow.right"), 0xe5c8},
        {QStringLiteral("arrow.up.right"), 0xf1e1},
        {QStringLiteral("arrow.down.right"), 0xf1e4},
        {QStringLiteral("arrow.up.right.square"), 0xe89e},
        {QStringLiteral("arrow.up.forward.app"), 0xe895},
        {QStringLiteral("arrow.triangle.2.circlepath"), 0xe627},
        {QStringLiteral("arrow.uturn.down.circle"), 0xeba1},
        {QStringLiteral("arrowtriangle.right.fill"), 0xe037},
        {QStringLiteral("chevron.right"), 0xe5cc},
        {QStringLiteral("chevron.left"), 0xe5cb},
        {QStringLiteral("chevron.down"), 0xe5cf},
        {QStringLiteral("chevron.up"), 0xe5ce},
        {QStringLiteral("chevron.up.chevron.down"), 0xe5d7},
        {QStringLiteral("person.2"), 0xe7fb},
        {QStringLiteral("person.2.fill"), 0xe7ef},
        {QStringLiteral("person.crop.circle"), 0xe853},
        {QStringLiteral("person.crop.circle.badge.minus"), 0xef66},
        {QStringLiteral("person.crop.circle.badge.checkmark"), 0xe174},
        {QStringLiteral("list.number"), 0xe242},
        {QStringLiteral("number"), 0xe9ef},
        {QStringLiteral("exclamationmark.triangle"), 0xe002},
        {QStringLiteral("exclamationmark.circle.fill"), 0xe000},
        {QStringLiteral("flag"), 0xe16e},
        {QStringLiteral("flag.fill"), 0xe153},
        {QStringLiteral("house"), 0xe88a},
        {QStringLiteral("chart.bar"), 0xe26b},
        {QStringLiteral("chart.xyaxis.line"), 0xe6e1},
        {QStringLiteral("chart.line.uptrend.xyaxis"), 0xe8e5},
        {QStringLiteral("star"), 0xe83a},
        {QStringLiteral("star.fill"), 0xe838},
        {QStringLiteral("star.leadinghalf.filled"), 0xe839},
        {QStringLiteral("checkmark"), 0xe5ca},
        {QStringLiteral("checkmark.circle"), 0xe92d},
        {QStringLiteral("checkmark.circle.fill"), 0xe86c},
        {QStringLiteral("checkmark.seal.fill"), 0xef76},
        {QStringLiteral("text.bubble"), 0xe0ca},
        {QStringLiteral("bubble.left"), 0xe0cb},
        {QStringLiteral("trophy"), 0xea23},
        {QStringLiteral("trophy.fill"), 0xea23},
        {QStringLiteral("square.grid.2x2"), 0xe9b0},
        {QStringLiteral("info.circle"), 0xe88e},
        {QStringLiteral("character.textbox"), 0xe262},
        {QStringLiteral("character.cursor.ibeam"), 0xe165},
        {QStringLiteral("textformat.abc"), 0xeb94},
        {QStringLiteral("wand.and.stars"), 0xe663},
        {QStringLiteral("sparkles"), 0xe65f},
        {QStringLiteral("doc.on.doc"), 0xe14d},
        {QStringLiteral("doc.badge.plus"), 0xe89c},
        {QStringLiteral("circle.fill"), 0xe061},
        {QStringLiteral("circle.dashed"), 0xe917},
        {QStringLiteral("app.dashed"), 0xe835},
        {QStringLiteral("xmark"), 0xe5cd},
        {QStringLiteral("xmark.circle.fill"), 0xe5c9},
        {QStringLiteral("square.and.pencil"), 0xe3c9},
        {QStringLiteral("sidebar.left"), 0xf114},
        {QStringLiteral("rectangle.stack"), 0xe53b},
        {QStringLiteral("moon.zzz"), 0xef44},
        {QStringLiteral("repeat"), 0xe040},
        {QStringLiteral("minus.circle"), 0xe15d},
        {QStringLiteral("key"), 0xe73c},
        {QStringLiteral("paintbrush"), 0xe3ae},
        {QStringLiteral("hammer"), 0xe869},
        {QStringLiteral("key.fill"), 0xe0da},
        {QStringLiteral("clock.arrow.circlepath"), 0xe889},
        {QStringLiteral("scope"), 0xe55c},
        {QStringLiteral("globe"), 0xe80b},
        {QStringLiteral("magnifyingglass"), 0xe8b6},
        {QStringLiteral("ellipsis"), 0xe5d3},
        {QStringLiteral("flask"), 0xea4b},
        {QStringLiteral("gearshape"), 0xe8b8},
        {QStringLiteral("gift"), 0xe8f6},
        {QStringLiteral("hourglass"), 0xe88b},
        {QStringLiteral("iphone"), 0xe32c},
        {QStringLiteral("link"), 0xe157},
        {QStringLiteral("plus"), 0xe145},
        {QStringLiteral("safari"), 0xe87a},
        {QStringLiteral("shippingbox"), 0xe1a1},
        {QStringLiteral("trash"), 0xe872},
        {QStringLiteral("dollarsign"), 0xe227},
        {QStringLiteral("medal"), 0xea3f},
        {QStringLiteral("calendar"), 0xe935},
        {QStringLiteral("textformat"), 0xe165},
    };
    return table;
}

} // namespace

bool loadSymbolFont()
{
    // The lambda runs once, and concurrent first callers wait for it. Failure is remembered like
    // success: one warning is logged and the file is not tried again while the program runs.
    static const bool loaded = [] {
        const int id = QFontDatabase::addApplicationFont(kFontFile);
        // addApplicationFont gives -1 on failure; a file that registers but offers no family ends
        // in the same branch.
        const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        if (families.isEmpty()) {
            qCWarning(lcDesign) << "icon font not available; symbols draw as dots";
            return false;
        }
        g_family = families.constFirst();
        return true;
    }();
    return loaded;
}

std::optional<char16_t> symbolCodepoint(const QString &name)
{
    const auto &table = symbolTable();
    const auto it = table.constFind(name);
    if (it == table.constEnd())
        return std::nullopt;
    return *it;
}

QStringList symbolNames()
{
    // The hash gives its keys in no particular order, so sort them wherever the order shows.
    return symbolTable().keys();
}

QFont symbolFont(qreal pixelSize)
{
    // Must come before g_family is read. After a failed load the family is empty and Qt picks some
    // font, which is why drawSymbol checks the result before drawing text.
    loadSymbolFont();
    QFont font(g_family);
    // QFont takes whole pixel sizes above zero: 12.4 becomes 12, and 0.3 is raised to 1.
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    // The table's codepoints lie in Unicode's private use area, where another font may hold an
    // unrelated picture. Without this flag Qt could borrow such a glyph when the icon font lacks
    // one.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

void drawSymbol(QPainter &painter, const QString &name, const QRectF &rect, qreal pixelSize, const QColor &colour)
{
    const std::optional<char16_t> codepoint = symbolCodepoint(name);
    // Both branches change the painter's state, so it is saved here and restored on the single way
    // out.
    painter.save();
    // The name is tested first, so an unmapped one never triggers the font load. A missing font is
    // logged by the loader, hence only unmapped names are logged below.
    if (!codepoint || !loadSymbolFont()) {
        if (!codepoint) {
            static QMutex mutex;
            static QSet<QString> reported;
            // The set is shared by all calls. Holding the lock over both the look-up and the
            // insertion keeps two threads from logging the same name twice.
            const QMutexLocker lock(&mutex);
            if (!reported.contains(name)) {
                reported.insert(name);
                qCWarning(lcDesign) << "no icon for symbol" << name;
            }
        }
        // The dot follows the symbol's size, not the rectangle's: at 16 pixels the radius is 2.88,
        // a dot nearly 6 across.
        const qreal r = pixelSize * 0.18;
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(rect.center(), r, r);
    } else {
        painter.setFont(symbolFont(pixelSize));
        painter.setPen(colour);
        // Qt clips text to the rectangle unless told otherwise, so a glyph larger than rect loses
        // its edges.
        painter.drawText(rect, Qt::AlignCenter, QString(QChar(*codepoint)));
    }
    painter.restore();
}

namespace {

// A symbol's icon, drawn at each size a view asks for. Icons made from a picture would have Qt scale
// that picture for a button and keep the copy in its pixmap cache under the picture's own key: a page
// made again draws its pictures again, new keys each time, so every visit left copies behind until the
// cache was full. Drawn here, every size is one of the page's pictures, named by what it shows.
class SymbolIconEngine final : public QIconEngine
{
public:
    SymbolIconEngine(QString name, qreal pixelSize, QColor colour)
        : m_name(std::move(name))
        , m_pixelSize(pixelSize)
        , m_colour(colour)
    {
    }

    // QIcon clones the engine when a shared icon is about to change. A member added to this class
    // has to be passed on here too.
    QIconEngine *clone() const override { return new SymbolIconEngine(m_name, m_pixelSize, m_colour); }
    QString key() const override { return QStringLiteral("velmora-symbol"); }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        // The same limit as in drawn(), so that the size promised matches the picture delivered.
        // For a 16-point symbol the natural side is 21, so 100 by 30 gives 30 and 100 by 100 gives
        // 42.
        const int side = std::min({size.width(), size.height(), 2 * naturalSide()});
        return QSize(side, side);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override { return drawn(size, 1, mode); }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        // The rectangle is in points while drawn() wants device pixels, hence the multiplication.
        const QPixmap picture = drawn(rect.size() * ratio, ratio, mode);
        const QSizeF shown = picture.deviceIndependentSize();
        // The picture may be smaller than the rectangle because drawn() caps it. A 16-point symbol
        // in a 60-point square at ratio 2 is held to 42 pixels, 21 points, and starts 19.5 points
        // in.
        painter->drawPixmap(QPointF(rect.x() + (rect.width() - shown.width()) / 2, rect.y() + (rect.height() - shown.height()) / 2),
                            picture);
    }

    void virtual_hook(int id, void *data) override
    {
        // Qt asks for high-density pixmaps through this hook. The base class would answer with
        // pixmap(), losing the scale.
        if (id == QIconEngine::ScaledPixmapHook) {
            auto &argument = *static_cast<QIconEngine::ScaledPixmapArgument *>(data);
            argument.pixmap = drawn(argument.size, argument.scale, argument.mode);
            return;
        }
        QIconEngine::virtual_hook(id, data);
    }

private:
    // The square the symbol is laid in, in points: a little margin around its glyph.
    int naturalSide() const { return qCeil(m_pixelSize * 1.3); }

    // The symbol filling a square of at most `devicePixels` (and at most its own square at two device
    // pixels a point), `ratio` device pixels a point.
    QPixmap drawn(const QSize &devicePixels, qreal ratio, QIcon::Mode mode) const
    {
        const int pixels = std::min({devicePixels.width(), devicePixels.height(), 2 * naturalSide()});
        // Also covers a symbol size of zero or less: naturalSide() is then not positive, so
        // neither division below can be by zero.
        if (pixels <= 0 || ratio <= 0)
            return {};
        const qreal side = pixels / ratio;
        // The glyph shrinks with its square. For a 16-point symbol (natural side 21), 42 pixels at
        // ratio 2 give a side of 21 and a glyph of 16; 21 pixels give 10.5 and 8.
        const qreal glyph = m_pixelSize * side / naturalSide();
        // Both pixels and ratio are needed: 42 pixels are 42 points at ratio 1 but 21 at ratio 2.
        const QString key = QStringLiteral("velmora-symbol:%1:%2:%3:%4@%5:%6")
                                .arg(m_name)
                                .arg(m_pixelSize)
                                .arg(quint64(m_colour.rgba64()))
                                .arg(pixels)
                                .arg(ratio)
                                .arg(int(mode));
        // The lambda refers to this call's locals, so it must not be kept after drawn() returns.
        return cachedPicture(key, QSizeF(side, side), ratio, [&](QPainter &painter) {
            painter.setRenderHint(QPainter::Antialiasing);
            // Active looks the same as Normal. Without an application object there is no style to
            // ask, so other modes get the plain drawing too.
            if (mode == QIcon::Normal || mode == QIcon::Active || !qApp) {
                drawSymbol(painter, m_name, QRectF(0, 0, side, side), glyph, m_colour);
                return;
            }
            // Disabled and selected looks are the style's, made from the plain picture.
            QPixmap plain(pixels, pixels);
            // Set before the painter opens, so that the plain picture is drawn in the same point
            // coordinates as the direct one.
            plain.setDevicePixelRatio(ratio);
            // A new pixmap's contents are undefined until filled.
            plain.fill(Qt::transparent);
            QPainter plainPainter(&plain);
            plainPainter.setRenderHint(QPainter::Antialiasing);
            drawSymbol(plainPainter, m_name, QRectF(0, 0, side, side), glyph, m_colour);
            // Painting has to be finished before the style reads the pixmap.
            plainPainter.end();
            QStyleOption option;
            option.palette = QGuiApplication::palette();
            painter.drawPixmap(QPointF(0, 0), QApplication::style()->generatedIconPixmap(mode, plain, &option));
        });
    }

    QString m_name;
    // The glyph's size at the natural side; the whole square is about 1.3 times as large.
    qreal m_pixelSize;
    QColor m_colour;
};

} // namespace

// QIcon takes ownership of the engine. Nothing is drawn yet, so an unmapped name is logged only
// once the icon is rendered.
QIcon symbolIcon(const QString &name, qreal pixelSize, const QColor &colour)
{
    // A page makes the same few icons for every row that has a button: each size is drawn once.
    return QIcon(new SymbolIconEngine(name, pixelSize, colour));
}

} // namespace velmora
