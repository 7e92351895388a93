#pragma once

#include "design/AppIdentity.h"
#include "design/KeyedColumn.h"
#include "design/Palette.h"

#include <QAbstractButton>
#include <QPixmap>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QHBoxLayout;
class QPainter;

namespace velmora {

class AdaptiveGridLayout;

// Where app icons come from: the view store installs a lookup that answers a cached image (or a null
// pixmap while it loads) and calls appIconsChanged() when more arrive. Without one, icons show their
// placeholder.
using AppIconLookup = std::function<QPixmap(const QUrl &)>;
void setAppIconLookup(AppIconLookup lookup);
void appIconsChanged();
// A widget that paints icons with paintAppIcon itself asks to be repainted when more arrive.
void repaintOnAppIcons(QWidget *widget);

// An app icon in a rounded square (radius 0.225 × side) with a faint border; the brand colour at
// 0.15 as placeholder until an image is there.
void paintAppIcon(QPainter &painter, const QRectF &square, const std::optional<QUrl> &url);

class AppIconView final : public QWidget
{
    Q_OBJECT

public:
    AppIconView(const std::optional<QUrl> &url, qreal size, QWidget *parent = nullptr);
    QSize sizeHint() const override;
    void setUrl(const std::optional<QUrl> &url);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<QUrl> m_url;
    qreal m_size;
};

// An app's icon and its short name; the text takes the given font and colour.
class AppTag final : public QWidget
{
    Q_OBJECT

public:
    AppTag(const AppIdentity &app, qreal size, QWidget *parent = nullptr);
};

// Overlapping icons (each over the one before by 30 % of its side), separated by a card-coloured ring.
class AppIconStack final : public QWidget
{
    Q_OBJECT

public:
    AppIconStack(const std::vector<AppIdentity> &apps, qreal size, QWidget *parent = nullptr);
    // Other apps in place; a stack without apps takes no room.
    void setApps(const std::vector<AppIdentity> &apps);
    const std::vector<AppIdentity> &apps() const { return m_apps; }
    QSize sizeHint() const override;
    // The x of each icon's left edge, and the total width.
    static std::vector<qreal> iconOffsets(std::size_t count, qreal size);
    static qreal totalWidth(std::size_t count, qreal size);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    std::vector<AppIdentity> m_apps;
    qreal m_size;
};

// A capsule chip: purple when on, card-coloured otherwise, with an optional app icon.
class RDFilterChip final : public QAbstractButton
{
    Q_OBJECT

public:
    RDFilterChip(const QString &title, const std::optional<QUrl> &icon, bool on, QWidget *parent = nullptr);
    // A new title or icon on the same chip, which keeps its focus and hover.
    void setLook(const QString &title, const std::optional<QUrl> &icon);
    void setOn(bool on);
    bool isOn() const { return m_on; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    std::optional<QUrl> m_icon;
    bool m_on;
    QString m_title;
    // The chip's text() escapes '&' so that outside text makes no shortcut; this is what is drawn: the
    // title cut like any outside text, measured once for its font.
    QString m_shown;
    mutable std::optional<int> m_shownWidth;
};

// "All apps" and one chip per app; picking writes the app id (nullopt for all apps). Each app's chip is
// made once for its id: fed other apps, the chips of the apps that stay are kept (focus included), take
// the app's new name and icon, and move to the app's place; the chips of apps that left go. Where the
// page lets them, the chips wrap in a row too narrow for their line.
class AppFilterChips final : public QWidget
{
    Q_OBJECT

public:
    AppFilterChips(const std::vector<AppIdentity> &apps, const std::optional<QString> &picked,
                   QWidget *parent = nullptr);
    std::optional<QString> picked() const { return m_picked; }
    // Sets the pick on the chips without a signal.
    void setPicked(const std::optional<QString> &picked);
    void setInput(const std::vector<AppIdentity> &apps, const std::optional<QString> &picked);
    const std::vector<AppIdentity> &apps() const { return m_apps; }
    // Null for an id without a chip.
    RDFilterChip *chipFor(const QString &appId) const { return m_chips.find(appId); }
    // All chips on one line.
    QSize sizeHint() const override;
    // Off, the chips keep to their one line; on, a narrower row wraps them onto more lines and their
    // height follows their width.
    void setWraps(bool wraps);

signals:
    void pickedChanged(const std::optional<QString> &picked);

private:
    static constexpr int kChipGap = 6;
    void choose(const std::optional<QString> &picked);

    std::vector<AppIdentity> m_apps;
    std::optional<QString> m_picked;
    RDFilterChip *m_all;
    KeyedColumn<RDFilterChip> m_chips;
};

class AppBlockHeader final : public QWidget
{
    Q_OBJECT

public:
    explicit AppBlockHeader(const AppIdentity &app, QWidget *parent = nullptr);
};

class AppNameTag final : public QWidget
{
    Q_OBJECT

public:
    AppNameTag(const AppIdentity &app, qreal size, QWidget *parent = nullptr);
};

// The bare icon at the start of a table row, named by tooltip and accessible name.
class RowAppIcon final : public QWidget
{
    Q_OBJECT

public:
    RowAppIcon(const std::optional<AppIdentity> &app, qreal size, QWidget *parent = nullptr);
};

// A small capsule on the neutral track colour with coloured text, one line.
class RDTag final : public QWidget
{
    Q_OBJECT

public:
    RDTag(const QString &text, DynamicColor colour, QWidget *parent = nullptr);
    QString text() const { return m_text; }
    void setText(const QString &text);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    DynamicColor m_colour;
};

// Insight cards side by side, 12 apart, each line at the height of its tallest; in a narrow page they
// wrap onto even lines (three cards go two over one, then one under another).
AdaptiveGridLayout *makeInsightRow();

} // namespace velmora
