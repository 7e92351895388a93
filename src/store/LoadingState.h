#pragma once

#include <QWidget>

#include <optional>

class QProgressBar;
class QTimer;

namespace velmora {

// A busy indicator that appears only after 0.3 s, so quick loads never flash a spinner.
class LoadingState final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LoadingState)

public:
    explicit LoadingState(std::optional<int> minHeight = std::nullopt, QWidget *parent = nullptr);

    bool spinnerShown() const { return m_shown; }

    static constexpr int kDelayMs = 300;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QProgressBar *m_spinner;
    QTimer *m_delay;
    bool m_shown = false;
};

} // namespace velmora
