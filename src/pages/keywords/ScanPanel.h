#pragma once

#include "design/Card.h"
#include "design/KeyedColumn.h"
#include "pages/keywords/CountriesModel.h"

class QPushButton;

namespace velmora::keywords {

// The scan button's label and tooltip for one app's payload.
QString scanButtonTitle(const CountriesPayload &payload);
QString scanButtonToolTip(const CountriesPayload &payload);

// "Where else could you rank?": per shown app the last one-time scan (baseline first) or a dashed
// placeholder, with a button that asks the service for a new scan. Each app's block is kept by its id
// and fed in place.
class ScanPanel final : public Card
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScanPanel)

public:
    struct App
    {
        TrackedApp app;
        std::optional<CountriesPayload::Scan> scan;
        std::optional<QString> nextScanAt;
        friend bool operator==(const App &, const App &) = default;
    };
    struct Input
    {
        QList<App> apps;
        bool severalApps = false;
        // An action is running: no new scan can be asked for.
        bool busy = false;
        friend bool operator==(const Input &, const Input &) = default;
    };

    // The shown apps that have a payload, in their order.
    static Input inputOf(const QList<TrackedApp> &shown, bool severalApps, const CountriesByApp &all, bool busy);

    explicit ScanPanel(QWidget *parent = nullptr);
    void setInput(const Input &input);

signals:
    void scanClicked(const TrackedApp &app);

private:
    std::optional<Input> m_input;
    KeyedColumn<QWidget> m_blocks;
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
