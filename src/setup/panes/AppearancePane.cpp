/*
 * Builds the theme card: a row of exclusive buttons, each painting a small picture of its theme
 * with a label beneath. appearancePane() checks the button that matches the stored setting, and a
 * click stores the new choice and then applies it through AppearanceManager. The pictures use
 * fixed colours, so they look the same whichever theme is active, while the ring and the label
 * take theirs from the palette.
 */
#include "setup/panes/AppearancePane.h"

#include "app/AppState.h"
#include "design/CapsuleTag.h"
#include "design/FlowLayout.h"
#include "design/Fonts.h"
#include "design/Palette.h"
#include "platform/Settings.h"
#include "setup/SettingsBlocks.h"

#include <QButtonGroup>
#include <QPainter>
#include <QPainterPath>

namespace velmora {

namespace {

constexpr int kLabelGap = 8;
constexpr qreal kCorner = 12;

QString appearanceLabel(AppAppearance option)
{
    switch (option) {
    case AppAppearance::system:
        return QStringLiteral("Automatic");
    case AppAppearance::light:
        return QStringLiteral("Light");
    case AppAppearance::dark:
        return QStringLiteral("Dark");
    }
    // Reached only by a value outside the listed options, which gets an empty label.
    return {};
}

// The light and dark page, sidebar, ink and border colours, fixed: "Automatic" shows a light frame
// around dark content.
struct ThumbnailColours
{
    // Written without an alpha byte; the QColor constructor that takes a QRgb ignores alpha, so
    // they paint opaque.
    QRgb frame;
    QRgb strip;
    QRgb content;
    QRgb firstLine;
    QRgb lines;
};

ThumbnailColours thumbnailColours(AppAppearance option)
{
    switch (option) {
    case AppAppearance::system:
        return { 0xF6F6F9, 0xEDEDF3, 0x12142B, 0xFFFFFF, 0x2B2F55 };
    case AppAppearance::light:
        return { 0xF6F6F9, 0xEDEDF3, 0xF6F6F9, 0x12142B, 0xE6E6EE };
    case AppAppearance::dark:
        return { 0x12142B, 0x171A35, 0x12142B, 0xFFFFFF, 0x2B2F55 };
    }
    return {};
}

QFont labelFont(bool current)
{
    return uiFont(12.5, current ? QFont::DemiBold : QFont::Normal);
}

// Paints from back to front: the frame, a 50-wide sidebar strip, the content area to its right and
// three bars as lines of text. The painter is restored at the end, so the clip does not cut off
// the ring and label drawn next.
void paintThumbnail(QPainter &painter, const QRectF &box, AppAppearance option)
{
    const ThumbnailColours colours = thumbnailColours(option);
    QPainterPath clip;
    clip.addRoundedRect(box, kCorner, kCorner);
    painter.save();
    // The clip rounds the corners of all the plain rectangles filled below.
    painter.setClipPath(clip);
    painter.fillRect(box, QColor(colours.frame));
    const QRectF strip(box.topLeft(), QSizeF(50, box.height()));
    painter.fillRect(strip, QColor(colours.strip));
    const QRectF content(strip.topRight(), QPointF(box.right(), box.bottom()));
    painter.fillRect(content, QColor(colours.content));
    // Keeps the bars 10 away from each edge of the content area.
    const QRectF padded = content.adjusted(10, 10, -10, -10);
    const qreal widths[] = { 44, padded.width(), 60 };
    qreal y = padded.top();
    for (int i = 0; i < 3; ++i) {
        // The cap keeps the fixed widths of 44 and 60 inside a narrow content area.
        paintCapsule(painter, QRectF(padded.left(), y, std::min(widths[i], padded.width()), 8),
                     QColor(i == 0 ? colours.firstLine : colours.lines));
        // Each bar is 8 high with a gap of 6, so they start 10, 24 and 38 below the top of the
        // box.
        y += 8 + 6;
    }
    painter.restore();
}

} // namespace

AppearanceChoice::AppearanceChoice(AppAppearance option, QWidget *parent) : QAbstractButton(parent), m_option(option)
{
    setCheckable(true);
    setText(appearanceLabel(option));
    setAccessibleName(appearanceLabel(option));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractButton::toggled, this, [this] { update(); });
}

