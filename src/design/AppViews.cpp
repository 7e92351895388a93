/*
 * Draws apps as icons, overlapping stacks, filter chips, name tags and headers, along with plain
 * text tags. Icon painting meets in paintAppIcon, which asks the installed lookup for a picture,
 * falls back to a tinted square when there is none, and copies a cached face where the pixels line
 * up. A changed lookup or new pictures reach the screen through appIconsChanged, which repaints
 * the widgets that draw icons. In AppFilterChips a click goes through choose, which marks the
 * chips and emits pickedChanged, while setInput and setPicked mark them without a signal.
 */
#include "design/AppViews.h"

#include "design/AdaptiveGridLayout.h"

#include "design/BareBoxes.h"
#include "design/CapsuleTag.h"
#include "design/FlowLayout.h"
#include "design/FocusRing.h"
#include "design/Fonts.h"
#include "design/LinkPointer.h"
#include "design/PictureCache.h"
#include "design/PlainText.h"
#include "design/TextLabel.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QThread>
#include <QToolTip>

#include <cmath>

namespace velmora {

namespace {
// Returned by reference so that setAppIconLookup can replace it. It starts empty, which
// paintAppIcon tests for before calling it.
AppIconLookup &iconLookup()
{
    static AppIconLookup lookup;
    return lookup;
}

} // namespace

void setAppIconLookup(AppIconLookup lookup)
{
    // Stored before the repaint is requested, so the repainted widgets already ask the new lookup.
    iconLookup() = std::move(lookup);
    appIconsChanged();
}

void appIconsChanged()
{
    // Widgets need a QApplication. Without one, or with a plain QCoreApplication, there is nothing
    // to repaint.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget *w : widgets) {
        // Widgets built around an AppIconView, such as AppTag, need no entry here because
        // allWidgets() also lists child widgets. A widget that calls paintAppIcon itself has to
        // opt in through repaintOnAppIcons, and the property name must be the same in both places.
        if (qobject_cast<AppIconView *>(w) || qobject_cast<AppIconStack *>(w) || qobject_cast<RDFilterChip *>(w)
            || w->property("velmoraPaintsAppIcons").toBool())
            w->update();
    }
}

void repaintOnAppIcons(QWidget *widget)
{
    widget->setProperty("velmoraPaintsAppIcons", true);
}

namespace {

void paintAppIconFace(QPainter &painter, const QRectF &square, const QPixmap &image, const QColor &placeholder, const QColor &separator)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal radius = square.width() * 0.225;
    QPainterPath shape;
    shape.addRoundedRect(square, radius, radius);
    if (!image.isNull()) {
        painter.setClipPath(shape);
        painter.drawPixmap(square, image, QRectF(image.rect()));
        // Clipping ends before the outline is drawn, so the rounded edge does not cut into the
        // stroke.
        painter.setClipping(false);
    } else {
        painter.fillPath(shape, placeholder);
    }
    painter.setPen(QPen(separator, 1));
    painter.setBrush(Qt::NoBrush);
    // A pen 1 wide is centred on its path, so the path is inset by half: for a side of 16 it runs
    // from 0.5 to 15.5 and the stroke stays within 0 to 16. The radius shrinks by the same half to
    // keep the curves parallel.
    painter.drawRoundedRect(square.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
    painter.restore();
}

bool appIconWholePixel(qreal value)
{
    // The tolerance absorbs floating-point error from multiplying by a fractional scale.
    return std::abs(value - std::round(value)) < 1e-6;
}

// The device pixels per unit when `square` covers whole device pixels under the painter's plain
// (translating or evenly scaling) transform; only then does a copy of the finished face look the same.
std::optional<qreal> appIconFaceScale(const QPainter &painter, const QRectF &square)
{
    const QTransform &transform = painter.deviceTransform();
    // Transform types are ordered, so anything above TxScale rotates, shears or projects. The
    // other two tests turn away uneven and mirrored scaling.
    if (transform.type() > QTransform::TxScale || transform.m11() != transform.m22() || transform.m11() <= 0)
        return std::nullopt;
    if (painter.compositionMode() != QPainter::CompositionMode_SourceOver || square.width() != square.height())
        return std::nullopt;
    const qreal scale = transform.m11();
    const QPointF origin = transform.map(square.topLeft());
    // At a scale of 1.25 a side of 16 covers 20 device pixels and can be copied, while a side of
    // 22 covers 27.5 and is painted directly.
    if (!appIconWholePixel(origin.x()) || !appIconWholePixel(origin.y()) || !appIconWholePixel(square.width() * scale))
        return std::nullopt;
    // Pixmaps belong to the GUI thread, so painting elsewhere takes the direct path. instance()
    // must not be null here; paintAppIcon checks that before it calls.
    if (QThread::currentThread() != QCoreApplication::instance()->thread())
        return std::nullopt;
    return scale;
}

} // namespace

