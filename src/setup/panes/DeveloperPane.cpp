/*
 * Builds the card for choosing the server. The field is only a draft until Save, while the two Use
 * buttons set an address directly. Each of the three ends in AppState::setBaseURL, and the state's
 * baseURLChanged signal then rewrites the line above the field.
 */
#include "setup/panes/DeveloperPane.h"

#include "app/AppState.h"
#include "design/Palette.h"
#include "design/WebAddress.h"
#include "design/WidgetColours.h"
#include "setup/SettingsBlocks.h"
#include "setup/SettingsModel.h"
#include "setup/panes/PaneKit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace velmora {

QWidget *developerPane(AppState &state, QWidget *parent)
{
    auto *card = new SettingsCard(QString(), nullptr, parent);
    auto *line = plainLabel(QString(), card);
    line->setObjectName(QStringLiteral("serverLine"));
    setWidgetColour(line, QPalette::WindowText, RDColor::secondary);
    const auto showLine = [line, &state] {
        line->setText(QStringLiteral("Server: ") + state.baseURL().toString() + QStringLiteral(". Changing it signs this computer out."));
    };
    showLine();
    // The label is the context object, so the connection ends with it. The lambda may hold the
    // state by reference because it runs only now and on the state's own signal.
    QObject::connect(&state, &AppState::baseURLChanged, line, showLine);
    card->content()->addWidget(line);
    auto *field = new QLineEdit(state.baseURL().toString(), card);
    field->setObjectName(QStringLiteral("serverField"));
    field->setAccessibleName(QStringLiteral("Server"));
    field->setPlaceholderText(ServiceAddresses::localServer().toString());
    card->content()->addWidget(field);
    auto *local = new QPushButton(QStringLiteral("Use ") + ServiceAddresses::localServer().authority(), card);
    auto *builtIn = new QPushButton(QStringLiteral("Use ") + ServiceAddresses::webHost(), card);
    auto *save = new QPushButton(QStringLiteral("Save"), card);
    save->setObjectName(QStringLiteral("saveServer"));
    QPointer<AppState> guarded(&state);
    QObject::connect(local, &QPushButton::clicked, card, [guarded] {
        if (guarded)
            guarded->setBaseURL(ServiceAddresses::localServer());
    });
    // Passes no address instead of the built-in one's text: an empty optional clears the user's
    // choice.
    QObject::connect(builtIn, &QPushButton::clicked, card, [guarded] {
        if (guarded)
            guarded->setBaseURL(std::nullopt);
    });
    QObject::connect(save, &QPushButton::clicked, card, [guarded, field] {
        if (!guarded)
            return;
        // Only text that acceptServerText turns into an address reaches the state. For other text
        // the optional is empty and the server stays as it was.
        if (const auto url = ServiceAddresses::acceptServerText(field->text()))
            guarded->setBaseURL(*url);
    });
    card->content()->addWidget(SplitRow::ofControls({ local, builtIn }, { save }, 8, card));
    return card;
}

} // namespace velmora
