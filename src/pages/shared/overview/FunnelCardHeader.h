#pragma once

#include <QWidget>

#include <functional>

namespace velmora {
class SegmentedControl;
}

namespace velmora::overview {

// The funnel card's title row: "Funnel", the caller's trailing content (shown unless the stored mode is
// over time) and, when the over-time mode is possible, the mode picker. A pick goes to `writeMode`
// (the page stores it under "funnelViewMode" and feeds it back through setMode()).
class FunnelCardHeader final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FunnelCardHeader)

public:
    FunnelCardHeader(const QString &mode, std::function<void(const QString &)> writeMode, bool canShowOverTime,
                     QWidget *trailing = nullptr, QWidget *parent = nullptr);
    void setMode(const QString &mode);
    QString mode() const { return m_mode; }
    SegmentedControl *picker() const { return m_picker; }

private:
    QString m_mode;
    std::function<void(const QString &)> m_writeMode;
    QWidget *m_trailing;
    SegmentedControl *m_picker = nullptr;
};

} // namespace velmora::overview
