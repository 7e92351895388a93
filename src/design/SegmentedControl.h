#pragma once

#include <QStringList>
#include <QWidget>

#include <vector>

class QAbstractButton;
class QHBoxLayout;

namespace velmora {

// A row of segments on one outlined track, one of them current. The user picks a segment by clicking it
// or, with the control focused, with the arrow keys (Home and End for the ends); activated() reports
// that pick. setCurrentIndex() only shows a value and reports nothing, so a caller that stores the pick
// and feeds it back never writes what the user did not choose.
class SegmentedControl final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SegmentedControl)

public:
    explicit SegmentedControl(const QStringList &labels, QWidget *parent = nullptr);

    // Relabels the segments in place, adding or removing segments at the end; the current one stays
    // current while it is still there, and the control keeps the focus.
    void setLabels(const QStringList &labels);

    int count() const { return int(m_segments.size()); }
    // -1 when no segment is current.
    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);
    // A segment, to give it an object name or a tooltip; nullptr out of range.
    QAbstractButton *segment(int index) const;

    // A segment is as wide as its label plus padding, and never narrower than a short label's.
    static int segmentWidth(qreal labelWidth);

signals:
    void activated(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void pick(int index);

    std::vector<QAbstractButton *> m_segments;
    int m_current = -1;
};

} // namespace velmora
