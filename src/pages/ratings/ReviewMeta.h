#pragma once

#include <QFont>
#include <QString>
#include <QWidget>

namespace velmora::ratings {

// Who, where, when: the text before the country's flag, the flag (or the country code when it has
// none), and the text after it.
struct ReviewMetaParts
{
    QString before, flag, after;
    QString joined() const { return before + flag + after; }
    friend bool operator==(const ReviewMetaParts &, const ReviewMetaParts &) = default;
};

// A review's muted one-line meta, drawn as a one-line text label would draw it. The flag is drawn from
// a picture made once per flag and size: a colour emoji is read from its font's compressed bitmap every
// time a text holding it is measured or drawn, which on a long list of reviews costs more than the rest
// of their text.
class ReviewMeta final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReviewMeta)

public:
    ReviewMeta(ReviewMetaParts parts, const QFont &font, QWidget *parent = nullptr);
    QString text() const { return m_parts.joined(); }
    // Draws other parts in the same font.
    void setParts(ReviewMetaParts parts);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showParts(ReviewMetaParts parts);

    ReviewMetaParts m_parts;
    QFont m_font;
    qreal m_beforeWidth = 0;
    qreal m_flagWidth = 0;
    qreal m_afterWidth = 0;
};

} // namespace velmora::ratings
