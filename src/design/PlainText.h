#pragma once

#include <QString>
#include <QtGlobal>

class QFontMetrics;
class QFontMetricsF;
class QWidget;

namespace velmora {

// Text from outside (app names, account names, country codes, help the service sends) shown as it stands.

// For a tooltip: Qt shows a tooltip that looks like markup as rich text, and "<b>Fit</b>" would lose its tags.
QString plainToolTip(const QString &text);
// For a control that shows only a symbol: the text is both its tooltip and what assistive tools call it.
void setNameAndTip(QWidget *control, const QString &text);

// For a button or menu entry: an '&' would otherwise mark the next letter as a keyboard shortcut and vanish.
QString plainButtonText(const QString &text);

// For a window title: an '&' shows as it is there, but Qt takes "[*]" for the place of the unsaved-changes
// mark and drops it; doubled, it shows.
QString plainWindowTitle(const QString &text);

// Outside text is laid out at most this long, counted in code points: far past the longest field a
// store page or a review holds (4,000 characters), short enough that shaping it stays a matter of moments.
inline constexpr qsizetype kLongestShownText = 5000;

// What a pictograph (a symbol, dingbat, emoji or flag) takes of that bound. Qt draws one from a colour
// font and decodes its bitmap afresh at every measure: a text of 5,000 of them took seconds to lay out,
// a tenth of that is what a long review with its emoji costs.
inline constexpr qsizetype kPictographCost = 10;

// The text as it is measured and painted: whole when it costs at most kLongestShownText (a code point
// each, a pictograph kPictographCost), else cut there (back to the end of the character the cut falls
// in, never within a surrogate pair) with an ellipsis after it. A peer that sends a megabyte as a name
// costs no more than a long review.
QString boundedText(const QString &text);

// The text as one line draws it: Qt's single-line drawing shows a line or paragraph break as a space, but
// measures it as nothing, so a line is measured and cut in this form.
QString oneLineForm(const QString &text);

// What a text takes of kLongestShownText: for a bound shared by the pieces of one sentence or field.
qsizetype shownTextCost(QStringView text);

// `metrics.elidedText(text, Qt::ElideRight, width)` for a line of outside text. Qt shapes the whole text
// before it elides; no glyph that shows anything is narrower than a pixel, so the text is first cut (as
// boundedText cuts, with its ellipsis) to a code point per pixel of the width, and a megabyte name costs
// what a long one does. A text that fits is returned as it is.
QString elidedLine(const QFontMetricsF &metrics, const QString &text, qreal width);
QString elidedLine(const QFontMetrics &metrics, const QString &text, int width);

} // namespace velmora
