#pragma once

#include <QWidget>

#include <optional>

namespace velmora::abtests {

// A treatment's chance to beat the original: a 120-point bar with a mark at 90 % and the percentage.
// A hidden meter keeps its space (the original's row) and draws nothing.
class ConfidenceMeter final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ConfidenceMeter)

public:
    explicit ConfidenceMeter(std::optional<double> value, bool hidden, QWidget *parent = nullptr);

    std::optional<double> value() const { return m_value; }
    void setValue(std::optional<double> value, bool hidden);
    QString label() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<double> m_value;
    bool m_hidden;
};

} // namespace velmora::abtests
