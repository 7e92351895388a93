#pragma once
// For gallery tests of widgets that use the design kit: each renders in light and dark and writes PNG files
// into VELMORA_GALLERY_DIR for a person to look at.

#include "design/Appearance.h"
#include "design/Palette.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace velmora::test {

// The rows of a gallery test's _data(): a bool column "dark".
inline void addAppearanceRows()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

// Switches the application as the user's choice would (the kit's colours and the standard widgets' palette
// together) and returns the file-name suffix of that appearance.
inline QString useAppearance(bool dark)
{
    AppearanceManager::instance().setChoice(dark ? AppAppearance::dark : AppAppearance::light);
    return dark ? QStringLiteral("-dark") : QStringLiteral("-light");
}

// Writes the widget as `name`.png into VELMORA_GALLERY_DIR, when that is set. A rebuilt widget settles over
// a few turns of the event loop (new children shown, then their layout requests climbing to a scroll area)
// before it is grabbed.
inline void saveToGallery(QWidget &widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("VELMORA_GALLERY_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    for (int turn = 0; turn < 3; ++turn)
        QCoreApplication::processEvents();
    widget.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// A plain backdrop in the page colour around `content`, so a block reads as it does over the page.
inline QWidget *onPage(QWidget *content)
{
    auto *page = new QWidget;
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, RDColor::page.color());
    page->setPalette(palette);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->addWidget(content);
    return page;
}

} // namespace velmora::test
