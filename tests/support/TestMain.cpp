/*
 * Collects test classes by name in a map filled from static initialisers (OVANTA_TEST_MAIN), then
 * runs them from one main. The map's key order sets the run order, and main returns the sum of the
 * failures.
 */
#include "TestMain.h"

#include <QApplication>
#include <cstring>
#include <map>
#include <string>

namespace {
std::map<std::string, TestRegistry::Runner>& runners() {
    // A function-local static exists before the first registration from any translation unit's
    // static initialisation.
    static std::map<std::string, TestRegistry::Runner> r;
    return r;
}
} // namespace

bool TestRegistry::add(const char* name, Runner run) {
    // A second class under the same name replaces the earlier runner.
    runners()[name] = std::move(run);
    return true;
}

// Usage: <program> [TestClass] [QtTest options...]; without a class every class runs.
int main(int argc, char** argv) {
    QApplication::setAttribute(Qt::AA_Use96Dpi, true);
    QApplication app(argc, argv);
    std::vector<char*> rest{argv[0]};
    std::string only;
    for (int i = 1; i < argc; ++i) {
        // Only the first argument may name a class, and only if that class is registered;
        // everything else goes to QtTest.
        if (only.empty() && i == 1 && runners().count(argv[i]))
            only = argv[i];
        else
            rest.push_back(argv[i]);
    }
    int failures = 0;
    for (auto& [name, run] : runners())
        if (only.empty() || name == only) failures += run(int(rest.size()), rest.data());
    return failures;
}
