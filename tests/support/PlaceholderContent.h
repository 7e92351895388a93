/*
 * Builds small widget screens and packs them as the factories through which the controller gets
 * its window content. Each screen has a title, a status label that follows AppState's signals, and
 * one or two buttons. The settings buttons only flip the store's flag; the main view listens for
 * that flag's change and passes the new value to presentSettings, so opening and closing take the
 * same path. The setup screen's buttons call its callbacks directly instead. The views keep
 * references to the state and the store, so both must outlive them.
 */
#pragma once

#include "app/AppState.h"
#include "app/StatusLine.h"
#include "desktop/AppDelegate.h"
#include "store/MainStore.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

// Plain stand-ins for the main window's view, the setup guide and the settings layer, for tests of the
// application controller that need its windows but not their screens. They show the account's state and
// offer the way out of each screen.
namespace velmora::test {

// Fills the label once, then again on each listed signal. The label is the connection's context,
// so the updates end when it is deleted.
inline QLabel *placeholderStatus(AppState &state, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    const auto refresh = [label, &state] { label->setText(statusLine(StatusFacts::of(state), state.clock().now())); };
    refresh();
    // One braced list can hold these signals only because they share one signature.
    for (auto signal : { &AppState::alertChanged, &AppState::syncingChanged, &AppState::statusChanged,
                         &AppState::signedInChanged, &AppState::hasKeyChanged, &AppState::lastSyncAtChanged })
        QObject::connect(&state, signal, label, refresh);
    return label;
}

inline QLabel *placeholderTitle(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    // Scales the label's own font, so a 10 point default gives an 18 point title.
    font.setPointSizeF(font.pointSizeF() * 1.8);
    font.setBold(true);
    label->setFont(font);
    return label;
}

// The view is returned without a parent, so the caller has to take ownership.
inline QWidget *makePlaceholderMainView(AppState &state, MainStore &store, std::function<void(bool)> presentSettings)
{
    auto *view = new QWidget;
    auto *layout = new QVBoxLayout(view);
    layout->addWidget(placeholderTitle(QStringLiteral("Velmora"), view));
    layout->addWidget(placeholderStatus(state, view));
    auto *settings = new QPushButton(QStringLiteral("Settings…"), view);
    QObject::connect(settings, &QPushButton::clicked, view, [&store] { store.setSettingsOpen(true); });
    layout->addWidget(settings, 0, Qt::AlignLeft);
    layout->addStretch();
    // Like the real view: every later change of the store's flag asks the controller to show or hide.
    QObject::connect(&store, &MainStore::settingsOpenChanged, view,
                     [&store, presentSettings] { presentSettings(store.settingsOpen()); });
    return view;
}

// Clicks call both callbacks unchecked, and calling an empty std::function throws, so neither may
// be empty.
inline QWidget *makePlaceholderSetupView(AppState &state, std::function<void()> close, std::function<void()> finish)
{
    auto *view = new QWidget;
    auto *layout = new QVBoxLayout(view);
    layout->addWidget(placeholderTitle(QStringLiteral("Set up Velmora"), view));
    layout->addWidget(placeholderStatus(state, view));
    auto *done = new QPushButton(QStringLiteral("Open Velmora"), view);
    // The signals below report only later changes, so the button's first state is set here.
    done->setEnabled(state.isReady());
    const auto enable = [done, &state] { done->setEnabled(state.isReady()); };
    QObject::connect(&state, &AppState::signedInChanged, done, enable);
    QObject::connect(&state, &AppState::hasKeyChanged, done, enable);
    QObject::connect(done, &QPushButton::clicked, view, finish);
    auto *later = new QPushButton(QStringLiteral("Close"), view);
    QObject::connect(later, &QPushButton::clicked, view, close);
    layout->addWidget(done, 0, Qt::AlignLeft);
    layout->addWidget(later, 0, Qt::AlignLeft);
    layout->addStretch();
    return view;
}

inline QWidget *makePlaceholderSettingsView(AppState &state, MainStore &store)
{
    auto *view = new QWidget;
    // A child widget does not fill its background by default, so whatever lies beneath would show
    // through.
    view->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(view);
    layout->addWidget(placeholderTitle(QStringLiteral("Settings"), view));
    layout->addWidget(placeholderStatus(state, view));
    auto *close = new QPushButton(QStringLiteral("Done"), view);
    QObject::connect(close, &QPushButton::clicked, view, [&store] { store.setSettingsOpen(false); });
    layout->addWidget(close, 0, Qt::AlignLeft);
    layout->addStretch();
    return view;
}

// The controller's window content made of the stand-ins.
inline WindowContent placeholderContent()
{
    WindowContent content;
    content.main = [](AppState &state, MainStore &store, std::function<void(bool)> presentSettings) {
        return makePlaceholderMainView(state, store, std::move(presentSettings));
    };
    content.setup = [](AppState &state, MainStore &, bool, WindowContent::SetupCallbacks callbacks) {
        return makePlaceholderSetupView(state, callbacks.close, callbacks.finish);
    };
    // The settings callbacks go unused: Done clears the store's flag, and the main view's listener
    // passes that on.
    content.settings = [](AppState &state, MainStore &store, WindowContent::SettingsCallbacks) {
        return makePlaceholderSettingsView(state, store);
    };
    return content;
}

} // namespace velmora::test
