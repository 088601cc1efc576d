#pragma once
#include <QCoreApplication>
#include <QTest>
#include <memory>

// Every test class is compiled into one program; each registers itself here
// under the name of its file (tst_x.cpp -> "tst_x"), and the program runs the
// one named by its first argument, as the program of that name would.
class TestRegistry {
  public:
    using Run = int (*)(int argc, char** argv, bool gui);

    static bool Add(const char* sourceFile, bool gui, Run run);
    // Runs the test named by argv[1] with the rest of the arguments, under a
    // QApplication or a QCoreApplication as the test asked.
    static int Main(int argc, char** argv);
    // The name the running test was started under.
    static QString Current();

    template <typename T> static int RunObject(int argc, char** argv, bool gui) {
        QTest::Internal::callInitMain<T>();
        const std::unique_ptr<QCoreApplication> application = MakeApplication(argc, argv, gui);
        T object;
        QTest::setMainSourcePath(s_sourceFile, QT_TESTCASE_BUILDDIR);
        return QTest::qExec(&object, argc, argv);
    }

  private:
    static std::unique_ptr<QCoreApplication> MakeApplication(int& argc, char** argv, bool gui);

    static inline const char* s_sourceFile = "";
};

#define VXG_TEST_JOIN_(a, b) a##b
#define VXG_TEST_JOIN(a, b) VXG_TEST_JOIN_(a, b)
#define VXG_TEST_REGISTER(TestObject, gui)                                         \
    [[maybe_unused]] static const bool VXG_TEST_JOIN(vxgRegistered, __COUNTER__) = \
        TestRegistry::Add(__FILE__, gui, &TestRegistry::RunObject<TestObject>);

// In place of QTEST_MAIN and QTEST_GUILESS_MAIN.
#define VXG_TEST_MAIN(TestObject) VXG_TEST_REGISTER(TestObject, true)
#define VXG_TEST_GUILESS_MAIN(TestObject) VXG_TEST_REGISTER(TestObject, false)
