#include "setup/SettingsPaneRow.h"

#include "design/Fonts.h"
#include "design/Palette.h"

#include <QPainter>

namespace velmora {

namespace {

constexpr DynamicColor kRowSelected = dynamicColor(0xDFDFE8, 0x2A2E52);
constexpr int kPadX = 10;
constexpr int kPadY = 7;

QFont rowFont(bool open)
{
    return uiFont(13, open ? QFont::Medium : QFont::Normal);
}

} // namespace

SettingsPaneRow::SettingsPaneRow(const QString &title, QWidget *parent)
    : QAbstractButton(parent)
{
    setText(title);
    setCheckable(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize SettingsPaneRow::sizeHint() const
{
    const QFontMetrics metrics(rowFont(true));
    return QSize(metrics.horizontalAdvance(text()) + 2 * kPadX, metrics.height() + 2 * kPadY);
}

void SettingsPaneRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isChecked()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(kRowSelected.color());
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }
    painter.setPen(RDColor::ink.color());
    painter.setFont(rowFont(isChecked()));
    const QRect inside = rect().adjusted(kPadX, 0, -kPadX, 0);
    painter.drawText(inside, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(text(), Qt::ElideRight, inside.width()));
}

} // namespace velmora
