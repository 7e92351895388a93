#pragma once

#include "design/Palette.h"

#include "design/CapsuleTag.h"

#include <QFont>
#include <QString>
#include <QWidget>

namespace velmora {
class TextLabel;
}

namespace velmora {

// A one-line text in a capsule filled with a colour at an opacity, optionally outlined by a hairline.
class CapsuleLabel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CapsuleLabel)

public:
    struct Look
    {
        QFont font;
        DynamicColor text;
        DynamicColor fill;
        double fillOpacity = 1.0;
        int padX = 7;
        int padY = 2;
        bool outlined = false;
    };
    CapsuleLabel(const QString &text, const Look &look, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    const Look &look() const { return m_look; }
    // Changes what the capsule says and how, in place.
    void setText(const QString &text, const Look &look);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CapsuleStyle style() const;

    QString m_text;
    Look m_look;
};

// A one-point divider across the width in the border colour.
class Hairline final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Hairline)

public:
    explicit Hairline(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A symbol of the kit's icon font in a palette colour, `size` points square.
class SymbolGlyph final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SymbolGlyph)

public:
    SymbolGlyph(const QString &symbol, qreal size, DynamicColor colour, QWidget *parent = nullptr);
    QString symbol() const { return m_symbol; }
    DynamicColor colour() const { return m_colour; }
    void setColour(DynamicColor colour);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
    qreal m_size;
    DynamicColor m_colour;
};

// A plain-text label of the kit at a size and weight; `wrap` lets it grow over as many lines as needed.
TextLabel *listingText(const QString &text, qreal size, QFont::Weight weight, DynamicColor colour,
                       QWidget *parent, bool wrap = false);

} // namespace velmora