void paintAppIcon(QPainter &painter, const QRectF &square, const std::optional<QUrl> &url)
{
    QPixmap image;
    // With no address or no lookup the pixmap stays null, and paintAppIconFace fills the shape
    // with the placeholder colour.
    if (url && iconLookup())
        image = iconLookup()(*url);
    const QColor placeholder = BrandColor::ube.color(0.15);
    QColor separator = RDColor::border.color();
    separator.setAlphaF(separator.alphaF() * 0.5f);
    // Lists and grids draw dozens of icons per repaint; rounding, clipping and outlining each of them
    // again is most of their paint time. The finished face is drawn once per image, size and colours
    // and copied after that.
    const std::optional<qreal> scale = square.isEmpty() || !QCoreApplication::instance() ? std::nullopt : appIconFaceScale(painter, square);
    if (!scale) {
        paintAppIconFace(painter, square, image, placeholder, separator);
        return;
    }
    const int side = int(std::round(square.width() * *scale));
    // The key names everything the face depends on. A changed picture brings another cacheKey, and
    // changed colours bring another key too. Side and scale are both needed: 32 device pixels can
    // be 16 units at scale 2 or 32 units at scale 1, and the outline is twice as thick in the
    // first case.
    const QString key = QStringLiteral("velmora-app-icon-face:%1:%2:%3:%4:%5")
                            .arg(image.isNull() ? 0 : image.cacheKey())
                            .arg(side)
                            .arg(*scale)
                            .arg(quint64(placeholder.rgba64()))
                            .arg(quint64(separator.rgba64()));
    const QPixmap face = cachedPicture(key, QSizeF(side, side) / *scale, *scale, [&](QPainter &facePainter) {
        // Painted from the origin, since the position is applied only when the face is copied; one
        // face then serves each place that shows the icon.
        paintAppIconFace(facePainter, QRectF(0, 0, square.width(), square.height()), image, placeholder, separator);
    });
    painter.drawPixmap(square.topLeft(), face);
}

AppIconView::AppIconView(const std::optional<QUrl> &url, qreal size, QWidget *parent)
    : QWidget(parent), m_url(url), m_size(size)
{
    setFixedSize(sizeHint());
}

QSize AppIconView::sizeHint() const
{
    return QSize(qRound(m_size), qRound(m_size));
}

void AppIconView::setUrl(const std::optional<QUrl> &url)
{
    if (url == m_url)
        return;
    m_url = url;
    update();
}

void AppIconView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintAppIcon(painter, QRectF(0, 0, m_size, m_size), m_url);
}

AppTag::AppTag(const AppIdentity &app, qreal size, QWidget *parent) : QWidget(parent)
{
    QHBoxLayout *row = bareRow(this, 5);
    row->addWidget(new AppIconView(appIconUrl(app.iconUrl), size, this), 0, Qt::AlignVCenter);
    row->addWidget(new TextLabel(shortAppName(app.name), uiFont(11.5), RDColor::secondary, this), 1, Qt::AlignVCenter);
    // The label shows only the short name, so the tooltip and the accessible name carry the full
    // one.
    setToolTip(plainToolTip(app.name));
    setAccessibleName(app.name);
}

