#pragma once

#include "design/AllAppsRows.h"
#include "design/MenuPicker.h"

#include <QWidget>

#include <optional>
#include <vector>

namespace velmora::ratings {

// "All countries  1,234", a divider, then "🇩🇪 Germany  312" per country in the service's order.
std::vector<MenuPickerEntry> countryPickerEntries(const std::vector<RatingsCountryRating> &countries);
// "Only Germany", or "Every App Store country".
QString countryPickerCaption(const std::optional<QString> &picked);

// The menu that narrows the page to one App Store country or widens it back to every country, with a
// caption naming the choice.
class CountryPicker final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CountryPicker)

public:
    CountryPicker(const std::vector<RatingsCountryRating> &countries, const std::optional<QString> &picked,
                  QWidget *parent = nullptr);
    MenuPicker *menuPicker() const { return m_picker; }

signals:
    void picked(const std::optional<QString> &country);

private:
    MenuPicker *m_picker;
};

} // namespace velmora::ratings
