#include "support/qtapp.h"

#include <QApplication>
#include <fstream>

namespace tarivox::test {

QApplication& App() {
  static int argc = 1;
  static char nome[] = "tarivox_tests";
  static char* argv[] = {nome, nullptr};
  // Never destroyed: a QApplication torn down among the exit-time destructors
  // of the other statics can crash after the test has passed.
  static QApplication* app = [] {
    // A test program may have chosen a screen of its own for the offscreen
    // platform (its options follow the name).
    if (!qgetenv("QT_QPA_PLATFORM").startsWith("offscreen")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  return *app;
}

void SchermoOffscreen(int larghezza, int altezza, const std::string& cartella) {
  const std::string file = cartella + "/schermo_" + std::to_string(larghezza) + "x" + std::to_string(altezza) + ".json";
  std::ofstream(file) << "{\"screens\":[{\"name\":\"schermo\",\"x\":0,\"y\":0,\"width\":" << larghezza
                      << ",\"height\":" << altezza << ",\"logicalDpi\":96,\"logicalBaseDpi\":96,\"dpr\":1}]}";
  qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QByteArray::fromStdString(file));
}

}  // namespace tarivox::test
