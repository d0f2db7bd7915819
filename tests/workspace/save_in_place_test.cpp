#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "rom/game_tables.hpp"
#include "rom/smallest_encoder.hpp"
#include "support/generated_bytes.hpp"
#include "text/number_text.hpp"
#include "workspace/open_save_fixture.hpp"
#include "workspace/save_rom_image.hpp"

namespace tessaloon::workspace {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Where the image holds tileset 6's old graphics stream: free bytes of the game's own banks.
constexpr int kInPlaceTileset = 6;
constexpr rom::HiromAddress kOldStreamAddress{0xE80000};
// Tilesets whose noise graphics, at their smallest, nearly fill the relocation area on their
// own: with tileset 6's noise as well they overflow it.
constexpr int kFillingTilesets = 13;

Bytes smallest_stream(std::span<const std::uint8_t> input) {
    static rom::SmallestStreamEncoder encoder;
    Bytes stream(rom::max_encoded_size(input.size()));
    stream.resize(encoder.encode(input, stream));
    return stream;
}

Bytes noise_graphics(std::uint32_t seed) { return testing::noise_bytes(kGraphicsStreamLength, seed); }

// Noise with a run of zeros in its middle, whose smallest stream is `shorter` bytes shorter
// than the noise's.
Bytes noise_graphics_shorter_by(std::uint32_t seed, std::size_t shorter) {
    const Bytes noise = noise_graphics(seed);
    const std::size_t full = smallest_stream(noise).size();
    for (std::size_t run = 1; run < 64; ++run) {
        Bytes data = noise;
        std::fill_n(data.begin() + 10000, run, std::uint8_t{0});
        if (smallest_stream(data).size() + shorter == full) return data;
    }
    return {};
}

class InPlaceSaveTest : public OpenSaveTest {
protected:
    // Opens the sound image with `old_stream` as tileset 6's graphics stream at
    // kOldStreamAddress, its graphics pointer and those named in `sharing` pointing there;
    // then gives tileset 6 the graphics `edited` and the filling tilesets noise, all flagged.
    void open_with_old_stream(const Bytes& old_stream, const Bytes& edited, std::vector<int> sharing = {}) {
        auto rom = sound_rom();
        const std::uint32_t at = rom::to_file_offset(kOldStreamAddress).value;
        std::ranges::copy(old_stream, rom.bytes.begin() + at);
        sharing.push_back(kInPlaceTileset);
        for (const int t : sharing) {
            const std::uint32_t pointer_at = rom::kGraphicsPointerTable.value + std::uint32_t(rom::kPointerSize * t);
            for (int k = 0; k < 4; ++k)
                rom.bytes[pointer_at + std::uint32_t(k)] = std::uint8_t(kOldStreamAddress.value >> (8 * k));
        }
        image_bytes_ = rom.bytes;
        ASSERT_EQ(open_rom_image(*state, write_rom(rom, "old.smc")).outcome, OpenOutcome::loaded);
        ASSERT_FALSE(tileset(kInPlaceTileset).graphics_modified);
        flag_graphics(kInPlaceTileset, edited);
        for (int t = 0, filled = 0; filled < kFillingTilesets; ++t) {
            if (t == kInPlaceTileset) continue;
            flag_graphics(t, noise_graphics(std::uint32_t(100 + t)));
            ++filled;
        }
        state->unsaved_changes = true;
    }

    void flag_graphics(int t, const Bytes& graphics) {
        std::ranges::copy(graphics, tileset(t).graphics.begin());
        tileset(t).graphics_modified = true;
    }

