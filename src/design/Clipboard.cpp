/*
 * Empties the application-wide clipboard, then sets the text, in one synchronous call.
 */
#include "design/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace velmora {

void copyToClipboard(const QString &text)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

} // namespace velmora
