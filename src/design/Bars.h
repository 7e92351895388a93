#pragma once

#include "design/Palette.h"

#include <QHBoxLayout>
#include <QWidget>

class QPainter;

#include <cstdint>
#include <optional>

namespace velmora {

class TextLabel;

// A rounded track, as high as it is made, with a share of it filled from the left in one colour (never
// under 3 points), or the track alone when there is no share to fill.
class ShareBar final : public QWidget
{
    Q_OBJECT

public:
    explicit ShareBar(qreal height, QWidget *parent = nullptr);

    void setBar(std::optional<double> share, DynamicColor fill);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<double> m_share;
    DynamicColor m_fill;
};

// One row of a breakdown: leading content in a fixed width, a 6-point bar filled to the share (never
// under 3 points), and a right-aligned value at least 44 wide.
class MiniBarRow final : public QWidget
{
    Q_OBJECT

public:
    // The bar and the value; the leading content is the caller's and stays through every setInput.
    struct Input
    {
        double share = 0;
        DynamicColor fill;
        QString value;
        DynamicColor valueColour;
        friend bool operator==(const Input &, const Input &) = default;
    };

    MiniBarRow(double share, DynamicColor fill, const QString &value, DynamicColor valueColour, qreal leadingWidth,
               QWidget *leading, QWidget *parent = nullptr);

    const Input &input() const { return m_input; }
    void setInput(const Input &input);
    // The caller's leading content, for the caller to feed.
    QWidget *leading() const { return m_leading; }
    // Widens or narrows the leading content's room, as the rows of one breakdown share theirs.
    void setLeadingWidth(int width);

private:
    void keepValueWhole();

    // A row of a fixed width, as wide however much or little it holds.
    class FixedWidthRow final : public QHBoxLayout
    {
    public:
        explicit FixedWidthRow(int width) : m_width(width) { }
        void setWidth(int width)
        {
            if (width == m_width)
                return;
            m_width = width;
            invalidate();
        }
        QSize sizeHint() const override { return { m_width, QHBoxLayout::sizeHint().height() }; }
        QSize minimumSize() const override { return { m_width, QHBoxLayout::minimumSize().height() }; }
        QSize maximumSize() const override { return { m_width, QHBoxLayout::maximumSize().height() }; }

    private:
        int m_width;
    };

    Input m_input;
    QWidget *m_leading;
    FixedWidthRow *m_leadingArea;
    ShareBar *m_bar;
    TextLabel *m_value;
};

// The room a breakdown's leading names take: the widest of them on one line in `font`, within `least`
// and `most` (past which a name ends in an ellipsis), so that its bars start level and no name is cut
// that the row has room for.
int leadingNameWidth(const QStringList &names, const QFont &font, int least, int most);

// A small capsule with a conversion rate ("▼ " first when falling); filled alert red when it marks the
// weakest step. Charts paint it with these; ConversionChip shows one as a widget.
QString conversionRateText(const QString &text, bool falling);
QSize conversionChipSize(const QString &text, bool falling);
void paintConversionChip(QPainter &painter, const QRectF &rect, const QString &text, bool worst, bool falling);

class ConversionChip final : public QWidget
{
    Q_OBJECT

public:
    ConversionChip(const QString &text, bool worst, bool falling, QWidget *parent = nullptr);
    // Shows another rate in place.
    void setChip(const QString &text, bool worst, bool falling);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QString rateText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    bool m_worst;
    bool m_falling;
};

// Stacked bar of the searches in the top 3, top 10 and top 50 out of all tracked.
class RanksBar final : public QWidget
{
    Q_OBJECT

public:
    struct Input
    {
        std::int64_t top3 = 0;
        std::int64_t top10 = 0;
        std::int64_t top50 = 0;
        std::int64_t tracked = 0;
        qreal height = 8;
        friend bool operator==(const Input &, const Input &) = default;
    };

    RanksBar(std::int64_t top3, std::int64_t top10, std::int64_t top50, std::int64_t tracked, qreal height,
             QWidget *parent = nullptr);
    explicit RanksBar(const Input &input, QWidget *parent = nullptr);
    QSize sizeHint() const override;

    const Input &input() const { return m_input; }
    void setInput(const Input &input);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showInput();

    Input m_input;
};

} // namespace velmora
