#pragma once

#include "design/Card.h"
#include "pages/keywords/CountriesModel.h"

#include <functional>

class QPushButton;

namespace velmora::keywords {

// The scan button's label and tooltip for one app's payload.
QString scanButtonTitle(const CountriesPayload &payload);
QString scanButtonToolTip(const CountriesPayload &payload);

// "Where else could you rank?": per shown app the last one-time scan (baseline first) or a dashed
// placeholder, with a button that asks the service for a new scan.
class ScanPanel final : public Card
{
    Q_OBJECT

public:
    using Scan = std::function<void(const TrackedApp &app)>;

    ScanPanel(const QList<TrackedApp> &shown, bool severalApps, const CountriesByApp &all, bool busy, const Scan &scan,
              QWidget *parent = nullptr);
};

// The dashed "No scan yet" row.
class NoScanPlaceholder final : public QWidget
{
    Q_OBJECT

public:
    explicit NoScanPlaceholder(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace velmora::keywords
