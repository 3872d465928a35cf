// tools/install-deps.sh as a user who is not root: the editor mode asks only
// for what the editor needs to build and run, the test mode for the rest too.
// The package manager, the locale list and the user id are stand-ins, so the
// script looks at nothing of the machine's.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct DepsCase {
    const char* mode;
    const char* missing;  // packages the stand-in package manager lacks
    int exitCode;
    const char* says;     // a line the script prints, or "" for none
};

void writeScript(const QString& path, const QByteArray& body)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n" + body);
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

TEST(InstallDeps, EachModeAsksForWhatItNeedsAndNothingElse)
{
    QTemporaryDir dir;
    const QString bin = dir.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    writeScript(bin + "/id", "echo 1000\n");
    writeScript(bin + "/locale", "echo C; echo POSIX\n");
    writeScript(bin + "/dpkg-query", "for p; do :; done\n"
                                     "case \" $MISSING \" in *\" $p \"*) exit 1 ;; esac\n"
                                     "printf 'install ok installed'\n");
    for (const char* tool : {"apt-get", "locale-gen", "sudo"}) writeScript(bin + "/" + tool, "exit 99\n");

    const char* testOnly = "libgtest-dev libgmock-dev libbenchmark-dev poppler-utils locales";
    const DepsCase cases[] = {
        {"editor", testOnly, 0, ""},
        {"test", testOnly, 1,
         "  sudo apt-get install libgtest-dev libgmock-dev libbenchmark-dev poppler-utils locales\n"
         "  sudo sh -c 'echo \"de_DE.UTF-8 UTF-8\" >> /etc/locale.gen && locale-gen'\n"},
        {"editor", "qt6-qpa-plugins fonts-urw-base35", 1, "  sudo apt-get install qt6-qpa-plugins fonts-urw-base35\n"},
    };
    for (const DepsCase& c : cases) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PATH"), bin + ":" + env.value(QStringLiteral("PATH")));
        env.insert(QStringLiteral("MISSING"), QString::fromLatin1(c.missing));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("bash"), {QStringLiteral(KV_SOURCE_DIR "/tools/install-deps.sh"), QString::fromLatin1(c.mode)});
        ASSERT_TRUE(p.waitForFinished(30000));
        const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
        EXPECT_EQ(p.exitCode(), c.exitCode) << c.mode << " lacking " << c.missing << ":\n" << out.toStdString();
        if (*c.says) EXPECT_TRUE(out.contains(QString::fromLatin1(c.says))) << out.toStdString();
        else EXPECT_TRUE(out.isEmpty()) << out.toStdString();
    }
}

} // namespace
