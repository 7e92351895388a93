#pragma once

#include "pages/shared/search/SearchScore.h"

#include <QWidget>

#include <optional>

namespace velmora::search {

class DemandDots;
class DifficultyTag;

// A search's demand dots and, when known, its difficulty word side by side. A missing score, or one
// with neither half, draws nothing and takes no space.
class SearchScoreBadge final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SearchScoreBadge)

public:
    explicit SearchScoreBadge(const std::optional<SearchScore> &score, QWidget *parent = nullptr);

    static bool drawsNothing(const std::optional<SearchScore> &score);
    bool isBlank() const { return m_dots == nullptr; }
    DemandDots *dots() const { return m_dots; }
    DifficultyTag *tag() const { return m_tag; }

private:
    DemandDots *m_dots = nullptr;
    DifficultyTag *m_tag = nullptr;
};

} // namespace velmora::search
