// Window tests run on Qt's offscreen platform, one QApplication for all.
#include <QApplication>
#include <gtest/gtest.h>

#include "shell/Twips.hpp"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kelt::InstallFonts();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
