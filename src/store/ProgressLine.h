#pragma once

#include <QWidget>

class QTimer;

namespace velmora {

// A thin indeterminate progress line laid over the top edge of a page that is being brought up to
// date: a short stroke in the highlight colour sweeping across a faint track. The application palette
// carries the kit's colours, read at paint time. It moves only while visible.
class ProgressLine final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProgressLine)

public:
    explicit ProgressLine(QWidget *parent = nullptr);

    static constexpr int kThickness = 2;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QTimer *m_timer;
    int m_phase = 0; // in steps of one sweep
};

} // namespace velmora
