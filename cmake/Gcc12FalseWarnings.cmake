# GCC 12 at -O3 warns about code in libstdc++'s own templates that is right, once they are
# inlined into some of our files. Each warning is silenced for the files it is reported in
# and nowhere else, so it keeps finding real faults in the rest.
# Included after every target is defined, since a file's options belong to its target's folder.
if(NOT (CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13))
  return()
endif()

# Turns `warnings` (a list) off in the files (relative to the project) that `target` compiles.
function(tessaloon_silence_false_warning warnings target)
  if(NOT TARGET ${target})
    return()
  endif()
  list(TRANSFORM ARGN PREPEND ${PROJECT_SOURCE_DIR}/)
  list(TRANSFORM warnings PREPEND -Wno-)
  set_property(SOURCE ${ARGN} TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS ${warnings})
endfunction()

# Inserting at the front of a std::string ("text" + string, replace(0, n, ...)) is reported
# as a memcpy of more than half the address space onto itself (GCC bug 105329): as an
# overlap or, depending on what else is inlined, as an overflow or an out-of-bounds pointer.
set(string_insertion_reports "restrict;stringop-overflow;array-bounds")
tessaloon_silence_false_warning("${string_insertion_reports}" tessaloon_text src/text/number_text.cpp)
tessaloon_silence_false_warning("${string_insertion_reports}" tessaloon_core src/io/backups.cpp)
tessaloon_silence_false_warning("${string_insertion_reports}" tessaloon_exchange src/exchange/json_text.cpp)
tessaloon_silence_false_warning("${string_insertion_reports}" tessaloon-tiles
  src/cli/benchmark_command.cpp src/cli/block_picture_file.cpp src/cli/command_help.cpp
  src/cli/compress_command.cpp src/cli/help_command.cpp src/cli/import_command.cpp
  src/cli/import_picture_command.cpp src/cli/opened_image.cpp src/cli/usage_command.cpp
  src/cli/palette_input.cpp src/cli/patch_apply.cpp src/cli/patch_command.cpp
  src/cli/patch_info.cpp src/cli/patch_make.cpp src/cli/png_to_tiles_command.cpp
  src/cli/sheet_colours_option.cpp src/cli/tiles_to_png_command.cpp)
tessaloon_silence_false_warning("${string_insertion_reports}" tessaloon_cli_tests
  tests/cli/exchange_commands_test.cpp tests/cli/image_commands_test.cpp tests/cli/patch_commands_test.cpp)
tessaloon_silence_false_warning("${string_insertion_reports}" tessaloon_exchange_tests tests/exchange/image_folder_test.cpp)
tessaloon_silence_false_warning("${string_insertion_reports}" tessaloon_workspace_tests tests/workspace/undo_history_test.cpp)

# Copying a std::vector<std::uint8_t> and letting the copy go is reported as freeing a pointer
# into the middle of the block.
tessaloon_silence_false_warning(free-nonheap-object tessaloon_rom_tests tests/rom/encoder_test.cpp)

# Comparing two std::vector<std::uint8_t> in a std::set is reported as a memcmp longer than
# any object can be.
tessaloon_silence_false_warning(stringop-overread tessaloon_demo_tests tests/demo/demo_image_test.cpp)

# Appending to a std::vector<std::uint8_t> just cleared is reported as a memmove into a region
# of size 0, as if the insert did not grow the vector first.
tessaloon_silence_false_warning(stringop-overflow tessaloon_core src/workspace/recovery_file.cpp)
