/*
 * Ties palette roles and icons to kit colours through small QObject children of the target. The
 * free functions look such a binding up by object name, create it on first use and hand it the new
 * values, which it stores and applies at once. Each binding also listens to AppearanceManager and
 * applies its stored values again when the appearance changes.
 */
#include "design/WidgetColours.h"

#include "design/Appearance.h"
#include "design/Symbols.h"

#include <QAbstractButton>
#include <QAction>
#include <QList>
#include <QWidget>

#include <algorithm>
#include <functional>

namespace velmora {

namespace {

// The two names differ so that a button can carry both bindings, each found without mistaking it
// for the other.
const QString kBindingName = QStringLiteral("velmoraWidgetColours");
const QString kIconBindingName = QStringLiteral("velmoraSymbolIcon");

// The roles a widget keeps at kit colours; a child of the widget, so it lives exactly as long.
class WidgetColourBinding final : public QObject
{
public:
    explicit WidgetColourBinding(QWidget *widget)
        : QObject(widget)
        , m_widget(widget)
    {
        setObjectName(kBindingName);
        connect(&AppearanceManager::instance(), &AppearanceManager::appearanceChanged, this, [this] { apply(); });
    }

    // Keeps at most one entry per role: a second call for the same role overwrites the entry in
    // place, so the list doesn't grow with repeated calls.
    void set(QPalette::ColorRole role, DynamicColor colour, double opacity)
    {
        const auto same = [role](const Entry &entry) { return entry.role == role; };
        if (const auto it = std::find_if(m_entries.begin(), m_entries.end(), same); it != m_entries.end())
            *it = Entry{role, colour, opacity};
        else
            m_entries.append(Entry{role, colour, opacity});
        apply();
    }

private:
    struct Entry
    {
        QPalette::ColorRole role;
        DynamicColor colour;
        double opacity;
    };

    void apply()
    {
        // A palette with only these roles set: every other role still comes from the parent.
        QPalette palette;
        for (const Entry &entry : std::as_const(m_entries)) {
            const QColor colour = entry.colour.color(entry.opacity);
            palette.setColor(entry.role, colour);
        }
        // This replaces the palette set on the widget as a whole, so a role set directly through
        // setPalette is lost at the next apply unless it has an entry here.
        m_widget->setPalette(palette);
    }

    QWidget *m_widget;
    QList<Entry> m_entries;
};

// The symbol a button or an action shows as its icon, drawn again in each appearance.
class SymbolIconBinding final : public QObject
{
public:
    using Setter = std::function<void(const QIcon &)>;

    // The setter hides the target's type, since a button and an action share no base class with
    // setIcon. The owner must be the object the setter captures, so that the binding is deleted
    // with it.
    SymbolIconBinding(QObject *owner, Setter setter)
        : QObject(owner)
        , m_setter(std::move(setter))
    {
        setObjectName(kIconBindingName);
        connect(&AppearanceManager::instance(), &AppearanceManager::appearanceChanged, this, [this] { apply(); });
    }

    void set(const QString &symbol, qreal pixelSize, DynamicColor colour)
    {
        m_symbol = symbol;
        m_pixelSize = pixelSize;
        m_colour = colour;
        apply();
    }

private:
    // The colour is resolved here and not in set, so the same stored colour gives a new icon after
    // a switch.
    void apply() { m_setter(symbolIcon(m_symbol, m_pixelSize, m_colour.color())); }

    Setter m_setter;
    QString m_symbol;
    qreal m_pixelSize = 0;
    DynamicColor m_colour;
};

template<class Target>
void bindSymbolIcon(Target *target, const QString &symbol, qreal pixelSize, DynamicColor colour)
{
    // The classes carry no Q_OBJECT, so findChild can't tell them apart by type; the name finds
    // the child and the cast confirms it.
    auto *binding = dynamic_cast<SymbolIconBinding *>(target->template findChild<QObject *>(kIconBindingName, Qt::FindDirectChildrenOnly));
    if (!binding)
        binding = new SymbolIconBinding(target, [target](const QIcon &icon) { target->setIcon(icon); });
    binding->set(symbol, pixelSize, colour);
}

} // namespace

void setSymbolIcon(QAbstractButton *button, const QString &symbol, qreal pixelSize, DynamicColor colour)
{
    bindSymbolIcon(button, symbol, pixelSize, colour);
}

void setSymbolIcon(QAction *action, const QString &symbol, qreal pixelSize, DynamicColor colour)
{
    bindSymbolIcon(action, symbol, pixelSize, colour);
}

void setWidgetColour(QWidget *widget, QPalette::ColorRole role, DynamicColor colour, double opacity)
{
    auto *binding = dynamic_cast<WidgetColourBinding *>(widget->findChild<QObject *>(kBindingName, Qt::FindDirectChildrenOnly));
    if (!binding)
        binding = new WidgetColourBinding(widget);
    binding->set(role, colour, opacity);
}

} // namespace velmora
