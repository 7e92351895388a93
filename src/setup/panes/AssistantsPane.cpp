/*
 * Builds the pane that connects Claude to the account, as plain widgets wired with lambdas and no
 * class of its own. Two buttons open web pages and two copy text to the clipboard. The copy
 * buttons share one string that says which of them was pressed last; show turns it into both
 * captions, and a timer empties it again. The lambdas are tied to the pane's box, so they end with
 * it.
 */
#include "setup/panes/AssistantsPane.h"

#include "app/AppState.h"
#include "design/Clipboard.h"
#include "design/FocusRing.h"
#include "design/Palette.h"
#include "design/WebAddress.h"
#include "design/WidgetColours.h"
#include "setup/SettingsBlocks.h"
#include "setup/SettingsModel.h"
#include "setup/panes/PaneKit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace velmora {

QWidget *assistantPane(AppState &state, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(plainLabel(
        QStringLiteral("Log TikTok and Reddit posts from a screenshot, then ask if they moved your ranks. No key to copy."), box));
    column->addWidget(plainLabel(QStringLiteral("1. Open in Claude, paste the address, click Continue."), box));
    column->addWidget(plainLabel(QStringLiteral("2. Click Connect, then Allow on ") + ServiceAddresses::webHost() + QStringLiteral("."), box));
    auto *open = new QPushButton(QStringLiteral("Open in Claude"), box);
    QObject::connect(open, &QPushButton::clicked, box, [] { openWebAddress(ServiceAddresses::claudeConnectorPage()); });
    auto *copyAddress = new QPushButton(QStringLiteral("Copy address"), box);
    copyAddress->setObjectName(QStringLiteral("copyAddress"));
    auto *pictures = new QPushButton(QStringLiteral("Pictures of each step…"), box);
    pictures->setFlat(true);
    FocusRingOverlay::whileFocused(pictures, 6);
    // The pane may outlive the state, so the click tests this pointer. The server address is read
    // at the click and therefore follows a change made in the meantime.
    QPointer<AppState> guarded(&state);
    QObject::connect(pictures, &QPushButton::clicked, box, [guarded] {
        if (guarded)
            openWebAddress(ServiceAddresses::appending(guarded->baseURL(), QStringLiteral("connect")));
    });
    column->addWidget(SplitRow::ofControls({ open, copyAddress }, { pictures }, 10, box));
    auto *codeRow = new QHBoxLayout;
    auto *code = plainLabel(QStringLiteral("Claude Code"), box, false);
    setWidgetColour(code, QPalette::WindowText, RDColor::secondary);
    codeRow->addWidget(code);
    codeRow->addStretch(1);
    auto *copyCommand = new QPushButton(QStringLiteral("Copy command"), box);
    copyCommand->setObjectName(QStringLiteral("copyCommand"));
    codeRow->addWidget(copyCommand);
    column->addLayout(codeRow);

    // Which button reads "Copied"; each press's timer clears only its own mark.
    auto copied = std::make_shared<QString>();
    // Both captions are derived from the one string, so at most one button can read "Copied". An
    // empty string gives both their normal text back.
    const auto show = [copyAddress, copyCommand, copied] {
        copyAddress->setText(*copied == QLatin1String("url") ? QStringLiteral("Copied") : QStringLiteral("Copy address"));
        copyCommand->setText(*copied == QLatin1String("code") ? QStringLiteral("Copied") : QStringLiteral("Copy command"));
    };
    // Marks a button for 1.5 seconds. Say the address is copied at 0 ms and the command at 1000
    // ms: the timer at 1500 finds "code" instead of "url" and does nothing, and the one at 2500
    // clears the mark.
    const auto mark = [box, copied, show](const QString &id) {
        *copied = id;
        show();
        // With the box as context, the timer's lambda is not run once the pane is gone, so it
        // cannot reach deleted buttons.
        QTimer::singleShot(1500, box, [copied, show, id] {
            if (*copied == id) {
                copied->clear();
                show();
            }
        });
    };
    QObject::connect(copyAddress, &QPushButton::clicked, box, [mark] {
        copyToClipboard(ServiceAddresses::mcpAddress().toString());
        mark(QStringLiteral("url"));
    });
    QObject::connect(copyCommand, &QPushButton::clicked, box, [mark] {
        copyToClipboard(ServiceAddresses::claudeCodeCommand());
        mark(QStringLiteral("code"));
    });
    return box;
}

} // namespace velmora
