#pragma once

#include <QAbstractButton>

#include <optional>
#include <vector>

class QActionGroup;
class QMenu;

namespace velmora {

// One entry of a menu picker: a choice with its value (none is a choice too), or a divider.
struct MenuPickerEntry
{
    QString text;
    std::optional<QString> value;
    bool divider = false;

    friend bool operator==(const MenuPickerEntry &, const MenuPickerEntry &) = default;
};

// A compact button that shows the current choice with an up-down chevron and opens the choices as a menu,
// the current one checked. Picking reports the entry's value through picked(); the picker shows the
// value it is given, so a caller that stores the pick and feeds it back stays the one source of truth.
// A current value that no entry carries shows `fallback` and checks nothing.
class MenuPicker final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MenuPicker)

public:
    struct Input
    {
        QString label;
        std::vector<MenuPickerEntry> entries;
        std::optional<QString> current;
        QString fallback;
        friend bool operator==(const Input &, const Input &) = default;
    };

    MenuPicker(const QString &label, std::vector<MenuPickerEntry> entries, const std::optional<QString> &current,
               const QString &fallback = QString(), QWidget *parent = nullptr);
    explicit MenuPicker(const Input &input, QWidget *parent = nullptr);

    // Refills the menu in place: an open menu stays open, and picking from it still reports through
    // picked(); setting the input reports nothing.
    void setInput(const Input &input);

    QMenu *menu() const { return m_menu; }
    const std::vector<MenuPickerEntry> &entries() const { return m_entries; }
    const std::optional<QString> &current() const { return m_current; }
    // The text on the button, as it reads: the current entry's, else the fallback.
    QString shownText() const { return m_shown; }
    // Shows other words on the button than the current entry's.
    void setShownText(const QString &shown);
    QSize sizeHint() const override;

signals:
    void picked(const std::optional<QString> &value);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void fillMenu();
    void showCurrent();

    QString m_label;
    std::vector<MenuPickerEntry> m_entries;
    std::optional<QString> m_current;
    QString m_fallback;
    QMenu *m_menu;
    QActionGroup *m_group;
    // The button's text() escapes '&' so that outside text makes no shortcut; this is what is drawn.
    QString m_shown;
};

} // namespace velmora
