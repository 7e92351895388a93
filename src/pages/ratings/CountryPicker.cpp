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
    std::int64_t total = 0;
    for (const RatingsCountryRating &country : countries)
        total = saturatedSum(total, country.count);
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

CountryPicker::CountryPicker(const std::vector<RatingsCountryRating> &countries, const std::optional<QString> &picked,
                             QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // A picked code the list does not carry still shows as its flag and name.
    m_picker = new MenuPicker(QStringLiteral("App Store country"), countryPickerEntries(countries), picked,
                              picked ? countryFlag(*picked) + QLatin1Char(' ') + ratingsCountryName(*picked) : QString(), this);
    connect(m_picker, &MenuPicker::picked, this, &CountryPicker::picked);
    row->addWidget(m_picker, 0, Qt::AlignVCenter);
    auto *caption = new TextLabel(countryPickerCaption(picked), uiFont(12), RDColor::secondary, this);
    caption->setKeepsIdealWidth(true);
    row->addWidget(caption, 0, Qt::AlignVCenter);
    row->addStretch();
}

} // namespace velmora::ratings
