#pragma once

#include "design/AllAppsRows.h"
#include "design/MenuPicker.h"

#include <QWidget>

#include <optional>
#include <vector>

namespace velmora {
class TextLabel;
}

namespace velmora::ratings {

// "All countries  1,234", a divider, then "🇩🇪 Germany  312" per country in the service's order.
std::vector<MenuPickerEntry> countryPickerEntries(const std::vector<RatingsCountryRating> &countries);
// "Only Germany", or "Every App Store country".
QString countryPickerCaption(const std::optional<QString> &picked);

// The menu that narrows the page to one App Store country or widens it back to every country, with a
// caption naming the choice. Fed again, it refills the menu in place (an open menu stays open) and
// reports nothing.
class CountryPicker final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CountryPicker)

public:
    struct Input
    {
        std::vector<RatingsCountryRating> countries;
        std::optional<QString> picked;
        friend bool operator==(const Input &, const Input &) = default;
    };

    explicit CountryPicker(const Input &input, QWidget *parent = nullptr);
    CountryPicker(const std::vector<RatingsCountryRating> &countries, const std::optional<QString> &picked,
                  QWidget *parent = nullptr);
    MenuPicker *menuPicker() const { return m_picker; }

    const Input &input() const { return m_input; }
    void setInput(const Input &input);

signals:
    void picked(const std::optional<QString> &country);

private:
    static MenuPicker::Input menuInput(const Input &input);

    Input m_input;
    MenuPicker *m_picker;
    TextLabel *m_caption;
};

} // namespace velmora::ratings
