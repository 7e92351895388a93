#pragma once

#include "pages/shared/AppSection.h"
#include "pages/shared/ToolbarCountry.h"

#include <QList>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class QActionGroup;
class QLabel;
class QMenu;
class QToolButton;
class QHBoxLayout;

namespace velmora {

class AppStoreIcon;
class SegmentedControl;
namespace overview {
class AllAppsIcon;
}

// The icon before the toolbar's title: the shown app's App Store icon, the stacked icons of the first
// two own apps on an all-apps page, or none.
struct ToolbarIcon
{
    enum class Kind { none, app, allApps };
    Kind kind = Kind::none;
    // The app's icon address, or those of the first two own apps (none: that icon's empty look).
    QList<std::optional<QUrl>> urls;
    friend bool operator==(const ToolbarIcon &, const ToolbarIcon &) = default;
};

// The window's toolbar: the shown page's title and subtitle, the period segments, the country menu
// of the page and the Search pill (Ctrl+K).
class WindowToolbar final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WindowToolbar)

public:
    WindowToolbar(std::function<void(const QString &periodRaw)> setPeriod, std::function<void()> toggleSearch,
                  QWidget *parent = nullptr);

    void setTitle(const QString &title, const std::optional<QString> &subtitle);
    void setPeriod(const QString &periodRaw, bool shown);
    // An equal icon leaves the shown one as it is.
    void setTitleIcon(const ToolbarIcon &icon);
    overview::AllAppsIcon *titleIcon() const { return m_icon; }
    AppStoreIcon *titleAppIcon() const { return m_appIcon; }
    void setCountry(const std::optional<ToolbarCountry> &country);
    // Shows the page's own control before the country menu; none hides the slot. The toolbar does not
    // own the control: its page deletes it.
    void setPageAccessory(QWidget *widget);
    QWidget *pageAccessory() const { return m_accessory; }
    QToolButton *searchButton() const { return m_search; }
    QToolButton *countryButton() const { return m_country; }
    QMenu *countryMenu() const { return m_countryMenu; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Collapses the controls as far as the width asks so that none covers the title, then places them.
    void fitControls();
    // The width the toolbar needs with the search pill and the period control in the given looks.
    int neededWidth(bool compactSearch, bool compactPeriod) const;
    int titleWidth() const;
    void placeSegments();
    int trailingLeft() const;
    void fillCountryMenu(const ToolbarCountry &country);

    std::function<void(const QString &)> m_setPeriod;
    overview::AllAppsIcon *m_icon;
    AppStoreIcon *m_appIcon;
    ToolbarIcon m_shownIcon;
    QLabel *m_title;
    QLabel *m_subtitle;
    SegmentedControl *m_segments;
    QToolButton *m_periodButton;
    QMenu *m_periodMenu = nullptr;
    bool m_periodShown = true;
    QString m_titleText;
    QString m_subtitleText;
    QToolButton *m_country;
    QMenu *m_countryMenu = nullptr;
    QActionGroup *m_countryGroup = nullptr;
    // The codes the country menu lists.
    QStringList m_countryCodes;
    QToolButton *m_search;
    QPointer<QWidget> m_accessory;
    std::optional<ToolbarCountry> m_choice;
};

} // namespace velmora