AppIconStack::AppIconStack(const std::vector<AppIdentity> &apps, qreal size, QWidget *parent)
    : QWidget(parent), m_apps(apps), m_size(size)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setMouseTracking(true);
}

void AppIconStack::setApps(const std::vector<AppIdentity> &apps)
{
    if (apps == m_apps)
        return;
    m_apps = apps;
    updateGeometry();
    update();
}

std::vector<qreal> AppIconStack::iconOffsets(std::size_t count, qreal size)
{
    std::vector<qreal> offsets;
    // Each icon starts 0.7 of a side after the one before: a size of 20 gives 0, 14 and 28, so 6
    // units of each earlier icon are covered.
    for (std::size_t i = 0; i < count; ++i)
        offsets.push_back(qreal(i) * size * 0.7);
    return offsets;
}

qreal AppIconStack::totalWidth(std::size_t count, qreal size)
{
    // The last offset plus one full icon: three icons of 20 take 20 + 2 * 14 = 48. Zero is handled
    // apart because count - 1 would wrap around in an unsigned type. The 0.7 has to match
    // iconOffsets.
    return count == 0 ? 0.0 : size + qreal(count - 1) * size * 0.7;
}

QSize AppIconStack::sizeHint() const
{
    // The width is rounded up so that the last icon is not cut: two icons of 22 need 37.4 and get
    // 38.
    return QSize(qCeil(totalWidth(m_apps.size(), m_size)), m_apps.empty() ? 0 : qRound(m_size));
}

void AppIconStack::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const std::vector<qreal> offsets = iconOffsets(m_apps.size(), m_size);
    for (std::size_t i = 0; i < m_apps.size(); ++i) {
        const QRectF square(offsets[i], 0, m_size, m_size);
        paintAppIcon(painter, square, appIconUrl(m_apps[i].iconUrl));
        const qreal radius = m_size * 0.225;
        // An outline in the card colour goes over each icon's own border and sets it off from the
        // icon it overlaps.
        painter.setPen(QPen(RDColor::card.color(), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(square.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
    }
}

bool AppIconStack::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const std::vector<qreal> offsets = iconOffsets(m_apps.size(), m_size);
        // Later icons lie on top, so look from the last one back.
        for (std::size_t i = m_apps.size(); i-- > 0;) {
            // With icons of 20, x = 15 lies in both the first (0 to 20) and the second (14 to 34).
            // Searching from the end finds the second, which is the one visible there.
            if (QRectF(offsets[i], 0, m_size, m_size).contains(help->pos())) {
                QToolTip::showText(help->globalPos(), plainToolTip(m_apps[i].name), this);
                return true;
            }
        }
        // Between or beside the icons, a tooltip left from an earlier icon must not stay up.
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QWidget::event(event);
}

RDFilterChip::RDFilterChip(const QString &title, const std::optional<QUrl> &icon, bool on, QWidget *parent)
    : QAbstractButton(parent), m_icon(icon), m_on(on), m_title(title), m_shown(boundedText(title))
{
    setText(plainButtonText(title));
    setFont(uiFont(12, QFont::DemiBold));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
    linkPointer(this);
    setAccessibleName(title);
}

void RDFilterChip::setLook(const QString &title, const std::optional<QUrl> &icon)
{
    if (title == m_title && icon == m_icon)
        return;
    m_title = title;
    m_shown = boundedText(title);
    // The cached width belongs to the old text and has to go before updateGeometry makes the
    // layout ask for the size again.
    m_shownWidth.reset();
    m_icon = icon;
    setText(plainButtonText(title));
    setAccessibleName(title);
    updateGeometry();
    update();
}

void RDFilterChip::setOn(bool on)
{
    m_on = on;
    // On and off differ only in colours, so a repaint is enough and the layout is left alone.
    update();
}

QSize RDFilterChip::sizeHint() const
{
    if (!m_shownWidth)
        m_shownWidth = QFontMetrics(font()).horizontalAdvance(m_shown);
    // With an icon the text starts at 5 + 16 + 6 = 27, otherwise at 11, and 11 more follow it:
    // text 40 wide gives 78 or 62. paintEvent repeats these numbers, so change both together or
    // the text no longer fits.
    const int leading = m_icon ? 5 + 16 + 6 : 11;
    return QSize(leading + *m_shownWidth + 11, 26);
}

void RDFilterChip::changeEvent(QEvent *event)
{
    // A new font makes the measured width stale; sizeHint measures again when next asked.
    if (event->type() == QEvent::FontChange)
        m_shownWidth.reset();
    QAbstractButton::changeEvent(event);
}

void RDFilterChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF capsule(rect());
    // A row of chips is made again with its page: each capsule's antialiased outline is painted once for
    // its size and colours and copied after that.
    const QColor fill = m_on ? RDColor::brandPurple.color() : RDColor::card.color();
    const QColor border = m_on ? RDColor::brandPurple.color() : RDColor::border.color();
    drawCachedPicture(painter, rect(), QStringLiteral("velmora-filter-chip"), {fill, border}, [&](QPainter &chip) {
        chip.setRenderHint(QPainter::Antialiasing);
        paintCapsule(chip, capsule, fill);
        paintCapsule(chip, capsule.adjusted(0.5, 0.5, -0.5, -0.5), Qt::transparent, border);
    });
    qreal x = 11;
    if (m_icon) {
        paintAppIcon(painter, QRectF(5, (capsule.height() - 16) / 2, 16, 16), m_icon);
        x = 5 + 16 + 6;
    }
    painter.setPen(m_on ? QColor(Qt::white) : RDColor::ink.color());
    painter.setFont(font());
    painter.drawText(QRectF(x, 0, capsule.width() - x - 11, capsule.height()), Qt::AlignLeft | Qt::AlignVCenter, m_shown);
    if (showsFocusRing(this))
        paintFocusRing(painter, capsule, capsule.height() / 2, m_on ? FocusRingOn::fill : FocusRingOn::surface);
}

