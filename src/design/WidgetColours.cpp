#include "design/WidgetColours.h"

#include "design/Appearance.h"

#include <QList>

#include <algorithm>
#include <QWidget>

namespace velmora {

namespace {

const QString kBindingName = QStringLiteral("velmoraWidgetColours");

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
        m_widget->setPalette(palette);
    }

    QWidget *m_widget;
    QList<Entry> m_entries;
};

} // namespace

void setWidgetColour(QWidget *widget, QPalette::ColorRole role, DynamicColor colour, double opacity)
{
    auto *binding = dynamic_cast<WidgetColourBinding *>(widget->findChild<QObject *>(kBindingName, Qt::FindDirectChildrenOnly));
    if (!binding)
        binding = new WidgetColourBinding(widget);
    binding->set(role, colour, opacity);
}

} // namespace velmora
