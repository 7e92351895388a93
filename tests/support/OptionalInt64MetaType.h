#pragma once

#include <QMetaType>

#include <optional>

// Declared once for every test that puts an optional count in a data table: test files are compiled
// together in batches, and a second declaration in one batch does not compile.
Q_DECLARE_METATYPE(std::optional<qint64>)
