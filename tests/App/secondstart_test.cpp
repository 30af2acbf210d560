// The program itself, started twice: the second start hands over to the
// first and ends without a window.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

namespace {

QCoreApplication& App() {
  static int argc = 1;
  static char nome[] = "app_tests";
  static char* argv[] = {nome, nullptr};
  static QCoreApplication app(argc, argv);
  return app;
}

TEST(Programma, SecondStartHandsOverToTheFirstAndEnds) {
  App();
  QTemporaryDir cartella;
  ASSERT_TRUE(cartella.isValid());
  // Both starts keep their socket and settings in this test's own folders,
  // away from a program the user may be running.
  QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
  ambiente.insert(QStringLiteral("TMPDIR"), cartella.path());
  ambiente.insert(QStringLiteral("TARIVOX_CONFIG_DIR"), cartella.filePath(QStringLiteral("config")));
  ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

  QProcess primo;
  primo.setProcessEnvironment(ambiente);
  primo.start(QStringLiteral(TARIVOX_PROGRAMMA), {});
  ASSERT_TRUE(primo.waitForStarted(10000));
  const QString canale = cartella.filePath(QStringLiteral("MSG_Tarivox-%1").arg(getuid()));
  QElapsedTimer t;
  t.start();
  while (!QFileInfo::exists(canale) && t.elapsed() < 30000 && primo.state() == QProcess::Running) QThread::msleep(50);
  ASSERT_TRUE(QFileInfo::exists(canale)) << primo.readAllStandardError().toStdString();

  QProcess secondo;
  secondo.setProcessEnvironment(ambiente);
  secondo.start(QStringLiteral(TARIVOX_PROGRAMMA), {});
  ASSERT_TRUE(secondo.waitForFinished(30000));
  EXPECT_EQ(secondo.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(secondo.exitCode(), 0);
  EXPECT_EQ(primo.state(), QProcess::Running);

  primo.terminate();
  if (!primo.waitForFinished(10000)) {
    primo.kill();
    primo.waitForFinished(5000);
  }
}

}  // namespace
