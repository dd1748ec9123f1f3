// Window tests run on Qt's offscreen platform, one QApplication for all.
#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "shell/Twips.hpp"

namespace {

// A test whose window goes away between a press and its release (a right
// double-click that hides a pane) leaves Qt believing the button is still
// held, and the next test's clicks are then read as drags. Each test starts
// with every button up, as a user's would.
class ReleaseHeldButtons : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        const Qt::MouseButtons held = QGuiApplication::mouseButtons();
        if (held == Qt::NoButton) return;
        QWidget spot;
        spot.resize(10, 10);
        spot.show();
        for (const Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
            if (held & b) QTest::mouseRelease(&spot, b);
    }
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kelt::InstallFonts();
    // Settings (the recent files) go to a folder of this run, never the user's.
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ReleaseHeldButtons);
    return RUN_ALL_TESTS();
}
