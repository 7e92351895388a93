#pragma once

#include <QList>
#include <QPalette>
#include <QProxyStyle>

namespace velmora {

// The application's style with one change: the frames the base style keeps in Qt's pixmap cache (push and
// tool buttons, combo boxes, spin boxes, sliders, arrows) are drawn with one shared palette per set of
// colours. Those frames are cached under the palette's cache key, and under an application palette of our
// own colours every widget holds a palette with a key of its own, so each button of each page visited
// left frames behind until the cache's budget pushed them out; with the palettes shared, a button of the
// same colours, size and state on the next page finds its frame drawn. A palette of other colours (a
// widget of its own colours, the other appearance) is another shared palette, so its frames are drawn
// anew. GUI thread only.
class PaletteSharingStyle final : public QProxyStyle
{
    Q_OBJECT

public:
    // Wraps the style named `key` (QStyleFactory), the application's own one by default.
    explicit PaletteSharingStyle(const QString &key);

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;

    // The palette of `palette`'s colours that the frames are drawn with: the same data, and so the same
    // cache key, for every palette of equal colours, in `palette`'s current colour group.
    QPalette shared(const QPalette &palette) const;

private:
    struct Kept
    {
        size_t digest;
        QPalette palette;
    };

    // The shared palettes, the last used at the back. A few are in use at a time (the appearance's
    // palette and those of the kit's coloured widgets); past cacheBudget::kSharedPalettes the longest
    // unused leaves.
    mutable QList<Kept> m_kept;
};

// Makes PaletteSharingStyle, around the style in use, the application's style. Call once after the
// application object exists and before the first window.
void installPaletteSharingStyle();

} // namespace velmora
