#pragma once
// QtTest stays out: its macros differ per test folder and would invalidate a shared header.
#include "pch_core.h"
#include <QtWidgets>
