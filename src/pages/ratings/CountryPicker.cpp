#include "pages/ratings/CountryPicker.h"

#include "design/Fonts.h"
#include "design/PlainText.h"
#include "design/TextLabel.h"
#include "pages/ratings/RatingsData.h"
#include "pages/ratings/RatingsTexts.h"
#include "service/CountryFlag.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>

namespace velmora::ratings {

CountryPicker::CountryPicker(const std::vector<RatingsCountryRating> &countries, const std::optional<QString> &picked,
                             QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_button = new QToolButton(this);
    m_button->setPopupMode(QToolButton::InstantPopup);
    m_button->setAccessibleName(QStringLiteral("App Store country"));
    m_button->setText(plainButtonText(picked ? countryFlag(*picked) + QLatin1Char(' ') + ratingsCountryName(*picked)
                                             : QStringLiteral("All countries")));
    auto *menu = new QMenu(m_button);
    std::int64_t total = 0;
    for (const RatingsCountryRating &country : countries)
        total = saturatingAdd(total, country.count);
    connect(menu->addAction(plainButtonText(QStringLiteral("All countries  ") + ratingsCountText(total))), &QAction::triggered, this,
            [this] { emit this->picked(std::nullopt); });
    menu->addSeparator();
    for (const RatingsCountryRating &country : countries) {
        const QString code = country.country;
        QAction *action = menu->addAction(plainButtonText(countryFlag(code) + QLatin1Char(' ') + ratingsCountryName(code)
                                                          + QStringLiteral("  ") + ratingsCountText(country.count)));
        connect(action, &QAction::triggered, this, [this, code] { emit this->picked(code); });
    }
    m_button->setMenu(menu);
    row->addWidget(m_button);
    row->addWidget(new TextLabel(picked ? QStringLiteral("Only ") + ratingsCountryName(*picked) : QStringLiteral("Every App Store country"),
                                 uiFont(11), RDColor::secondary, this));
    row->addStretch();
}

QStringList CountryPicker::entryTexts() const
{
    QStringList texts;
    for (const QAction *action : m_button->menu()->actions()) {
        if (!action->isSeparator())
            texts << action->text();
    }
    return texts;
}

} // namespace velmora::ratings
