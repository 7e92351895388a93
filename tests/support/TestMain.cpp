#include "TestMain.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace velmora::test {
namespace {

// Filled by constant initialisers before main(); ordered by name so that a full run is repeatable.
std::map<std::string, TestRun> &testClasses()
{
    static std::map<std::string, TestRun> classes;
    return classes;
}

// "…/tests/platform/tst_Json.cpp" → "tst_json"
std::string keyOf(const char *sourceFile)
{
    std::string name = sourceFile;
    if (const auto slash = name.find_last_of('/'); slash != std::string::npos)
        name.erase(0, slash + 1);
    if (const auto dot = name.find('.'); dot != std::string::npos)
        name.erase(dot);
    for (char &c : name)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return name;
}

} // namespace

bool registerTestClass(const char *sourceFile, TestRun run)
{
    testClasses().emplace(keyOf(sourceFile), run);
    return true;
}

} // namespace velmora::test

int main(int argc, char *argv[])
{
    const auto &classes = velmora::test::testClasses();
    if (argc > 1 && argv[1][0] != '-') {
        const auto found = classes.find(argv[1]);
        if (found == classes.end()) {
            std::fprintf(stderr, "No test class \"%s\" here. Known:\n", argv[1]);
            for (const auto &[key, run] : classes)
                std::fprintf(stderr, "  %s\n", key.c_str());
            return 2;
        }
        // The class sees the program name followed by the arguments meant for it.
        argv[1] = argv[0];
        return found->second(argc - 1, argv + 1);
    }
    int failed = 0;
    for (const auto &[key, run] : classes) {
        std::fprintf(stderr, "*** %s\n", key.c_str());
        failed += run(argc, argv) != 0 ? 1 : 0;
    }
    return failed;
}
