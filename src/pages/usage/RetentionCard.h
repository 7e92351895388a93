#pragma once

#include "design/AllAppsRows.h"

#include <QWidget>

#include <optional>
#include <vector>

namespace velmora::usage {

// A 4-point capsule track filled to a fraction (clamped to 0...1) in the usage colour; empty without one.
class RateBar final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RateBar)

public:
    explicit RateBar(std::optional<double> fraction, QWidget *parent = nullptr);
    std::optional<double> fraction() const { return m_fraction; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<double> m_fraction;
};

// Day 1, 7 and 30 retention by source group, each day column scaled by itself, then how search
// compares with the best other channel and the first download day covered.
class RetentionCard final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RetentionCard)

public:
    RetentionCard(const std::vector<UsageRetention> &rows, const std::optional<QString> &from, QWidget *parent = nullptr);
};

} // namespace velmora::usage