QSize AppearanceChoice::sizeHint() const
{
    // Measured in the bolder font of the checked state, so the size stays the same when the choice
    // changes and the label still fits.
    const QFontMetrics metrics(labelFont(true));
    return { std::max(kThumbnail.width(), metrics.horizontalAdvance(text())), kThumbnail.height() + kLabelGap + metrics.height() };
}

void AppearanceChoice::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool current = isChecked();
    // Centred, because a long label or the layout can make the button wider than the picture.
    const QRectF thumbnail(QPointF((width() - kThumbnail.width()) / 2.0, 0), QSizeF(kThumbnail));
    paintThumbnail(painter, thumbnail, m_option);
    // The ring is stroked inside the thumbnail's edge.
    painter.setPen(QPen((current ? RDColor::accent : RDColor::border).color(), 2));
    painter.setBrush(Qt::NoBrush);
    // A pen of 2 centred 1 inside the edge covers exactly the outer 2 of the picture. The radius
    // shrinks by the same 1, which keeps the curves parallel.
    painter.drawRoundedRect(thumbnail.adjusted(1, 1, -1, -1), kCorner - 1, kCorner - 1);
    if (hasFocus()) {
        painter.setPen(QPen(RDColor::accent.color(), 1, Qt::DotLine));
        // The focus outline lies 2 outside the picture, apart from the ring, with its radius grown
        // to 14 to match.
        painter.drawRoundedRect(thumbnail.adjusted(-2, -2, 2, 2), kCorner + 2, kCorner + 2);
    }
    painter.setFont(labelFont(current));
    painter.setPen((current ? RDColor::accent : RDColor::secondary).color());
    const QRectF label(0, thumbnail.bottom() + kLabelGap, width(), height() - thumbnail.bottom() - kLabelGap);
    painter.drawText(label, Qt::AlignHCenter | Qt::AlignTop, text());
}

QWidget *appearancePane(AppState &state, QWidget *parent)
{
    auto *card = new SettingsCard(QStringLiteral("Theme"), nullptr, parent);
    card->setObjectName(QStringLiteral("themeCard"));
    // The three choices on one line where they fit; in a narrow pane the last ones wrap onto a line below.
    auto *choices = new QWidget(card);
    auto *row = new FlowLayout(24, choices);
    row->setContentsMargins(0, 4, 0, 4);
    auto *group = new QButtonGroup(card);
    group->setExclusive(true);
    // With nothing stored, an empty text goes to appAppearanceFromText(), which settles the option
    // to check.
    const AppAppearance current = appAppearanceFromText(state.settings().string(SettingKey::appearance).value_or(QString()));
    // The handlers outlive this function, so they hold a guarded pointer and do nothing once the
    // state is gone.
    QPointer<AppState> guarded(&state);
    for (AppAppearance option : allAppAppearances) {
        auto *choice = new AppearanceChoice(option, choices);
        // The object name is the same text that the setting stores for this option.
        choice->setObjectName(appAppearanceText(option));
        // Checking a button from code does not emit clicked, so building the pane neither writes
        // the setting nor applies a theme.
        choice->setChecked(option == current);
        group->addButton(choice);
        // Clicked, not toggled: choosing the current option again stores and applies it again.
        QObject::connect(choice, &QAbstractButton::clicked, card, [guarded, option] {
            if (!guarded)
                return;
            guarded->settings().setValue(SettingKey::appearance, appAppearanceText(option));
            AppearanceManager::instance().setChoice(option);
        });
        row->addWidget(choice);
    }
    card->content()->addWidget(choices);
    return card;
}

} // namespace velmora
