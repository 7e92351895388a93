#pragma once

#include "design/Palette.h"

#include <QString>
#include <QWidget>

class QPainter;

namespace velmora {

// The tint of release marks and of texts about releases.
inline constexpr DynamicColor releaseMarkerColor = RDColor::muted;
// The tint of marketing-post marks and of texts about posts.
inline constexpr DynamicColor postMarkerColor = dynamicColor(0x0B8794, 0x4FD1DB);

// The symbol's size inside a marker dot of the given diameter.
qreal markerGlyphSize(qreal diameter);
// A disc of `fill` filling `square` with the symbol centred on it in `glyph`, for charts and rows that
// draw their marks themselves. An empty symbol leaves the disc plain.
void paintMarkerDot(QPainter &painter, const QRectF &square, const QString &symbol, const QColor &fill,
                    const QColor &glyph);

// A round badge with a symbol marking a release or a post, `diameter` points across; without a symbol,
// a plain dot (such as the one flagging a search tied to a changed listing word).
class MarkerDot final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MarkerDot)

public:
    MarkerDot(const QString &symbol, DynamicColor fill, DynamicColor glyph, qreal diameter, QWidget *parent = nullptr);
    QSize sizeHint() const override;
    void setColours(DynamicColor fill, DynamicColor glyph);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
    DynamicColor m_fill;
    DynamicColor m_glyph;
    qreal m_diameter;
};

} // namespace velmora
