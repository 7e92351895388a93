#pragma once

#include <QWidget>

class QTimer;

namespace velmora {

// The small indeterminate progress indicator shown beside "working" sentences: an arc turning in the
// secondary text colour. It only turns while visible, and stands still when the desktop asks for
// reduced motion.
class ProgressSpinner final : public QWidget
{
    Q_OBJECT
public:
    explicit ProgressSpinner(QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QTimer *m_timer = nullptr;
    int m_angle = 0;
};

} // namespace velmora
