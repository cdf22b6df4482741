// The start-up sequence run as its own process: the login dialog comes before any main window,
// Cancel ends the program without writing, and a damaged settings file is told once, first.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "tests/app/qt_test_app.h"

namespace ruko::test {
namespace {

struct ProbeRun {
    int exitCode = -1;
    QStringList lines;
};

ProbeRun runProbe(const QString& home) {
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral(RUKO_STARTUP_PROBE), {});
    ProbeRun run;
    if (!probe.waitForFinished(60000)) {
        probe.kill();
        probe.waitForFinished();
        return run;
    }
    run.exitCode = probe.exitStatus() == QProcess::NormalExit ? probe.exitCode() : -1;
    run.lines = QString::fromUtf8(probe.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    return run;
}

TEST(StartupTest, CancelInTheFirstLoginEndsTheProgramWithoutWriting) {
    qtApp();
    QTemporaryDir home;
    const ProbeRun run = runProbe(home.path());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.lines, QStringList{QStringLiteral("shown")});
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral(".config/DERN/Ruko.ini"))));
}

TEST(StartupTest, ADamagedSettingsFileIsToldOnceBeforeTheLogin) {
    qtApp();
    QTemporaryDir home;
    const QString ini = home.filePath(QStringLiteral(".config/DERN/Ruko.ini"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(ini).path()));
    {
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[SQL]\nName1=Kept\n[SQL\n");
    }
    const ProbeRun run = runProbe(home.path());
    EXPECT_EQ(run.exitCode, 0);
    const QString output = run.lines.join(u'\n');
    EXPECT_EQ(output.count(QStringLiteral("message: ")), 1) << output.toStdString();
    EXPECT_TRUE(output.startsWith(QStringLiteral("message: ")));
    EXPECT_TRUE(output.contains(ini));
    EXPECT_EQ(run.lines.back(), QStringLiteral("shown"));
    const QStringList aside =
        QDir(QFileInfo(ini).path()).entryList({QStringLiteral("Ruko.ini.damaged-*")}, QDir::Files);
    EXPECT_EQ(aside.size(), 1);
    EXPECT_FALSE(QFile::exists(ini));
}

}  // namespace
}  // namespace ruko::test
