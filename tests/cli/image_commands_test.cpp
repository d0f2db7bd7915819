/*
 * Runs resave, demo, info and decompress as a user would and checks the exit status, the output
 * streams and the files left behind. Expected values come either from the synthetic image built
 * for the test, whose pointers and streams are known, or from the workspace functions called
 * directly on the same input. Each test puts its input in the fixture's folder, runs the program
 * on it and compares the outcome with one of these sources. Status 1 goes with an image whose
 * content is refused, status 2 with bad arguments or a file that can't be opened or written.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cli_fixture.hpp"
#include "json_value.hpp"
#include "rom/address.hpp"
#include "support/synthetic_rom.hpp"
#include "workspace/open_rom_image.hpp"
#include "workspace/save_rom_image.hpp"
#include "workspace/save_usage.hpp"
#include "workspace/tileset_names.hpp"

namespace tessaloon::cli {
namespace {

using ::testing::HasSubstr;
using testing::ImageSize;
using testing::RomDamage;
using testing::SyntheticRom;
using testing::SyntheticRomOptions;

// Pads to six uppercase digits, the spelling the commands print, so the result can be searched for
// in their output: 0x3E8 becomes 0x0003E8. A 32-bit value needs at most eight digits, so prefix,
// digits and terminator fit in the 16 bytes.
std::string hex_pointer(std::uint32_t pointer) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%06X", pointer);
    return text;
}

class ImageCommandsTest : public CliTest {
protected:
    // Hands back the built image as well as writing it, so a test can compare the program's output
    // with the pointers and streams that were really put in. EXPECT is used because ASSERT can't
    // appear in a function that returns a value, so a failed write is recorded but doesn't stop
    // the test.
    SyntheticRom write_image(const std::string& name, const SyntheticRomOptions& options = {}) {
        SyntheticRom rom = testing::build_synthetic_rom(options);
        EXPECT_TRUE(rom.write_to(folder / name));
        return rom;
    }
};

// Holds the command to the library: the program resaves each image, the workspace functions open
// and save the same input, and both files must agree byte for byte.
TEST_F(ImageCommandsTest, ResaveWritesWhatTheEditorsOpenAndSaveWrite) {
    struct Case {
        const char* what;
        SyntheticRomOptions options;
    };
    // The 3 MiB case must also come out at kRomImageSize, so a save enlarges a smaller image. The
    // last case starts with a tileset that already lives in the relocation area.
    const std::vector<Case> cases = {
        {"a 4 MiB image", {}},
        {"a 3 MiB image", {.size = ImageSize::three_megabytes, .seed = 2}},
        {"an image an earlier save relocated", {.seed = 3, .relocated_tileset = 11}},
    };
    for (const Case& test : cases) {
        write_image("in.smc", test.options);
        const ProgramRun run = run_tiles({"resave", path("in.smc"), path("out.smc")});
        ASSERT_EQ(run.status, 0) << test.what << ": " << run.err;

        auto state = std::make_unique<workspace::EditorState>();
        ASSERT_EQ(workspace::open_rom_image(*state, folder / "in.smc").outcome, workspace::OpenOutcome::loaded);
        const workspace::SaveResult saved = workspace::save_rom_image(*state, folder / "expected.smc");
        ASSERT_EQ(saved.outcome, workspace::SaveOutcome::saved) << test.what;

        // The library saved to expected.smc, but its message is built for out.smc, the path the
        // program was given and therefore prints.
        EXPECT_EQ(run.out, workspace::save_result_message(saved, folder / "out.smc") + "\n") << test.what;
        EXPECT_THAT(run.out, ::testing::StartsWith("Stored from 3A0200 to ")) << test.what;
        const std::vector<std::uint8_t> written = read_bytes("out.smc");
        EXPECT_EQ(written.size(), rom::kRomImageSize) << test.what;
        EXPECT_TRUE(written == read_bytes("expected.smc")) << test.what;
    }
}

TEST_F(ImageCommandsTest, DemoWritesAnImageTheOtherCommandsTake) {
    const ProgramRun run = run_tiles({"demo", path("demo.smc")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(read_bytes("demo.smc").size(), rom::kRomImageSize);

    const ProgramRun info = run_tiles({"info", path("demo.smc")});
    EXPECT_EQ(info.status, 0) << info.err;
    EXPECT_THAT(info.out, HasSubstr("19 - Caves 2"));
    const ProgramRun resave = run_tiles({"resave", path("demo.smc"), path("resaved.smc")});
    EXPECT_EQ(resave.status, 0) << resave.err;
    EXPECT_THAT(resave.out, HasSubstr("No tileset was re-compressed."));
    // With no tileset re-compressed, the resave has to reproduce the demo image exactly, so demo
    // must already write what a save would.
    EXPECT_EQ(read_bytes("resaved.smc"), read_bytes("demo.smc"));

    EXPECT_EQ(run_tiles({"demo"}).status, 2);
    // An output folder that doesn't exist ends with the same status as the missing argument above.
    EXPECT_EQ(run_tiles({"demo", path("no-folder/demo.smc")}).status, 2);
}

TEST_F(ImageCommandsTest, InfoTellsTheFormAndResaveKeepsIt) {
    // Both files hold the same image; the second only lacks the copier header, so a difference in
    // the output can come from nothing but the form.
    std::vector<std::uint8_t> headerless = write_image("headered.smc").bytes;
    headerless.erase(headerless.begin(), headerless.begin() + rom::kCopierHeaderSize);
    write_bytes("headerless.sfc", headerless);

    const struct {
        const char* file;
        const char* form;
        // A resave adds no header to a headerless file, so its result stays at 0x400000 bytes,
        // exactly 4 MiB.
        std::size_t resaved_length;
    } cases[] = {{"headered.smc", "headered", rom::kRomImageSize}, {"headerless.sfc", "headerless", 0x400000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const ProgramRun table = run_tiles({"info", path(c.file)});
        EXPECT_THAT(table.out, HasSubstr(std::string("Form: ") + c.form + ","));
        const ProgramRun json = run_tiles({"info", path(c.file), "--json"});
        const std::optional<JsonValue> parsed = parse_json(json.out);
        // Has to be an ASSERT, since the next line dereferences the optional.
        ASSERT_TRUE(parsed) << json.out;
        EXPECT_EQ((*parsed)["form"].string(), c.form);
        ASSERT_EQ(run_tiles({"resave", path(c.file), path("out")}).status, 0);
        EXPECT_EQ(read_bytes("out").size(), c.resaved_length);
    }
}

// Each stream is where info says it is, by file offset and by address, in either form.
TEST_F(ImageCommandsTest, InfoGivesEachStreamsFileOffsetWhichDecompressTakesAsWellAsTheAddress) {
    // Relocating one tileset makes the image hold streams both in their usual place and in the
    // place a save moves them to.
    constexpr int kRelocated = 4;
    const SyntheticRom rom = write_image("headered.smc", {.seed = 9, .relocated_tileset = kRelocated});
    std::vector<std::uint8_t> headerless = rom.bytes;
    headerless.erase(headerless.begin(), headerless.begin() + rom::kCopierHeaderSize);
    write_bytes("headerless.sfc", headerless);

    // The number is what to subtract from to_file_offset, which counts the copier header: nothing
    // for the headered file, the header's size for the headerless one. Both pairs stand in one
    // braced list, so 0u must have the same type as kCopierHeaderSize or the loop won't compile.
    for (const auto& [file, header] :
         {std::pair{"headered.smc", 0u}, std::pair{"headerless.sfc", rom::kCopierHeaderSize}}) {
        SCOPED_TRACE(file);
        const ProgramRun json = run_tiles({"info", path(file), "--json"});
        const std::optional<JsonValue> parsed = parse_json(json.out);
        ASSERT_TRUE(parsed) << json.out;
        const ProgramRun table = run_tiles({"info", path(file)});
        // Samples the first tileset, the relocated one and the last.
        for (const int t : {0, kRelocated, workspace::kTilesetCount - 1}) {
            const JsonValue& tileset = (*parsed)["tilesets"].array()[std::size_t(t)];
            const testing::SyntheticTileset& expected = rom.tilesets[std::size_t(t)];
            const std::uint32_t pointer = expected.graphics_pointer;
            const std::uint32_t offset = rom::to_file_offset(rom::HiromAddress{pointer}).value - header;
            EXPECT_EQ(tileset["graphics_file_offset"].number(), offset) << t;
            EXPECT_EQ(tileset["arrangement_file_offset"].number(),
                      rom::to_file_offset(rom::HiromAddress{expected.arrangement_pointer}).value - header)
                << t;
            // The pointer and its file offset must be neighbours in the table, so an offset
            // printed in another tileset's row can't satisfy the check.
            EXPECT_THAT(table.out, HasSubstr(hex_pointer(pointer) + " " + hex_pointer(offset) + " ")) << t;

            // Names the same stream twice, by decimal offset and by hexadecimal address, and
            // expects the same graphics from both. This also shows that decompress takes either
            // notation.
            for (const std::vector<std::string>& place : std::vector<std::vector<std::string>>{
                     {"--offset", std::to_string(offset)}, {"--address", hex_pointer(pointer)}}) {
                // Without this, the file from the previous round could make a run that wrote
                // nothing look right.
                std::filesystem::remove(folder / "graphics.bin");
                const ProgramRun run = run_tiles({"decompress", path(file), path("graphics.bin"), place[0], place[1]});
                ASSERT_EQ(run.status, 0) << t << " " << place[0] << ": " << run.err;
                EXPECT_TRUE(read_bytes("graphics.bin") == expected.graphics) << t << " " << place[0];
            }
        }
    }
}

TEST_F(ImageCommandsTest, AnOffsetPastTheEndThatLooksLikeAnAddressIsShownWhereItLies) {
    const SyntheticRom rom = write_image("in.smc", {.seed = 9});
    // The address of tileset 6, read as an offset, is larger than the file, which is what sets off
    // the longer message.
    const std::uint32_t pointer = rom.tilesets[6].graphics_pointer;
    const std::uint32_t offset = rom::to_file_offset(rom::HiromAddress{pointer}).value;
    // The number goes in as hexadecimal, yet the message states it in decimal first. The largest
    // offset it names is the length less one: 4,194,816 bytes end at 4194815.
    const ProgramRun run = run_tiles({"decompress", path("in.smc"), path("out.bin"), "--offset", hex_pointer(pointer)});
    EXPECT_EQ(run.status, 2);
    EXPECT_THAT(run.err,
                HasSubstr("offset " + std::to_string(pointer) + " lies past the end of '" + path("in.smc") +
                          "' (4,194,816 bytes; the largest offset is 4194815). " + hex_pointer(pointer) +
                          " looks like a game address: it is at offset " + std::to_string(offset) + " (" +
                          hex_pointer(offset) + ") of the image; give it with --address " + hex_pointer(pointer)));

    // An address can be well formed and still map to no byte of the image; it gets its own
    // message, without the hint.
    const ProgramRun outside = run_tiles({"decompress", path("in.smc"), path("out.bin"), "--address", "0xBFFFFF"});
    EXPECT_EQ(outside.status, 2);
    EXPECT_THAT(outside.err, HasSubstr("address 0xBFFFFF lies outside the image"));
    // Checked after both runs, so neither of them may have created the output.
    EXPECT_FALSE(std::filesystem::exists(folder / "out.bin"));
}

TEST_F(ImageCommandsTest, ResaveWithSmallestStoresWhatASaveWithTheSmallestStreamsStores) {
    // The relocated tileset gives the save a stream to compress again, which the comparison of the
    // two compressions below depends on.
    write_image("in.smc", {.seed = 3, .relocated_tileset = 11});
    const ProgramRun run = run_tiles({"resave", path("in.smc"), path("out.smc"), "--smallest"});
    ASSERT_EQ(run.status, 0) << run.err;

    auto state = std::make_unique<workspace::EditorState>();
    ASSERT_EQ(workspace::open_rom_image(*state, folder / "in.smc").outcome, workspace::OpenOutcome::loaded);
    // Saves the same state with the default compression first, only to have an end of store to
    // compare with.
    const workspace::SaveResult greedy = workspace::save_rom_image(*state, folder / "greedy.smc");
    const workspace::SaveResult smallest =
        workspace::save_rom_image(*state, folder / "expected.smc", workspace::StreamCompression::smallest);
    ASSERT_EQ(smallest.outcome, workspace::SaveOutcome::saved);
    // Shows that the two compressions really differ on this image. If they ended at the same
    // place, the checks below could pass with --smallest ignored.
    EXPECT_LT(smallest.store_end, greedy.store_end);
    EXPECT_EQ(run.out, workspace::save_result_message(smallest, folder / "out.smc") + "\n");
    EXPECT_TRUE(read_bytes("out.smc") == read_bytes("expected.smc"));
}

TEST_F(ImageCommandsTest, ResaveOfARefusedImageLeavesTheOutputAlone) {
    struct Case {
        RomDamage damage;
        std::string says;
    };
    // The first two cases must name the stream, the tileset and the reason. For the pointer
    // outside the image, only the file name is required in the message.
    const std::vector<Case> cases = {
        {RomDamage::graphics_stream_one_byte_short,
         "Bad compressed data: graphics stream of tileset 5: it produces 28672 bytes, not 28673"},
        {RomDamage::stream_without_end_marker,
         "Bad compressed data: arrangement stream of tileset 5: the stream ends before its end marker"},
        {RomDamage::graphics_pointer_outside, "in.smc"},
    };
    for (const Case& test : cases) {
        write_image("in.smc", {.damage = test.damage});
        // A short file that is clearly no image, so any write to the output would show.
        write_bytes("out.smc", {'o', 'l', 'd'});
        const ProgramRun run = run_tiles({"resave", path("in.smc"), path("out.smc")});
        EXPECT_EQ(run.status, 1) << test.says;
        EXPECT_THAT(run.err, HasSubstr(test.says));
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(read_bytes("out.smc"), (std::vector<std::uint8_t>{'o', 'l', 'd'})) << test.says;
        // The exact listing also rules out a temporary file left beside the output.
        EXPECT_EQ(folder_entries(), (std::vector<std::string>{"in.smc", "out.smc"}));
    }
}

TEST_F(ImageCommandsTest, ResaveNamesTheFileItCouldNotReadOrWrite) {
    write_image("in.smc");
    const ProgramRun unreadable = run_tiles({"resave", path("missing.smc"), path("out.smc")});
    EXPECT_EQ(unreadable.status, 2);
    // The whole message is compared here, program name and full stop included, so a change of
    // wording must be made here too.
    EXPECT_EQ(unreadable.err,
              "tessaloon-tiles: Could not open " + path("missing.smc") + ": No such file or directory.\n");

    const ProgramRun unwritable = run_tiles({"resave", path("in.smc"), path("no-folder/out.smc")});
    EXPECT_EQ(unwritable.status, 2);
    EXPECT_THAT(unwritable.err, HasSubstr("Could not save " + path("no-folder/out.smc") +
                                          ": No such file or directory. No file was created."));
    // Covers both failures: neither the unreadable input nor the unwritable target may leave an
    // out.smc or a temporary file.
    EXPECT_EQ(folder_entries(), std::vector<std::string>{"in.smc"});
}

TEST_F(ImageCommandsTest, InfoAsJsonDescribesEveryTilesetAndTheNextSave) {
    // One relocated tileset lets the loop see both values of the modified flags, and gives the
    // relocation area something to hold.
    constexpr int kRelocated = 6;
    const SyntheticRom rom = write_image("in.smc", {.seed = 5, .relocated_tileset = kRelocated});
    const ProgramRun run = run_tiles({"info", path("in.smc"), "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::optional<JsonValue> json = parse_json(run.out);
    ASSERT_TRUE(json) << "not JSON:\n" << run.out;

    const JsonValue::Array& tilesets = (*json)["tilesets"].array();
    // Must stop the test on a mismatch, because the loop indexes the array without a further
    // check.
    ASSERT_EQ(tilesets.size(), std::size_t{workspace::kTilesetCount});
    std::uint32_t list_words = 0;
    for (int t = 0; t < workspace::kTilesetCount; ++t) {
        const JsonValue& tileset = tilesets[std::size_t(t)];
        const testing::SyntheticTileset& expected = rom.tilesets[std::size_t(t)];
        EXPECT_EQ(tileset["number"].number(), t);
        EXPECT_EQ(tileset["name"].string(), workspace::kTilesetNames[std::size_t(t)]);
        EXPECT_EQ(tileset["graphics_pointer"].string(), hex_pointer(expected.graphics_pointer)) << t;
        EXPECT_EQ(tileset["arrangement_pointer"].string(), hex_pointer(expected.arrangement_pointer)) << t;
        EXPECT_EQ(tileset["arrangement_count"].number(), expected.arrangement_count) << t;
        // Summed over the tilesets for the property bank check at the end. With 10 distinct blocks
        // and 100 words the bank would use 16 * 10 + 2 * 100 = 360 bytes.
        list_words += std::uint32_t(expected.arrangement_count);

        // The stream's length ends on its end marker.
        const auto stream_end = [&](const char* field, std::uint32_t pointer) {
            // The reported length is trusted only as far as the image bears it out: a stream at
            // 0x1000 with length 3 must have its marker at 0x1002. A length one too long or too
            // short normally lands on some other byte, and one beyond the image makes at() throw.
            const auto length = static_cast<std::uint32_t>(tileset[field].number());
            const rom::FileOffset start = rom::to_file_offset(rom::HiromAddress{pointer});
            return rom.bytes.at(start.value + length - 1);
        };
        EXPECT_EQ(stream_end("graphics_stream_bytes", expected.graphics_pointer), 0xFF) << t;
        EXPECT_EQ(stream_end("arrangement_stream_bytes", expected.arrangement_pointer), 0xFF) << t;

        std::vector<std::string> palettes;
        for (const JsonValue& palette : tileset["palettes"].array()) palettes.push_back(palette.string());
        std::vector<std::string> expected_palettes;
        // Builds names such as "3/1" for group 3, index 1. The vectors are compared as they stand,
        // so the program must list the palettes in catalogue order.
        for (const auto& entry : rom.catalogue_of(workspace::TilesetNumber{t}))
            expected_palettes.push_back(std::to_string(entry.group) + "/" + std::to_string(entry.index));
        EXPECT_EQ(palettes, expected_palettes) << t;

        // A tileset relocated by an earlier save counts as modified even though nothing was edited
        // in this run.
        EXPECT_EQ(tileset["graphics_modified"].boolean(), t == kRelocated) << t;
        EXPECT_EQ(tileset["arrangements_modified"].boolean(), t == kRelocated) << t;
    }

    auto state = std::make_unique<workspace::EditorState>();
    ASSERT_EQ(workspace::open_rom_image(*state, folder / "in.smc").outcome, workspace::OpenOutcome::loaded);
    const workspace::SaveUsage usage = workspace::measure_save(*state);
    const JsonValue& save = (*json)["save"];
    // Keeps the next comparison from passing merely because both sides are zero.
    EXPECT_GT(usage.relocation_bytes, 0u);
    EXPECT_EQ(save["relocation_area"]["used_bytes"].number(), usage.relocation_bytes);
    EXPECT_EQ(save["relocation_area"]["size_bytes"].number(), rom::kRelocationAreaSize);
    EXPECT_EQ(save["distinct_property_blocks"].number(), usage.distinct_property_blocks);
    // The bank holds each distinct block once, then one list word per stored arrangement.
    EXPECT_EQ(save["property_bank"]["used_bytes"].number(), 16.0 * usage.distinct_property_blocks + 2.0 * list_words);
    EXPECT_EQ(save["property_bank"]["size_bytes"].number(), rom::kPropertyBankSize);
}

TEST_F(ImageCommandsTest, InfoShowsATableOfTheTilesets) {
    const SyntheticRom rom = write_image("in.smc", {.seed = 8});
    const ProgramRun run = run_tiles({"info", path("in.smc")});
    ASSERT_EQ(run.status, 0) << run.err;
    for (int t = 0; t < workspace::kTilesetCount; ++t) {
        const testing::SyntheticTileset& expected = rom.tilesets[std::size_t(t)];
        const std::string name(workspace::kTilesetNames[std::size_t(t)]);
        // The newline ties the name to the start of a row and the space ends it, so a longer name
        // with the same beginning isn't taken for it.
        const std::size_t row = run.out.find("\n" + name + " ");
        ASSERT_NE(row, std::string::npos) << name;
        // Cuts out the row without its newlines: with row at 10 and the next newline at 50, it
        // takes 39 characters from 11 on.
        const std::string line = run.out.substr(row + 1, run.out.find('\n', row + 1) - row - 1);
        EXPECT_THAT(line, HasSubstr(hex_pointer(expected.graphics_pointer))) << line;
        EXPECT_THAT(line, HasSubstr(hex_pointer(expected.arrangement_pointer))) << line;
        // The spaces on both sides keep a count such as 15 from matching inside 152 or inside a
        // pointer.
        EXPECT_THAT(line, HasSubstr(" " + std::to_string(expected.arrangement_count) + " ")) << line;
    }
    EXPECT_THAT(run.out, HasSubstr("relocation area"));
    EXPECT_THAT(run.out, HasSubstr("property bank"));
}

TEST_F(ImageCommandsTest, InfoRefusesAnImageTheEditorWouldRefuse) {
    write_image("bad.smc", {.damage = RomDamage::graphics_stream_one_byte_short});
    const ProgramRun refused = run_tiles({"info", path("bad.smc"), "--json"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_THAT(refused.err, HasSubstr("Bad compressed data"));
    // Standard output stays empty on a refusal, so a reader of the JSON never receives half a
    // document.
    EXPECT_EQ(refused.out, "");

    const ProgramRun missing = run_tiles({"info", path("missing.smc")});
    EXPECT_EQ(missing.status, 2);
    EXPECT_THAT(missing.err, HasSubstr("missing.smc"));
    EXPECT_THAT(missing.err, HasSubstr("No such file or directory"));
}

}  // namespace
}  // namespace tessaloon::cli
