#pragma once

#include "pages/recommendations/ListingWording.h"

#include <QWidget>

class QToolButton;

namespace velmora {
class SelectableText;
class TextLabel;
}

namespace velmora::recommendations {

// One changed field: its label, the new text's length against the limit, an optional copy button,
// and the live and new texts with their removed and added words marked. Fed another suggestion for
// the field, it changes its texts in place, so the copy button keeps focus and hover.
class FieldChange final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FieldChange)

public:
    FieldChange(const RecommendationsPayload::FieldSuggestion &field, bool copyable, QWidget *parent = nullptr);
    void setInput(const RecommendationsPayload::FieldSuggestion &field);

    TextLabel *count() const { return m_count; }
    QToolButton *copyButton() const { return m_copy; }
    // The live and the new text, their removed (struck, red) and added (green) words marked.
    SelectableText *nowText() const { return m_now; }
    SelectableText *newText() const { return m_new; }
    bool isCopied() const { return m_copied; }

private:
    void showField();
    void setCopied(bool copied);

    RecommendationsPayload::FieldSuggestion m_field;
    bool m_copied = false;
    TextLabel *m_label;
    TextLabel *m_count;
    QToolButton *m_copy = nullptr;
    SelectableText *m_now;
    SelectableText *m_new;
};

} // namespace velmora::recommendations
