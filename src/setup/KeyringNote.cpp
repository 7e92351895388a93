/*
 * Shows the state's keyring notice as a label, read once at construction and again at each change.
 */
#include "setup/KeyringNote.h"

#include "app/AppState.h"

namespace velmora {

KeyringNote::KeyringNote(AppState &state, QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("keyringNote"));
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    connect(&state, &AppState::keyringNoticeChanged, this, [this, &state] { follow(state); });
    follow(state);
}

void KeyringNote::follow(const AppState &state)
{
    const std::optional<QString> notice = state.keyringNotice();
    setText(notice.value_or(QString()));
    // Goes by whether a notice exists, so the label vanishes together with its text.
    setVisible(notice.has_value());
}

} // namespace velmora
