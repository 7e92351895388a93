#pragma once

#include <QCoreApplication>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace velmora::test {

// Puts `content` at the top of `host`, `width` wide as a page's column gives it, shows it and lets it lay
// out; false when the window never showed.
inline bool showAtWidth(QWidget &host, QWidget *content, int width)
{
    auto *layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    layout->addStretch(1);
    host.resize(width, 2000);
    host.show();
    if (!QTest::qWaitForWindowExposed(&host))
        return false;
    layout->activate();
    QCoreApplication::processEvents();
    return true;
}

} // namespace velmora::test
