// Shared main of the test programs: a headless application object, and a fresh
// scripted user-interface service for every test.

#include "tests/support/ScriptedUi.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
ScriptedUi* g_current = nullptr;

class ScriptedUiListener : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override
    {
        g_current = new ScriptedUi;
        rt::setUi(g_current);
    }
    void OnTestEnd(const testing::TestInfo&) override
    {
        rt::setUi(nullptr);
        delete g_current;
        g_current = nullptr;
    }
};
} // namespace

ScriptedUi& scriptedUi()
{
    return *g_current;
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // The user's own folders are a temporary home of the run: what Qt and the
    // program keep per user (the file dialog's state, settings, the backup)
    // never reaches the machine's.
    QTemporaryDir home;
    if (!home.isValid()) return 1;
    qputenv("HOME", QFile::encodeName(home.path()));
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"})
        qunsetenv(variable);
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new ScriptedUiListener);
    return RUN_ALL_TESTS();
}
