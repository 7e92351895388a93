#pragma once

#include "pages/shared/SmallViews.h"

#include <QList>
#include <QString>

class QWidget;

namespace velmora {

// A sentence split at its curly-quoted searches: the text between “ and ” becomes a term (even when
// empty), the quotes themselves are dropped, and an opening quote without a closing one stays plain.
QList<TermText::Part> quotedTermParts(const QString &sentence);

// The sentence drawn with its quoted searches in the search-term style, on a light background.
MarkupLabel *quotedTermText(const QString &sentence, double size, QWidget *parent = nullptr);

} // namespace velmora
