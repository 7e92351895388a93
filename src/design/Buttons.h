#pragma once

#include "design/Palette.h"

#include <QAbstractButton>
#include <QSize>

class QVariantAnimation;

namespace velmora {

// The fill, text size, padding and corner radius of a PrimaryButton.
struct PrimaryButtonLook
{
    DynamicColor fill = BrandColor::purple;
    qreal fontSize = 13;
    QSize padding{16, 8};
    qreal radius = 9;
};

// A filled button with white semibold text; 0.8 opacity while pressed, 0.45 while disabled (pressed or
// not). No hover effect. While it has the keyboard focus a light ring runs just inside its edge. By
// default the purple button of the setup guide: 16 × 8 padding, radius 9.
class PrimaryButton final : public QAbstractButton
{
    Q_OBJECT

public:
    using Look = PrimaryButtonLook;
    // The red confirm button of a destructive step.
    static Look destructiveLook() { return {RDColor::alertRed, 12, QSize(10, 3), 6}; }

    explicit PrimaryButton(const QString &text, QWidget *parent = nullptr, Look look = {});
    QSize sizeHint() const override;
    // The fill opacity for a state.
    static qreal fillOpacity(bool enabled, bool pressed);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Look m_look;
};

// The yellow ink capsule: a small trailing arrow slides in (or fades in with reduce motion) while the
// pointer is over it; 0.85 opacity while pressed. The text stays on one line; a long one is cut with an
// ellipsis where a layout gives the button less than its ideal width. Like every painted button of the
// kit below, a Tab stop that a click does not focus, ringed while the keyboard focused it.
class InkPrimaryButton final : public QAbstractButton
{
    Q_OBJECT

public:
    explicit InkPrimaryButton(const QString &text, QWidget *parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Brightens the capsule with white at 0.15 (the button itself never sets it).
    void setLit(bool lit);
    qreal arrowProgress() const { return m_arrow; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void animateArrow(bool shown);

    bool m_lit = false;
    qreal m_arrow = 0;
    QVariantAnimation *m_animation;
};

// A text link in the accent colour that runs its action on click.
class RDLink final : public QAbstractButton
{
    Q_OBJECT

public:
    explicit RDLink(const QString &title, QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The call-to-action button: an ink capsule at its ideal size.
class DoThisButton final : public QWidget
{
    Q_OBJECT

public:
    explicit DoThisButton(const QString &title, QWidget *parent = nullptr);
    InkPrimaryButton *button() const { return m_button; }
    // A new title on the same button, which keeps its focus and hover.
    void setTitle(const QString &title);

signals:
    void clicked();

private:
    InkPrimaryButton *m_button;
};

} // namespace velmora
