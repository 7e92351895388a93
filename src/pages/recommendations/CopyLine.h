#pragma once

#include "design/SelectableText.h"

#include <QWidget>

class QToolButton;

namespace velmora {
class TextLabel;
}

namespace velmora::recommendations {

// One ready-to-paste text with its length against a limit and a copy button. Over the limit only the
// count turns red: the whole text is still shown and copied.
class CopyLine final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CopyLine)

public:
    CopyLine(const QString &text, qint64 limit, bool highlighted, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    SelectableText *textBox() const { return m_box; }
    TextLabel *count() const { return m_count; }
    QToolButton *copyButton() const { return m_copy; }
    bool isOver() const;
    bool isCopied() const { return m_copied; }

private:
    void copy();
    void setCopied(bool copied);

    QString m_text;
    qint64 m_limit;
    bool m_copied = false;
    SelectableText *m_box;
    TextLabel *m_count;
    QToolButton *m_copy;
};

} // namespace velmora::recommendations
