#pragma once

#include "design/BareBoxes.h"

#include "design/Palette.h"

#include <QFont>
#include <QWidget>

class QHBoxLayout;
class QVBoxLayout;

namespace velmora {
class TextLabel;
}

namespace velmora::abtests {

// One line of text in the kit's font (digits of equal width when `mono`), shown as it stands.
TextLabel *makeText(const QString &text, qreal size, QFont::Weight weight, DynamicColor colour, bool mono = false);
// The same, wrapping onto more lines instead of eliding.
TextLabel *makeWrappedText(const QString &text, qreal size, QFont::Weight weight, DynamicColor colour);

// A row or column layout of the owner without margins, its items `spacing` apart.

// A symbol of the kit at a size in a colour.
QWidget *makeSymbol(const QString &name, int size, DynamicColor colour);

// A filled circle in a colour.
class Dot final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Dot)

public:
    Dot(DynamicColor colour, int size, QWidget *parent = nullptr);
    QSize sizeHint() const override { return QSize(m_size, m_size); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    DynamicColor m_colour;
    int m_size;
};

// A capsule with a text: the phase badge (a dot, card fill, border) or a variant chip (outline only).
class Capsule final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Capsule)

public:
    enum class Kind { phase, chip, searchBadge };
    Capsule(Kind kind, const QString &text, DynamicColor dotColour = RDColor::muted, QWidget *parent = nullptr);

    const QString &text() const { return m_text; }
    void setText(const QString &text, DynamicColor dotColour);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont font() const;

    Kind m_kind;
    QString m_text;
    DynamicColor m_dot;
};

// How far a test has run: a track with an accent fill of the day over the planned length.
class DayProgressBar final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DayProgressBar)

public:
    DayProgressBar(qint64 day, qint64 plannedDays, QWidget *parent = nullptr);
    QSize sizeHint() const override { return QSize(100, 4); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qint64 m_day;
    qint64 m_planned;
};

} // namespace velmora::abtests
