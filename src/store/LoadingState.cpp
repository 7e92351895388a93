/*
 * Shows a busy bar once the widget has stayed visible for the delay. Showing starts a single-shot
 * timer, its timeout reveals the bar and sets m_shown, and hiding undoes both, so the next
 * appearance waits the full delay again.
 */
#include "store/LoadingState.h"

#include <QProgressBar>
#include <QSizePolicy>
#include <QTimer>
#include <QVBoxLayout>

namespace velmora {

LoadingState::LoadingState(std::optional<int> minHeight, QWidget *parent)
    : QWidget(parent)
    , m_spinner(new QProgressBar(this))
    , m_delay(new QTimer(this))
{
    // Equal limits of 0 put the bar in busy mode, with no progress value to feed it.
    m_spinner->setRange(0, 0);
    m_spinner->setTextVisible(false);
    m_spinner->setMaximumWidth(160);
    m_spinner->setAccessibleName(tr("Loading"));
    // Keeps its place in the layout while invisible, so nothing jumps when it appears.
    QSizePolicy keep = m_spinner->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_spinner->setSizePolicy(keep);
    m_spinner->hide();

    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(m_spinner, 0, Qt::AlignCenter);
    layout->addStretch();
    if (minHeight)
        setMinimumHeight(*minHeight);
    setSizePolicy(QSizePolicy::Expanding, minHeight ? QSizePolicy::MinimumExpanding : QSizePolicy::Expanding);

    m_delay->setSingleShot(true);
    m_delay->setInterval(kDelayMs);
    connect(m_delay, &QTimer::timeout, this, [this] {
        m_shown = true;
        m_spinner->show();
    });
}

void LoadingState::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Another show event while the timer runs restarts it: one at 200 ms moves the bar to 500 ms.
    if (!m_shown)
        m_delay->start();
}

void LoadingState::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Without this stop, a timeout after hiding would set m_shown, and the next show would skip
    // the delay.
    m_delay->stop();
    m_shown = false;
    m_spinner->hide();
}

} // namespace velmora
