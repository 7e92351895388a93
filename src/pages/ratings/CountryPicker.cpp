/*
 * Builds the country menu and the caption beside it from a list of countries and the picked code.
 * The input is turned into menu entries, and a choice made in the menu is passed on as the picked
 * signal. The choice does not touch the stored input or the caption; both follow when the owner
 * calls setInput() with the new code.
 */
#include "pages/ratings/CountryPicker.h"

#include "design/Fonts.h"
#include "design/TextLabel.h"
#include "pages/ratings/RatingsData.h"
#include "pages/ratings/RatingsTexts.h"
#include "platform/Saturating.h"
#include "service/CountryFlag.h"

#include <QHBoxLayout>

namespace velmora::ratings {

std::vector<MenuPickerEntry> countryPickerEntries(const std::vector<RatingsCountryRating> &countries)
{
    // The sum saturates, so huge counts stop at the limit instead of overflowing. An empty list
    // gives a total of 0.
    std::int64_t total = 0;
    for (const RatingsCountryRating &country : countries)
        total = saturatedSum(total, country.count);
    // The first entry carries no code, which is how choosing it widens the page to every country.
    // The second is the divider, marked by its last field.
    std::vector<MenuPickerEntry> entries{{QStringLiteral("All countries  ") + ratingsCountText(total), std::nullopt, false},
                                         {QString(), std::nullopt, true}};
    for (const RatingsCountryRating &country : countries)
        entries.push_back(MenuPickerEntry{countryFlag(country.country) + QLatin1Char(' ') + ratingsCountryName(country.country)
                                              + QStringLiteral("  ") + ratingsCountText(country.count),
                                          country.country, false});
    return entries;
}

QString countryPickerCaption(const std::optional<QString> &picked)
{
    return picked ? QStringLiteral("Only ") + ratingsCountryName(*picked) : QStringLiteral("Every App Store country");
}

MenuPicker::Input CountryPicker::menuInput(const Input &input)
{
    // A picked code the list does not carry still shows as its flag and name.
    const std::optional<QString> &picked = input.picked;
    // The last field is the text for a picked code that has no entry; it stays empty when nothing
    // is picked.
    return MenuPicker::Input{QStringLiteral("App Store country"), countryPickerEntries(input.countries), picked,
                             picked ? countryFlag(*picked) + QLatin1Char(' ') + ratingsCountryName(*picked) : QString()};
}

CountryPicker::CountryPicker(const std::vector<RatingsCountryRating> &countries, const std::optional<QString> &picked,
                             QWidget *parent)
    : CountryPicker(Input{countries, picked}, parent)
{
}

CountryPicker::CountryPicker(const Input &input, QWidget *parent)
    : QWidget(parent)
    , m_input(input)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_picker = new MenuPicker(menuInput(input), this);
    // Signal to signal: the value, a code or none, goes out unchanged.
    connect(m_picker, &MenuPicker::picked, this, &CountryPicker::picked);
    row->addWidget(m_picker, 0, Qt::AlignVCenter);
    m_caption = new TextLabel(countryPickerCaption(input.picked), uiFont(12), RDColor::secondary, this);
    m_caption->setKeepsIdealWidth(true);
    row->addWidget(m_caption, 0, Qt::AlignVCenter);
    row->addStretch();
}

void CountryPicker::setInput(const Input &input)
{
    // An equal input stops here, so feeding the same data again does not disturb the menu.
    if (input == m_input)
        return;
    m_input = input;
    // The menu and the caption are both derived from the same input and have to be updated
    // together, or the caption would name another country than the menu.
    m_picker->setInput(menuInput(input));
    m_caption->setText(countryPickerCaption(input.picked));
}

} // namespace velmora::ratings
