#pragma once

#include "design/TextFormat.h"
#include "pages/keywords/DeepDive.h"

#include <QWidget>

#include <vector>

namespace velmora::keywords {

struct DeepDiveHeadline
{
    QString figure; // "#4", or "Not in the top 200"
    bool ranked = false;
    QString sentence;
    std::optional<ChangeResult> change; // none without a day to compare with
    std::optional<QString> top10Since; // "in the top 10 since Mar 3"
    friend bool operator==(const DeepDiveHeadline &, const DeepDiveHeadline &) = default;
};

struct DeepDiveTile
{
    QString title;
    QString value;
    QString note;
    friend bool operator==(const DeepDiveTile &, const DeepDiveTile &) = default;
};

// "#12", or the rank floor and "+" for a day without a rank ("200+").
QString deepDiveRankLabel(const std::optional<qint64> &rank, qint64 rankFloor);
// The headline of the facts, day words against the given local day.
DeepDiveHeadline deepDiveHeadline(const DeepDive &dive, const DeepDive::Facts &facts, const QDate &today);
std::vector<DeepDiveTile> deepDiveTiles(const DeepDive::Facts &facts, const QDate &today);

// The deep dive's content: where the app ranks now against an earlier day, and the fact tiles.
class DeepDiveContent final : public QWidget
{
    Q_OBJECT

public:
    DeepDiveContent(const DeepDive &dive, const QDate &today, QWidget *parent = nullptr);
};

} // namespace velmora::keywords
