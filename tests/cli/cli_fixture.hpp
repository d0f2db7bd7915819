#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "program_run.hpp"
#include "support/temporary_directory.hpp"
#include "support/whole_file.hpp"

namespace tessaloon::cli {

// Each test works in a fresh folder of its own.
class CliTest : public ::testing::Test {
protected:
    testing::TemporaryDirectory folder;

    std::string path(const std::string& name) const { return (folder / name).string(); }

    void write_bytes(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        ASSERT_TRUE(testing::write_file_bytes(folder / name, bytes)) << "could not write " << name;
    }

    std::vector<std::uint8_t> read_bytes(const std::string& name) const { return testing::file_bytes(folder / name); }

    // The names in the folder, to show that a failed command left nothing behind.
    std::vector<std::string> folder_entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

}  // namespace tessaloon::cli
