#pragma once

#include <span>
#include <string_view>

namespace tessaloon::cli {

// Each command takes the words after its name and returns the program's exit status.
int run_compress(std::span<const std::string_view> words);
int run_decompress(std::span<const std::string_view> words);
int run_resave(std::span<const std::string_view> words);
int run_info(std::span<const std::string_view> words);
int run_demo(std::span<const std::string_view> words);
int run_export(std::span<const std::string_view> words);
int run_import(std::span<const std::string_view> words);
int run_tiles_to_png(std::span<const std::string_view> words);
int run_png_to_tiles(std::span<const std::string_view> words);
int run_palette_convert(std::span<const std::string_view> words);
int run_benchmark(std::span<const std::string_view> words);
int run_patch(std::span<const std::string_view> words);

// The whole program: the command named by the first word, or the program's help.
int run_program(std::span<const std::string_view> words);

}  // namespace tessaloon::cli
