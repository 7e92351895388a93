#pragma once

#include "design/AllAppsRows.h"

#include <QWidget>

#include <optional>
#include <vector>

class QToolButton;

namespace velmora::ratings {

// The menu that narrows the page to one App Store country or widens it back to every country.
class CountryPicker final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CountryPicker)

public:
    CountryPicker(const std::vector<RatingsCountryRating> &countries, const std::optional<QString> &picked,
                  QWidget *parent = nullptr);
    QToolButton *button() const { return m_button; }
    // The menu's entries in order: "All countries  1,234" then one per country.
    QStringList entryTexts() const;

signals:
    void picked(const std::optional<QString> &country);

private:
    QToolButton *m_button;
};

} // namespace velmora::ratings
