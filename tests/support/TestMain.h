#pragma once
// The test classes of one folder share one executable. Each file ends with VELMORA_TEST_MAIN or
// VELMORA_TEST_GUILESS_MAIN in place of QTest's own main macros; the executable's main() runs the class
// whose file is named first on the command line ("tst_json" for tst_Json.cpp, as CTest names it) with the
// remaining arguments, or every class in turn when none is named.

#include <QApplication>
#include <QCoreApplication>
#include <QtTest/qtest.h>

namespace velmora::test {

using TestRun = int (*)(int argc, char *argv[]);

// Records a test class under its file's name; returns true so that it can initialise a constant.
bool registerTestClass(const char *sourceFile, TestRun run);

} // namespace velmora::test

// The same steps as QTest's main macros: initMain(), the application object, 96 dpi, the source path.
#define VELMORA_TEST_MAIN_IMPL(TestObject, ApplicationClass)                                                 \
    namespace {                                                                                              \
    int velmoraRun##TestObject(int argc, char *argv[])                                                       \
    {                                                                                                        \
        QTest::Internal::callInitMain<TestObject>();                                                         \
        ApplicationClass app(argc, argv);                                                                    \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                             \
        TestObject tc;                                                                                       \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&tc, argc, argv);                                                                \
    }                                                                                                        \
    [[maybe_unused]] const bool velmora##TestObject##Registered                                              \
        = velmora::test::registerTestClass(__FILE__, velmoraRun##TestObject);                                \
    }

#define VELMORA_TEST_MAIN(TestObject) VELMORA_TEST_MAIN_IMPL(TestObject, QApplication)
#define VELMORA_TEST_GUILESS_MAIN(TestObject) VELMORA_TEST_MAIN_IMPL(TestObject, QCoreApplication)