AppFilterChips::AppFilterChips(const std::vector<AppIdentity> &apps, const std::optional<QString> &picked,
                               QWidget *parent)
    : QWidget(parent)
{
    // On one line; a row that lets them wrap narrows them onto more lines.
    auto *row = new FlowLayout(kChipGap, this);
    row->setContentsMargins(0, 0, 0, 0);
    m_all = new RDFilterChip(QStringLiteral("All apps"), std::nullopt, false, this);
    connect(m_all, &QAbstractButton::clicked, this, [this] { choose(std::nullopt); });
    row->addWidget(m_all);
    // The placer is set before setInput below asks for the first app chips, so they too can be put
    // into the row.
    m_chips.setPlacer(appendPlacer(row));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setInput(apps, picked);
}

void AppFilterChips::setWraps(bool wraps)
{
    // Not fixed in height when wrapping: a layout caps a fixed widget at its one line.
    QSizePolicy policy = wraps ? QSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred) : QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // This works on a local copy; the layout learns of height-for-width only through the
    // setSizePolicy call that follows.
    policy.setHeightForWidth(wraps);
    setSizePolicy(policy);
}

QSize AppFilterChips::sizeHint() const
{
    std::vector<QSizeF> chips;
    // One search covers both the "All apps" chip and the app chips, since they are all direct
    // children. Hidden ones take no room.
    for (const QWidget *chip : findChildren<RDFilterChip *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!chip->isHidden())
            chips.emplace_back(chip->sizeHint());
    }
    return flowSize(chips, std::nullopt, kChipGap).toSize();
}

void AppFilterChips::setInput(const std::vector<AppIdentity> &apps, const std::optional<QString> &picked)
{
    m_apps = apps;
    QStringList keys;
    for (const AppIdentity &app : m_apps) {
        // The id is captured by value because the click comes long after the loop variable is
        // gone. A new chip starts blank, and the setLook call below fills new and kept chips
        // alike.
        RDFilterChip *chip = m_chips.ensure(app.id, [this, id = app.id] {
            auto *made = new RDFilterChip(QString(), std::nullopt, false, this);
            connect(made, &QAbstractButton::clicked, this, [this, id] { choose(id); });
            return made;
        });
        chip->setLook(shortAppName(app.name), appIconUrl(app.iconUrl));
        chip->setToolTip(plainToolTip(app.name));
        keys << app.id;
    }
    m_chips.reconcile(keys);
    // Comes last so that chips made in this call are marked as well.
    setPicked(picked);
}

