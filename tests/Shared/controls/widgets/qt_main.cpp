// The widgets need one QApplication for the whole run.
#include <gtest/gtest.h>

#include "support/qtapp.h"

int main(int argc, char** argv) {
  tarivox::test::App();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
