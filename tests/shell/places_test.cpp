// Where the user left off: the tileset, palette entry and subpalette of each of the last 20
// images, kept in the settings file under places/<image path> and shown again when the image
// is reopened, in the same run or the next.
#include <QSettings>
#include <QTest>

#include "shell/image_places.hpp"
#include "shell_fixture.hpp"

using tessaloon::shell::ImagePlaces;
using tessaloon::testing::EditorWindow;
using tessaloon::workspace::SelectionPlace;
using tessaloon::workspace::TilesetNumber;

namespace {

std::filesystem::path write_image(EditorWindow& editor, const std::string& name, std::uint32_t seed) {
    const std::filesystem::path path = editor.folder / name;
    if (!tessaloon::testing::build_synthetic_rom({.seed = seed}).write_to(path))
        qFatal("could not write %s", name.c_str());
    return path;
}

// Chooses the items as the user does, each list reporting its change.
void choose(EditorWindow& editor, SelectionPlace place) {
    auto& lists = editor.window().lists();
    lists.tileset_list().setCurrentIndex(place.tileset.value);
    lists.palette_list().setCurrentIndex(place.palette_entry);
    lists.subpalette_list().setCurrentIndex(place.subpalette);
}

// What the lists show and what the editor has selected, which must agree.
SelectionPlace shown_place(EditorWindow& editor) {
    auto& lists = editor.window().lists();
    const SelectionPlace shown{TilesetNumber{lists.tileset_list().currentIndex()}, lists.palette_list().currentIndex(),
                               lists.subpalette_list().currentIndex()};
    if (!(shown == tessaloon::workspace::selection_place(editor.state().selection))) {
        qWarning("the lists show another place than the editor selected");
        return {TilesetNumber{-1}, -1, -1};
    }
    return shown;
}

void open(EditorWindow& editor, const std::filesystem::path& image) {
    editor.dialogs.files_to_open.push_back(image);
    editor.window().run_command(tessaloon::shell::CommandId::open);
}

}  // namespace

class PlacesTest : public QObject {
    Q_OBJECT

private slots:
    void ReopeningAnImageShowsTheListsAsTheUserLeftThem() {
        EditorWindow editor;
        const std::filesystem::path cave = write_image(editor, "cave.smc", 1);
        const std::filesystem::path town = write_image(editor, "town.smc", 2);
        constexpr SelectionPlace kCavePlace{TilesetNumber{7}, 2, 3};
        constexpr SelectionPlace kTownPlace{TilesetNumber{13}, 1, 5};

        open(editor, cave);
        choose(editor, kCavePlace);
        QCOMPARE(shown_place(editor), kCavePlace);
        // A new image keeps the tileset and subpalette shown, with its first palette.
        open(editor, town);
        QCOMPARE(shown_place(editor), (SelectionPlace{kCavePlace.tileset, 0, kCavePlace.subpalette}));
        choose(editor, kTownPlace);

        open(editor, cave);
        QCOMPARE(shown_place(editor), kCavePlace);
        open(editor, town);
        QCOMPARE(shown_place(editor), kTownPlace);

        // The next run finds them in the settings file.
        const QString key = "places/" + QString::fromStdString(cave.string());
        const QVariant stored =
            QSettings(QString::fromStdString(editor.settings_file().string()), QSettings::IniFormat).value(key);
        QCOMPARE(stored.toStringList().mid(0, 3), QStringList({"7", "2", "3"}));
        EditorWindow next([&] {
            QSettings(QSettings::IniFormat, QSettings::UserScope, "tessaloon", "tile-editor").setValue(key, stored);
        });
        QVERIFY(next.window().open_file(cave));
        QCOMPARE(shown_place(next), kCavePlace);
    }

    void APlaceTheImageNoLongerHasFallsBackToItsFirstPalette() {
        EditorWindow editor;
        const std::filesystem::path cave = write_image(editor, "cave.smc", 1);
        tessaloon::shell::Settings settings;
        ImagePlaces(settings).remember(cave, {TilesetNumber{7}, 59, 4});
        QVERIFY(editor.window().open_file(cave));
        QCOMPARE(shown_place(editor), (SelectionPlace{TilesetNumber{7}, 0, 4}));
    }

    void OnlyTheLastTwentyImagesKeepTheirPlaces() {
        EditorWindow editor;
        tessaloon::shell::Settings settings;
        ImagePlaces places(settings);
        const auto image = [&](int n) { return editor.folder / ("image " + std::to_string(n) + ".smc"); };
        for (int n = 0; n < 21; ++n) places.remember(image(n), {TilesetNumber{n % 20}, 0, n % 6});
        // Leaving image 1 again makes it the newest, so image 2 goes next.
        places.remember(image(1), {TilesetNumber{4}, 0, 0});
        places.remember(image(21), {TilesetNumber{5}, 0, 0});

        QCOMPARE(settings.images_with_places().size(), 20);
        QCOMPARE(places.place(image(0)), std::nullopt);
        QCOMPARE(places.place(image(2)), std::nullopt);
        QCOMPARE(places.place(image(1)), std::optional(SelectionPlace{TilesetNumber{4}, 0, 0}));
        QCOMPARE(places.place(image(3)), std::optional(SelectionPlace{TilesetNumber{3}, 0, 3}));
        QCOMPARE(places.place(image(21)), std::optional(SelectionPlace{TilesetNumber{5}, 0, 0}));
    }
};

QTEST_MAIN(PlacesTest)
#include "places_test.moc"
