#pragma once

#include "pages/recommendations/ListingWording.h"

#include <QLabel>
#include <QWidget>

class QToolButton;

namespace velmora {
class TextLabel;
}

namespace velmora::recommendations {

// A field's words with the removed (struck, red) or added (green) ones marked. The colours are
// resolved when the text is built, so it is built again when the appearance changes.
class MarkedWordsLabel final : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MarkedWordsLabel)

public:
    // added: marked words are added ones (the new text), else removed ones (the live text).
    MarkedWordsLabel(const QList<MarkedWord> &words, const QString &separator, bool added, QWidget *parent = nullptr);

    // Rich text in which every word is escaped.
    static QString html(const QList<MarkedWord> &words, const QString &separator, bool added, bool dark);
    void setWords(const QList<MarkedWord> &words, const QString &separator);

protected:
    void changeEvent(QEvent *event) override;

private:
    void render();

    QList<MarkedWord> m_words;
    QString m_separator;
    bool m_added;
};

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
    QLabel *nowText() const { return m_now; }
    QLabel *newText() const { return m_new; }
    bool isCopied() const { return m_copied; }

private:
    void showField();
    void setCopied(bool copied);

    RecommendationsPayload::FieldSuggestion m_field;
    bool m_copied = false;
    TextLabel *m_label;
    TextLabel *m_count;
    QToolButton *m_copy = nullptr;
    MarkedWordsLabel *m_now;
    MarkedWordsLabel *m_new;
};

} // namespace velmora::recommendations
