// The application object of the offscreen form tests.
#pragma once

class QApplication;

namespace tarivox::test {

// The one QApplication of the test process, made on first use; the platform
// is "offscreen" unless the environment chose another.
QApplication& App();

}  // namespace tarivox::test
