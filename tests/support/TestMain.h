#pragma once

// The tests of one folder share one program; each test class registers itself here and
// CTest runs it by name ("<folder>_tests TestLogin"). Use OVANTA_TEST_MAIN(Class) where a
// stand-alone test would use QTEST_MAIN(Class).

#include <QSignalSpy>
#include <QTest>
#include <functional>

namespace TestRegistry {
using Runner = std::function<int(int argc, char** argv)>;
bool add(const char* name, Runner run);
} // namespace TestRegistry

#define OVANTA_TEST_MAIN(Class)                                                                              \
    namespace {                                                                                              \
    const bool registered##Class = TestRegistry::add(#Class, [](int argc, char** argv) {                     \
        Class test;                                                                                          \
        return QTest::qExec(&test, argc, argv);                                                              \
    });                                                                                                      \
    }