void AppFilterChips::setPicked(const std::optional<QString> &picked)
{
    m_picked = picked;
    // No pick means all apps. A picked id that matches no app leaves each chip off, "All apps"
    // included.
    m_all->setOn(!picked);
    for (const AppIdentity &app : m_apps) {
        if (RDFilterChip *chip = m_chips.find(app.id))
            chip->setOn(picked && *picked == app.id);
    }
}

void AppFilterChips::choose(const std::optional<QString> &picked)
{
    // The chips are marked before the signal goes out, so a listener that calls setInput or
    // setPicked has the last word.
    setPicked(picked);
    emit pickedChanged(picked);
}

AppBlockHeader::AppBlockHeader(const AppIdentity &app, QWidget *parent) : QWidget(parent)
{
    QHBoxLayout *row = bareRow(this, 8);
    row->addWidget(new AppIconView(appIconUrl(app.iconUrl), 22, this), 0, Qt::AlignVCenter);
    auto *name = new TextLabel(shortAppName(app.name), uiFont(15, QFont::DemiBold), RDColor::ink, this);
    name->setLines(TextLabel::Lines::wrap);
    row->addWidget(name, 1, Qt::AlignVCenter);
}

AppNameTag::AppNameTag(const AppIdentity &app, qreal size, QWidget *parent) : QWidget(parent)
{
    QHBoxLayout *row = bareRow(this, 5);
    row->addWidget(new AppIconView(appIconUrl(app.iconUrl), size, this), 0, Qt::AlignVCenter);
    row->addWidget(new TextLabel(shortAppName(app.name), uiFont(12, QFont::DemiBold), RDColor::secondary, this), 1,
                   Qt::AlignVCenter);
}

RowAppIcon::RowAppIcon(const std::optional<AppIdentity> &app, qreal size, QWidget *parent) : QWidget(parent)
{
    QHBoxLayout *row = bareRow(this, 0);
    // Without an app the icon view still takes its full size and shows the placeholder, so the row
    // keeps its alignment.
    row->addWidget(new AppIconView(app ? appIconUrl(app->iconUrl) : std::nullopt, size, this));
    const QString name = app ? app->name : QString();
    setToolTip(plainToolTip(name));
    setAccessibleName(name);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

RDTag::RDTag(const QString &text, DynamicColor colour, QWidget *parent) : QWidget(parent), m_text(boundedText(text)), m_colour(colour)
{
    // The widget's font is taken from the capsule style so that minimumSizeHint measures with the
    // font the tag is drawn in.
    setFont(tagCapsuleStyle(m_colour.color()).font);
    // Maximum lets a tight layout shrink the tag below its hint but not stretch it beyond.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setAccessibleName(m_text);
}

void RDTag::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

QSize RDTag::sizeHint() const
{
    return capsuleSize(m_text, tagCapsuleStyle(m_colour.color()));
}

QSize RDTag::minimumSizeHint() const
{
    const QFontMetrics fm(font());
    // Room for about three characters plus 14, but never more than the full hint: an average width
    // of 6 gives 32, while a tag whose hint is 25 stays at 25.
    return QSize(qMin(sizeHint().width(), 14 + fm.averageCharWidth() * 3), fm.height() + 4);
}

void RDTag::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintCapsule(painter, QRectF(rect()), m_text, tagCapsuleStyle(m_colour.color()));
}

// The layout is returned without a parent, so the caller has to set it on a widget or add it to
// another layout, which then owns it.
AdaptiveGridLayout *makeInsightRow()
{
    // Four cards still share the row of the window's default width.
    auto *row = new AdaptiveGridLayout(190, 12, 12);
    row->setContentsMargins(0, 0, 0, 0);
    row->setTileRows(true);
    return row;
}

} // namespace velmora
