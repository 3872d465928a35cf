// tools/install-deps.sh for a user who is not root, with stand-ins for the
// user id, the package manager and the locale list: the editor mode asks only
// for what the editor needs to build and run, the test mode for the rest too.

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(InstallDeps, EachModeAsksForWhatItNeedsAndNothingElse)
{
    QTemporaryDir dir;
    const auto stub = [&dir](const char* name, const QByteArray& body) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n" + body);
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    };
    stub("id", "echo 1000\n");
    stub("locale", "echo C\n");
    stub("dpkg-query", "for p; do :; done\ncase \" $MISSING \" in *\" $p \"*) exit 1 ;; esac\necho 'install ok installed'\n");
    stub("apt-get", "exit 99\n");

    const char* testOnly = "libgtest-dev libgmock-dev libbenchmark-dev poppler-utils locales";
    const struct {
        const char *mode, *missing;
        int exitCode;
        const char* says;  // nothing when empty
    } cases[] = {
        {"editor", testOnly, 0, ""},
        {"test", testOnly, 1,
         "  sudo apt-get install libgtest-dev libgmock-dev libbenchmark-dev poppler-utils locales\n"
         "  sudo sh -c 'echo \"de_DE.UTF-8 UTF-8\" >> /etc/locale.gen && locale-gen'\n"},
        {"editor", "qt6-qpa-plugins fonts-urw-base35", 1, "  sudo apt-get install qt6-qpa-plugins fonts-urw-base35\n"},
    };
    for (const auto& c : cases) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PATH"), dir.path() + ":" + env.value(QStringLiteral("PATH")));
        env.insert(QStringLiteral("MISSING"), QString::fromLatin1(c.missing));
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("bash"), {QStringLiteral(KV_SOURCE_DIR "/tools/install-deps.sh"), QString::fromLatin1(c.mode)});
        ASSERT_TRUE(p.waitForFinished(30000));
        const std::string out = p.readAllStandardOutput().toStdString();
        EXPECT_EQ(p.exitCode(), c.exitCode) << c.mode << " lacking " << c.missing << ":\n" << out;
        if (*c.says) EXPECT_NE(out.find(c.says), std::string::npos) << out;
        else EXPECT_EQ(out, "");
    }
}
