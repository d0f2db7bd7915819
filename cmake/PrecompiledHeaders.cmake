# Headers parsed once per target instead of once per file: the toolkit's, which the window's
# files and its tests all include, and the test framework's, which every test file includes.
# Precompiling them is most of what makes the window and the tests quick to build.
set(TESSALOON_QT_PCH_HEADERS
  <QAction> <QApplication> <QImage> <QMainWindow> <QMenu> <QMenuBar> <QMouseEvent>
  <QPainter> <QSettings> <QStatusBar> <QString> <QWidget>)
set(TESSALOON_QT_TEST_PCH_HEADERS ${TESSALOON_QT_PCH_HEADERS} <QSignalSpy> <QTest>)
set(TESSALOON_GTEST_PCH_HEADERS
  <gmock/gmock.h> <gtest/gtest.h> <cstdint> <filesystem> <span> <string> <vector>)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # Clang stamps a precompiled header with its build time, which keeps ccache from reusing
  # anything compiled on it.
  add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
endif()
