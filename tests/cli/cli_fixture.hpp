#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "program_run.hpp"
#include "support/temporary_directory.hpp"

namespace tessaloon::cli {

// Each test works in a fresh folder of its own.
class CliTest : public ::testing::Test {
protected:
    testing::TemporaryDirectory folder;

    std::string path(const std::string& name) const { return (folder / name).string(); }

    void write_bytes(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        std::ofstream file(folder / name, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(file.good()) << "could not write " << name;
    }

    std::vector<std::uint8_t> read_bytes(const std::string& name) const {
        std::ifstream file(folder / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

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
