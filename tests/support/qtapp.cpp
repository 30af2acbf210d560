#include "support/qtapp.h"

#include <QApplication>

namespace tarivox::test {

QApplication& App() {
  static int argc = 1;
  static char nome[] = "tarivox_tests";
  static char* argv[] = {nome, nullptr};
  // Never destroyed: a QApplication torn down among the exit-time destructors
  // of the other statics can crash after the test has passed.
  static QApplication* app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  return *app;
}

}  // namespace tarivox::test
