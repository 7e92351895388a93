#pragma once

#include "design/HairlineRule.h"
#include "design/Palette.h"
#include "setup/KeyFile.h"

#include <QFont>
#include <QIcon>
#include <QPushButton>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <optional>


namespace velmora {

class KeyFilePicker;
class LeadBlockLayout;
class TextLabel;

// Texts of the panes, coloured from the palette at paint time.
TextLabel *paneText(const QString &text, qreal size, QFont::Weight weight, DynamicColor colour, QWidget *parent,
                    bool wrap = false);
TextLabel *wrappingText(const QString &text, DynamicColor colour, QWidget *parent, qreal size = 13);

// A symbol of the kit drawn in a fixed square.
class SymbolView final : public QWidget
{
    Q_OBJECT
public:
    SymbolView(const QString &symbol, qreal size, DynamicColor colour, QWidget *parent = nullptr, int frame = 0);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
    qreal m_size;
    DynamicColor m_colour;
};

// A block at the start of a row and one at its end with a flexible space between them, while the start
// keeps the width it asks for beside the end; in a narrow pane the end goes on a line of its own below the
// start, at its leading edge. Beside each other the two are centred on each other's height. Its height
// follows its width.
class SplitRow final : public QWidget
{
    Q_OBJECT
public:
    SplitRow(QWidget *start, QWidget *end, int spacing, QWidget *parent = nullptr);
    // Buttons at the start and at the end, each group wrapping onto further lines when even a line of
    // its own is too narrow for it.
    static SplitRow *ofControls(std::initializer_list<QWidget *> start, std::initializer_list<QWidget *> end, int spacing,
                                QWidget *parent);

    LeadBlockLayout *rowLayout() const { return m_layout; }
    // Whether the end sits beside the start at this width.
    bool besideAt(int width) const;

protected:
    bool event(QEvent *event) override;

private:
    // The start's wish follows its texts: a title that grows moves the end below sooner.
    void followStart();

    QWidget *m_start;
    LeadBlockLayout *m_layout;
};

// A button of the small control size, with a symbol before its title when one is given.
QPushButton *smallButton(const QString &title, QWidget *parent, const QString &symbol = {});
// A flat link in the accent colour that opens `address` in the browser, with a symbol before its title
// when one is given.
QPushButton *webLinkButton(const QString &title, const QUrl &address, QWidget *parent, const QString &symbol = {});
// The same look for a link whose address the caller opens.
QPushButton *linkButton(const QString &title, QWidget *parent, const QString &symbol = {});
// A button whose title warns that it destroys something.
QPushButton *destructiveButton(const QString &title, QWidget *parent);
// The filled red confirm button of a destructive step.
QAbstractButton *destructiveProminentButton(const QString &title, QWidget *parent);

// Runs the picker and reads the chosen file; nothing when the user cancelled. `picker` null means the
// file dialog the setup guide uses, opened where the guide opens it. `chosen` runs only while `parent` lives.
void chooseKeyFile(KeyFilePicker *picker, QWidget *parent, const QString &message,
                   std::function<void(const std::optional<KeyFile> &)> chosen);

} // namespace velmora
