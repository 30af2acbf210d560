// The application object of the offscreen form tests.
#pragma once

#include <string>

class QApplication;

namespace tarivox::test {

// The one QApplication of the test process, made on first use, on the
// "offscreen" platform: no test window is ever on a screen.
QApplication& App();

// Before the first App(): the offscreen platform gets one screen of the
// given size (its configuration file is written under `cartella`).
void SchermoOffscreen(int larghezza, int altezza, const std::string& cartella);

}  // namespace tarivox::test