    std::span<const std::uint8_t> old_image() const { return image_bytes_; }

private:
    Bytes image_bytes_;
};

std::span<const std::uint8_t> at_old_stream(std::span<const std::uint8_t> image, std::size_t length) {
    return image.subspan(rom::to_file_offset(kOldStreamAddress).value, length);
}

TEST_F(InPlaceSaveTest, AStreamThatFitsItsOldPlaceIsWrittenThereAndKeepsItsPointer) {
    const Bytes old_stream = smallest_stream(noise_graphics(1));
    const Bytes edited = noise_graphics_shorter_by(1, 5);
    ASSERT_FALSE(edited.empty()) << "no zero run shortens the stream by 5 bytes";
    const Bytes new_stream = smallest_stream(edited);
    open_with_old_stream(old_stream, edited);

    const SaveResult result = save_rom_image(*state, folder / "saved.smc");

    ASSERT_EQ(result.outcome, SaveOutcome::saved) << save_result_message(result, folder / "saved.smc");
    ASSERT_EQ(result.in_place.count, 1);
    EXPECT_EQ(result.in_place.writes[0].tileset, TilesetNumber{kInPlaceTileset});
    EXPECT_EQ(result.streams, kFillingTilesets);
    const Bytes saved = file_bytes(folder / "saved.smc");
    EXPECT_TRUE(std::ranges::equal(at_old_stream(saved, new_stream.size()), new_stream));
    // The old stream's last five bytes are left as they were.
    EXPECT_TRUE(std::ranges::equal(at_old_stream(saved, old_stream.size()).subspan(new_stream.size()),
                                   std::span(old_stream).subspan(new_stream.size())));
    EXPECT_EQ(state->image.pointer(rom::kGraphicsPointerTable, kInPlaceTileset), kOldStreamAddress);
    const std::string message = save_result_message(result, folder / "saved.smc");
    EXPECT_NE(message.find("\nTileset 6's graphics were written back in place at E80000, " +
                           with_thousands(std::uint32_t(new_stream.size())) + " of its " +
                           with_thousands(std::uint32_t(old_stream.size())) + " bytes.\n"),
              std::string::npos)
        << message;
}

// The reopened image holds what was saved, tileset 6 unflagged; saving it again, and saving
// the first state again, write the same bytes.
TEST_F(InPlaceSaveTest, AReopenedImageEqualsWhatWasSavedAndSavesAgainToTheSameBytes) {
    const Bytes old_stream = smallest_stream(noise_graphics(2));
    const Bytes edited = noise_graphics_shorter_by(2, 3);
    ASSERT_FALSE(edited.empty());
    open_with_old_stream(old_stream, edited);
    ASSERT_EQ(save_rom_image(*state, folder / "first.smc").outcome, SaveOutcome::saved);
    ASSERT_EQ(save_rom_image(*state, folder / "again.smc").outcome, SaveOutcome::saved);
    EXPECT_EQ(file_bytes(folder / "again.smc"), file_bytes(folder / "first.smc"));

    auto reopened = std::make_unique<EditorState>();
    ASSERT_EQ(open_rom_image(*reopened, folder / "first.smc").outcome, OpenOutcome::loaded);
    EXPECT_FALSE(reopened->workspace.tileset(TilesetNumber{kInPlaceTileset}).graphics_modified);
    for (int t = 0; t < kTilesetCount; ++t) {
        SCOPED_TRACE(t);
        const Tileset& again = reopened->workspace.tileset(TilesetNumber{t});
        EXPECT_TRUE(std::ranges::equal(std::span(again.graphics).first(kGraphicsStreamLength),
                                       std::span(tileset(t).graphics).first(kGraphicsStreamLength)));
        EXPECT_EQ(again.arrangements, tileset(t).arrangements);
    }
    const SaveResult resaved = save_rom_image(*reopened, folder / "resaved.smc");
    ASSERT_EQ(resaved.outcome, SaveOutcome::saved);
    EXPECT_EQ(resaved.in_place.count, 0);
    EXPECT_EQ(file_bytes(folder / "resaved.smc"), file_bytes(folder / "first.smc"));
}

// Where the stream cannot go back, nothing is written in place and the save is refused as one
// whose streams do not fit.
TEST_F(InPlaceSaveTest, AStreamIsNotWrittenInPlaceWhenItIsLongerOrItsPlaceIsShared) {
    const Bytes noise = noise_graphics(3);
    const Bytes one_byte_shorter = noise_graphics_shorter_by(3, 1);
    ASSERT_FALSE(one_byte_shorter.empty()) << "no zero run shortens the stream by one byte";
    const struct {
        const char* name;
        Bytes old_stream;
        Bytes edited;
        std::vector<int> sharing;
    } cases[] = {
        {"one byte too long", smallest_stream(one_byte_shorter), noise, {}},
        {"its graphics pointer shared with tileset 19", smallest_stream(noise), noise_graphics_shorter_by(3, 2), {19}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        state = std::make_unique<EditorState>();
        open_with_old_stream(c.old_stream, c.edited, c.sharing);
        const auto existing = write_rom(sound_rom(), "existing.smc");
        const Bytes before = file_bytes(existing);

        const SaveResult result = save_rom_image(*state, existing);

        EXPECT_EQ(result.outcome, SaveOutcome::streams_do_not_fit);
        EXPECT_EQ(result.in_place.count, 0);
        EXPECT_EQ(file_bytes(existing), before);
        EXPECT_TRUE(std::ranges::equal(at_old_stream(state->image.bytes(), c.old_stream.size()),
                                       at_old_stream(old_image(), c.old_stream.size())));
    }
}

}  // namespace
}  // namespace tessaloon::workspace
