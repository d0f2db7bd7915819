/*
 * Turns raw bytes or synthetic images into files in a scratch folder and opens them into an editor
 * state. GoogleTest builds the fixture anew for each test, so no state passes from one to the
 * next; only the image from sound_rom is shared, which is why it is const.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/synthetic_rom.hpp"
#include "support/temporary_directory.hpp"
#include "support/whole_file.hpp"
#include "workspace/editor_state.hpp"
#include "workspace/open_rom_image.hpp"

namespace tessaloon::workspace {

// A fresh editor state and a scratch folder for image files.
class OpenSaveTest : public ::testing::Test {
protected:
    std::unique_ptr<EditorState> state = std::make_unique<EditorState>();
    tessaloon::testing::TemporaryDirectory folder;

    // The sound four-megabyte image most tests start from, built once.
    static const tessaloon::testing::SyntheticRom& sound_rom() {
        static const auto rom = tessaloon::testing::build_synthetic_rom();
        return rom;
    }

    std::filesystem::path write_file(const std::vector<std::uint8_t>& bytes, const std::string& name = "game.smc") {
        const auto path = folder / name;
        std::FILE* file = std::fopen(path.c_str(), "wb");
        // ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // here and the return follows by hand.
        EXPECT_NE(file, nullptr);
        if (file == nullptr) return path;
        if (!bytes.empty()) {
            EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
        }
        // Closing flushes the buffer, so a write that fails late shows up here.
        EXPECT_EQ(std::fclose(file), 0);
        return path;
    }

    std::filesystem::path write_rom(const tessaloon::testing::SyntheticRom& rom, const std::string& name = "game.smc") {
        const auto path = folder / name;
        EXPECT_TRUE(rom.write_to(path));
        return path;
    }

    void open_sound_rom() {
        // A failed ASSERT leaves only this function; the calling test runs on.
        ASSERT_EQ(open_rom_image(*state, write_rom(sound_rom(), "sound.smc")).outcome, OpenOutcome::loaded);
    }

    static std::vector<std::uint8_t> file_bytes(const std::filesystem::path& path) { return testing::file_bytes(path); }

    Tileset& tileset(int t) { return state->workspace.tileset(TilesetNumber{t}); }
};

}  // namespace tessaloon::workspace
