#pragma once
#include "pch_core.h"
// The widget headers most files use; the whole QtWidgets module would double the header's size and cost
// more to load than it saves.
#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
