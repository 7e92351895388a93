/*
 * Builds the labels the step bodies share and keeps message labels in step with their text.
 */
#include "setup/SetupStepParts.h"

#include "design/Palette.h"
#include "design/WidgetColours.h"
#include "setup/SettingsBlocks.h"

#include <QLabel>

namespace velmora {

QLabel *stepTitle(const QString &text, QWidget *parent)
{
    auto *label = plainLabel(text, parent, false);
    // Changes a copy of the label's font, so the family stays as it was.
    QFont font = label->font();
    font.setPointSizeF(15);
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    return label;
}

QLabel *secondaryText(const QString &text, QWidget *parent)
{
    auto *label = markdownLabel(text, parent);
    setWidgetColour(label, QPalette::WindowText, RDColor::secondary);
    return label;
}

void showText(QLabel *label, const QString &text)
{
    if (label->text() != text)
        label->setText(text);
    // Hidden labels take no room in a layout.
    label->setVisible(!text.isEmpty());
}

} // namespace velmora
