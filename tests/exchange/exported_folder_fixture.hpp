/*
 * Gives import tests a folder exported from a synthetic image, and a way to show that a refused
 * import changed nothing. A suite builds the image and the export once in export_pristine; SetUp
 * then opens that image into a new state and copies the folder, so a test can damage both freely.
 * A test takes a Snapshot before the import and passes it with the state to same_data afterwards.
 * The write helpers put altered files into the copied folder.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "exchange/exchange_files.hpp"
#include "exchange/image_folder.hpp"
#include "support/synthetic_rom.hpp"
#include "support/temporary_directory.hpp"
#include "workspace/editor_state.hpp"
#include "workspace/open_rom_image.hpp"
#include "workspace/workspace.hpp"

namespace tessaloon::exchange {

// Everything an import may change, to show that a refused one changed nothing.
struct Snapshot {
    std::vector<std::uint8_t> image;
    std::unique_ptr<workspace::Workspace> workspace;
    bool unsaved_changes = false;
    int actions = 0;

    // Copies the image bytes and the workspace, so later changes to the state do not reach the
    // snapshot. Of the undo history only the number of actions is kept.
    explicit Snapshot(const workspace::EditorState& state)
        : image(state.image.bytes().begin(), state.image.bytes().end()),
          workspace(std::make_unique<workspace::Workspace>(state.workspace)),
          unsaved_changes(state.unsaved_changes),
          actions(state.undo_history.size()) {}

    const workspace::Tileset& tileset(int t) const { return workspace->tileset(workspace::TilesetNumber{t}); }
};

inline bool same_data(const workspace::EditorState& a, const Snapshot& b) {
    // The range comparison also fails on different lengths, so a grown or shortened image counts
    // as a change.
    if (!std::ranges::equal(a.image.bytes(), b.image) || a.unsaved_changes != b.unsaved_changes ||
        a.undo_history.size() != b.actions)
        return false;
    for (int t = 0; t < workspace::kTilesetCount; ++t) {
        const workspace::Tileset& x = a.workspace.tileset(workspace::TilesetNumber{t});
        const workspace::Tileset& y = b.tileset(t);
        if (x.graphics != y.graphics || x.arrangements != y.arrangements || x.properties != y.properties ||
            x.graphics_modified != y.graphics_modified || x.arrangements_modified != y.arrangements_modified)
            return false;
    }
    return true;
}

// A failed write ends this helper but not the test that called it.
inline void write_bytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    ASSERT_TRUE(write_exchange_file(path, bytes).has_value());
}

inline void write_text(const std::filesystem::path& path, std::string_view text) {
    ASSERT_TRUE(write_exchange_file(path, text).has_value());
}

// One image and one export of it for a whole suite (exporting is the slow part); each test
// opens the image afresh and works on a copy of the folder. A suite's SetUpTestSuite calls
// export_pristine with its image and export.
class ExportedFolderTest : public ::testing::Test {
protected:
    testing::TemporaryDirectory temporary;
    // Initialised from `temporary`, which therefore has to be declared before it.
    std::filesystem::path folder = temporary / "folder";
    std::unique_ptr<workspace::EditorState> state = std::make_unique<workspace::EditorState>();

    // A single static shared by all suites derived from this class, so each suite has to fill it
    // before its first SetUp, which dereferences it.
    static inline std::unique_ptr<testing::TemporaryDirectory> pristine;

    static void export_pristine(const testing::SyntheticRomOptions& image, const FolderExportOptions& options) {
        pristine = std::make_unique<testing::TemporaryDirectory>();
        const testing::SyntheticRom rom = testing::build_synthetic_rom(image);
        ASSERT_TRUE(rom.write_to(*pristine / "image.smc"));
        auto opened = std::make_unique<workspace::EditorState>();
        ASSERT_EQ(workspace::open_rom_image(*opened, *pristine / "image.smc").outcome, workspace::OpenOutcome::loaded);
        const Result<ExportedFolder> exported = export_image_folder(*opened, *pristine / "folder", options);
        ASSERT_TRUE(exported.has_value()) << exported.error().text();
    }

    static void TearDownTestSuite() { pristine.reset(); }

    void SetUp() override {
        ASSERT_EQ(workspace::open_rom_image(*state, *pristine / "image.smc").outcome, workspace::OpenOutcome::loaded);
        // Without the recursive option, subfolders would be left out.
        std::filesystem::copy(*pristine / "folder", folder, std::filesystem::copy_options::recursive);
    }

    void restore_folder() const {
        // Removed first, because copying would keep files a test had added and fail on those
        // already there. The editor state is not reset.
        std::filesystem::remove_all(folder);
        std::filesystem::copy(*pristine / "folder", folder, std::filesystem::copy_options::recursive);
    }
};

}  // namespace tessaloon::exchange
