// The application object of the offscreen form tests.
#pragma once

class QApplication;

namespace tarivox::test {

// The one QApplication of the test process, made on first use, on the
// "offscreen" platform: no test window is ever on a screen.
QApplication& App();

}  // namespace tarivox::test
