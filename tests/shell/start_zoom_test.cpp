// The zoom at the first start, with none in the settings: the largest factor whose window fits
// the screen's available area, chosen afresh on each start and stored only once the user zooms.
// Each screen size is an offscreen screen of its own, so the suite runs once per size.
#include <QApplication>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTest>

#include <fstream>

#include "shell_fixture.hpp"
#include "support/temporary_directory.hpp"

using tessaloon::testing::EditorWindow;

namespace {

// The window at the normal client size of 658 × 451 needs, with its menu and status bar, a
// little over k × 451 pixels down and exactly k × 658 across.
struct ScreenCase {
    const char* name;
    int width;
    int height;
    int zoom;
};

constexpr ScreenCase kScreens[] = {
    {"a small screen", 800, 600, 1},
    {"a screen too low for zoom 3", 2000, 1400, 2},
    {"a screen too narrow for zoom 3", 1973, 2000, 2},
    {"a screen with room for zoom 3", 2000, 1500, 3},
    {"a screen with room for the largest zoom", 2700, 2200, 4},
};

}  // namespace

class StartZoomTest : public QObject {
    Q_OBJECT

public:
    explicit StartZoomTest(const ScreenCase& screen) : screen_(screen) {}

private slots:
    void TheLargestZoomWhoseWindowFitsTheScreenIsChosen() {
        QCOMPARE(QApplication::primaryScreen()->size(), QSize(screen_.width, screen_.height));
        EditorWindow editor;
        auto& window = editor.window();
        QCOMPARE(window.view_options().zoom().value, screen_.zoom);
        const QSize room = window.screen()->availableGeometry().size();
        QVERIFY(window.width() <= room.width() && window.height() <= room.height());
        QCOMPARE(window.client_area().size(), window.view_options().client_size());
        QVERIFY(!std::filesystem::exists(editor.settings_file()));
    }

    void AStoredZoomIsKeptWhateverTheScreen() {
        EditorWindow editor([] { tessaloon::shell::Settings().set_zoom(tessaloon::views::ZoomFactor{3}); });
        QCOMPARE(editor.window().view_options().zoom().value, 3);
    }

private:
    ScreenCase screen_;
};

// The offscreen platform reads its screens from a file named when the application starts.
int main(int argc, char** argv) {
    const tessaloon::testing::TemporaryDirectory folder;
    int failures = 0;
    for (const ScreenCase& screen : kScreens) {
        const std::filesystem::path config = folder / "screens.json";
        std::ofstream(config) << R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": )" << screen.width
                              << R"(, "height": )" << screen.height << R"(, "logicalDpi": 96}]})";
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QByteArray::fromStdString(config.string()));
        const QApplication application(argc, argv);
        std::printf("On %s, %d x %d:\n", screen.name, screen.width, screen.height);
        StartZoomTest test(screen);
        failures += QTest::qExec(&test, argc, argv);
    }
    return failures;
}

#include "start_zoom_test.moc"
