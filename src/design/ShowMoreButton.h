#pragma once

#include <QAbstractButton>

class QVariantAnimation;

namespace velmora {

// The label of the toggle under a long list: "Show all <total>" while collapsed, "Show fewer" while
// every entry is shown.
QString showMoreText(bool showAll, qint64 total);
// How many of `total` entries a list limited to `limit` shows, and whether it needs the toggle.
qint64 shownEntryCount(qint64 total, qint64 limit, bool showAll);
bool needsShowMore(qint64 total, qint64 limit);

// The full-width toggle under a long list. Checked means every entry is shown; the caller owns that
// flag: it sets it with setChecked() and hears the user's flips through toggled()/clicked(). The chevron
// points down while collapsed and turns to point up while expanded.
class ShowMoreButton final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShowMoreButton)

public:
    explicit ShowMoreButton(qint64 total, QWidget *parent = nullptr);
    void setTotal(qint64 total);
    qint64 total() const { return m_total; }
    // The chevron's turn in degrees: 0 collapsed, 180 expanded (between the two while it turns).
    qreal chevronTurn() const { return m_turn; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showState(bool showAll);

    qint64 m_total;
    qreal m_turn = 0;
    QVariantAnimation *m_animation;
};

} // namespace velmora
