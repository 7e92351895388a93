#pragma once

#include "design/BareBoxes.h"

#include "design/TextLabel.h"

#include <QVBoxLayout>
#include <QWidget>

#include <optional>

namespace velmora {
class InfoDot;
}

namespace velmora::overview {

// Makes a label wrap onto as many lines as its width needs, also inside rows (a wrapping label on its
// own keeps the height of one line at its preferred width there).
void wrapLines(TextLabel *label);

// A caption in upper case, small, monospaced and tracked; white on an ink surface.
TextLabel *monoLabel(const QString &text, bool onInk = false, QWidget *parent = nullptr);

// The question of a home section as a caption (with an explanation behind an info dot) over its
// answer in large type, wrapped as needed.
class SectionHeading final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SectionHeading)

public:
    SectionHeading(const QString &question, const QString &answer, const std::optional<QString> &info,
                   QWidget *parent = nullptr);
    // New texts in place: an open explanation stays open and shows the new one.
    void setTexts(const QString &answer, const std::optional<QString> &info);
    InfoDot *infoDot() const { return m_info; }

private:
    InfoDot *m_info;
    TextLabel *m_answer;
};

// Draws a release mark: a yellow rounded square of side `size` turned 45° about `centre`.
void paintUpdateDiamond(QPainter &painter, QPointF centre, qreal size);

// The yellow diamond that marks an app update, centred in a square of 1.45 × its side.
class UpdateDiamond final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UpdateDiamond)

public:
    explicit UpdateDiamond(qreal size, QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_size;
};

// An arrow and a whole-percent change ("↑ 12%", growth past 999% as a multiple), green up and red
// down; takes no space for no change.
class PctDelta final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PctDelta)

public:
    PctDelta(std::optional<qint64> pct, qreal size, QWidget *parent = nullptr);
    // Hidden without a change.
    void setPct(std::optional<qint64> pct);
    QString text() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<qint64> m_pct;
    qreal m_size;
};

// The surface of a home block: the card colour in a rounded rectangle with a hairline border.
// Content goes into contentLayout(), without margins of its own.
class HomeCard final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HomeCard)

public:
    explicit HomeCard(qreal radius = 14, QWidget *parent = nullptr);
    QVBoxLayout *contentLayout() const { return m_layout; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVBoxLayout *m_layout;
    qreal m_radius;
};

// A hairline between rows (horizontal) or blocks (vertical) in the separator colour.
class HomeDivider final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HomeDivider)

public:
    explicit HomeDivider(Qt::Orientation orientation, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A plain column or row layout without margins: the home widgets' stacks.

} // namespace velmora::overview
