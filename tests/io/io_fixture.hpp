/*
 * Supplies the file tests with helpers that make an object in the scratch folder and return its
 * full path, and with others that read back what the tested code left there. Failed preparations
 * are recorded with EXPECT, so the test runs on after them. The socket descriptor passes from
 * make_socket to TearDown, which closes it.
 */
#pragma once

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/fifo_reader.hpp"
#include "support/temporary_directory.hpp"
#include "support/whole_file.hpp"

namespace tessaloon::io {

namespace fs = std::filesystem;

// A scratch folder with FIFOs, sockets, links and files made in it: nothing outside it is
// touched, whoever runs the tests.
class IoTest : public ::testing::Test {
protected:
    testing::TemporaryDirectory folder;

    fs::path write_file(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        const fs::path path = folder / name;
        EXPECT_TRUE(testing::write_file_bytes(path, bytes)) << "could not write " << path;
        return path;
    }

    static std::vector<std::uint8_t> file_bytes(const fs::path& path) { return testing::file_bytes(path); }

    fs::path make_fifo(const std::string& name) const {
        const fs::path path = folder / name;
        EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0) << std::strerror(errno);
        return path;
    }

    // A bound socket: opening it for writing fails, and it must survive that.
    fs::path make_socket(const std::string& name) {
        const fs::path path = folder / name;
        socket_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The path must leave room for the closing zero. The copy stops one byte short, and that
        // byte is already zero from the initialisation of address.
        EXPECT_LT(path.string().size(), sizeof address.sun_path);
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        EXPECT_EQ(::bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0)
            << std::strerror(errno);
        return path;
    }

    std::vector<std::string> listing() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.path())) names.push_back(entry.path().filename());
        // Directory iteration has no fixed order, so the names are sorted to make them comparable.
        std::ranges::sort(names);
        return names;
    }

    // Uses lstat, so a link is described itself and not its target.
    static struct stat status_of(const fs::path& path) {
        struct stat status {};
        EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
        return status;
    }

    // A derived fixture that overrides this must call it, or the socket stays open.
    void TearDown() override {
        if (socket_ >= 0) ::close(socket_);
    }

private:
    int socket_ = -1;
};

// The pattern repeats only every 251 bytes, so blocks shifted by a power of two do not look alike.
// Seeds 1 and 2 differ at each position: 1, 8, 15 against 2, 9, 16.
inline std::vector<std::uint8_t> patterned_bytes(std::size_t n, unsigned seed = 1) {
    std::vector<std::uint8_t> bytes(n);
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>((i * 7 + seed) % 251);
    return bytes;
}

}  // namespace tessaloon::io
