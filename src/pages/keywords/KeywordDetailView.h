#pragma once

#include "pages/keywords/DeepDiveExtras.h"

#include <QPointer>
#include <QSize>
#include <QWidget>

#include <optional>

class QScrollArea;

namespace velmora {
class Clock;
class MainStore;
class RemoteLoader;
class SegmentedControl;
} // namespace velmora

namespace velmora::keywords {

class DeepDiveContent;

// The sheet's content size for its parent's: 80 across and 60 down to spare on a large parent,
// 720 × 480 where a smaller one has room, else the parent's own; 960 × 680 without a parent size.
QSize keywordSheetSize(const std::optional<QSize> &parentSize);

// The windows the sheet offers: the value sent as "window" and its label.
struct DeepDiveWindow
{
    QString value;
    QString label;
};
const QList<DeepDiveWindow> &deepDiveWindows();

// The keyword deep dive of one search of one app, as a child window hanging from the top of its
// parent and centred across it. Escape closes it (unless a dialog of its own is open); so does a press
// anywhere in the parent, which the parent never sees. The filter that watches for that lives only
// while the sheet is open. Any app id opens it, tracked or not (an untracked one has no app chip); its
// day words read "today" from the given clock.
class KeywordDetailView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KeywordDetailView)

public:
    KeywordDetailView(MainStore &store, const Clock &clock, const QString &appId, const QString &keywordId, const QString &term,
                      QWidget *parentWindow);
    ~KeywordDetailView() override;

    QString window() const { return m_window; }
    void setWindow(const QString &window);
    RemoteLoader *loader() const { return m_loader; }
    DeepDiveContent *content() const { return m_content; }
    const DeepDiveExtras &extras() const { return m_extras; }

    // Sizes and places the sheet over its parent.
    void fitToParent();

signals:
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<QWidget> m_parentWindow;
    QString m_appId;
    QString m_keywordId;
    QString m_window = QStringLiteral("30d");
    SegmentedControl *m_windows = nullptr;
    QWidget *m_body;
    RemoteLoader *m_loader = nullptr;
    DeepDiveContent *m_content = nullptr;
    DeepDiveExtras m_extras;
    bool m_filtering = false;
};

} // namespace velmora::keywords
