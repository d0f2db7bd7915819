/*
 * Writes an open image and its unsaved edits to one file and puts them back. Building first tries
 * to store the edits into a copy of the state; if they fit, the file holds the resulting image,
 * otherwise the open image and one record per tileset. Reading and writing must share one order of
 * fields: magic, process, path, name, content byte, image length, image, records. Restoring checks
 * the header and the file's whole length before it touches the state. The last functions make file
 * names from a process number or an image's path.
 */
#include "workspace/recovery_file.hpp"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "workspace/image_as_saved.hpp"
#include "workspace/open_rom_image.hpp"

namespace tessaloon::workspace {

namespace {

// Version 2 added the name of an image without a file.
constexpr std::string_view kMagic = "Tessaloon recovery 2\n";
constexpr std::string_view kFirstMagic = "Tessaloon recovery 1\n";
// read_header takes one magic's length of bytes and compares them with both, so the two must be
// equally long.
static_assert(kMagic.size() == kFirstMagic.size());
constexpr std::string_view kUnsavedImageName = "unsaved-image-";
constexpr std::size_t kLongestName = 200;
// What a name keeps of the end of a path too long for it, beside the hash.
constexpr std::size_t kKeptEnd = 160;
constexpr std::size_t kLongestOriginal = kLongestRecoveryHeader - 64;

// Per tileset, in this order: graphics slot, arrangements slot, property blocks, two flags.
constexpr std::size_t kPropertyBytes = std::size_t{kArrangementsPerTileset} * kPropertyBlockSize;
constexpr std::size_t kTilesetRecordSize = kGraphicsSlotSize + kArrangementsSlotSize + kPropertyBytes + 2;

class Writer {
public:
    // Clearing keeps the vector's capacity, so a vector used again need not allocate.
    explicit Writer(std::vector<std::uint8_t>& out) : out_(out) { out_.clear(); }
    void bytes(std::span<const std::uint8_t> data) { out_.insert(out_.end(), data.begin(), data.end()); }
    void text(std::string_view data) { out_.insert(out_.end(), data.begin(), data.end()); }
    // Least significant byte first on any machine: 0x01020304 is written as 04 03 02 01, and
    // Reader::number puts it together the same way.
    void number(std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) out_.push_back(static_cast<std::uint8_t>(value >> shift));
    }
    void byte(std::uint8_t value) { out_.push_back(value); }

private:
    std::vector<std::uint8_t>& out_;
};

// Reads forward through a file's bytes; once anything runs past the end every read fails.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> file) : file_(file) {}

    std::span<const std::uint8_t> bytes(std::size_t count) {
        // at_ never passes the file's size, so the subtraction cannot wrap, whereas at_ + count
        // could for a huge count.
        if (!ok_ || count > file_.size() - at_) {
            ok_ = false;
            return {};
        }
        const auto taken = file_.subspan(at_, count);
        at_ += count;
        return taken;
    }
    // Gives 0 past the end, as byte() does, so callers must ask ok() or at_end() before they rely
    // on the value.
    std::uint32_t number() {
        std::uint32_t value = 0;
        const auto taken = bytes(4);
        for (std::size_t i = 0; i < taken.size(); ++i) value |= std::uint32_t{taken[i]} << (8 * i);
        return value;
    }
    std::uint8_t byte() {
        const auto taken = bytes(1);
        return taken.empty() ? 0 : taken[0];
    }
    bool ok() const { return ok_; }
    bool at_end() const { return ok_ && at_ == file_.size(); }

private:
    std::span<const std::uint8_t> file_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

// A text of at most kLongestOriginal bytes, after its length.
std::optional<std::string> read_text(Reader& reader) {
    const std::uint32_t length = reader.number();
    if (length > kLongestOriginal) return std::nullopt;
    // A text cut short comes back empty rather than as nothing; read_header notices it through
    // ok() after the content byte.
    const auto text = reader.bytes(length);
    return std::string(text.begin(), text.end());
}

// Cuts the text to the longest one read_text accepts, since a longer one would make it refuse the
// header.
void write_text(Writer& writer, const std::string& text) {
    const std::string kept = text.substr(0, kLongestOriginal);
    writer.number(static_cast<std::uint32_t>(kept.size()));
    writer.text(kept);
}

std::optional<RecoveryHeader> read_header(Reader& reader) {
    const auto magic = reader.bytes(kMagic.size());
    const bool first_version = reader.ok() && std::ranges::equal(magic, kFirstMagic);
    if (!reader.ok() || !(first_version || std::ranges::equal(magic, kMagic))) return std::nullopt;
    RecoveryHeader header;
    header.process = static_cast<long>(reader.number());
    const std::optional<std::string> original = read_text(reader);
    if (!original) return std::nullopt;
    header.original = *original;
    // A first-version file has no name field: its content byte comes right after the path, and
    // name stays empty.
    if (!first_version) {
        std::optional<std::string> name = read_text(reader);
        if (!name) return std::nullopt;
        header.name = std::move(*name);
    }
    const std::uint8_t content = reader.byte();
    if (!reader.ok()) return std::nullopt;
    // An unknown number is refused before it becomes a RecoveryContent, so restore_recovery meets
    // only the two listed values.
    if (content != std::uint8_t(RecoveryContent::image_as_saved) &&
        content != std::uint8_t(RecoveryContent::image_and_workspace)) {
        return std::nullopt;
    }
    header.content = RecoveryContent{content};
    return header;
}

// The fields and their order here are those kTilesetRecordSize adds up and read_tileset takes
// apart, so the three have to change together.
void write_workspace(Writer& writer, const Workspace& workspace) {
    for (const Tileset& tileset : workspace.tilesets) {
        writer.bytes(tileset.graphics);
        writer.bytes(tileset.arrangements);
        for (const PropertyBlock& block : tileset.properties) writer.bytes(block);
        writer.byte(tileset.graphics_modified ? 1 : 0);
        writer.byte(tileset.arrangements_modified ? 1 : 0);
    }
}

// record must hold kTilesetRecordSize bytes, since taking more than a span has is undefined. take
// cuts each piece off the front, so the order of the calls is the order of the fields.
void read_tileset(std::span<const std::uint8_t> record, Tileset& tileset) {
    auto take = [&record](std::size_t count) {
        const auto taken = record.first(count);
        record = record.subspan(count);
        return taken;
    };
    std::ranges::copy(take(kGraphicsSlotSize), tileset.graphics.begin());
    std::ranges::copy(take(kArrangementsSlotSize), tileset.arrangements.begin());
    for (PropertyBlock& block : tileset.properties) std::ranges::copy(take(kPropertyBlockSize), block.begin());
    tileset.graphics_modified = take(1)[0] != 0;
    tileset.arrangements_modified = take(1)[0] != 0;
}

// The FNV-1a hash: the same for a path in every build, so that a name found again matches.
std::uint64_t stable_hash(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : text) {
        // Without the cast, a byte of 0x80 or more would be widened with its sign where char is
        // signed, and the hash would differ between platforms.
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

}  // namespace

RecoveredImage RecoveredImage::without_file(std::string name) {
    RecoveredImage image{std::filesystem::path()};
    image.name = std::move(name);
    return image;
}

void build_recovery_file(const EditorState& state, const RecoveredImage& original, long process,
                         RecoveryScratch& scratch) {
    // Where the greedy streams do not fit, the decoded workspace is kept instead: it holds all
    // the same, and the smallest streams would take far longer than a write may.
    const StorePlan plan = store_into_copy(state, *scratch.copy, SmallestFallback::never);
    Writer writer(scratch.bytes);
    writer.text(kMagic);
    writer.number(static_cast<std::uint32_t>(process));
    write_text(writer, original.file.string());
    write_text(writer, original.name);
    if (plan.outcome == StoreOutcome::fits) {
        const auto saved = scratch.copy->image.file_bytes(scratch.copy->image_form);
        writer.byte(std::uint8_t(RecoveryContent::image_as_saved));
        writer.number(static_cast<std::uint32_t>(saved.size()));
        writer.bytes(saved);
    } else {
        writer.byte(std::uint8_t(RecoveryContent::image_and_workspace));
        // The edits did not fit, so the image is the open one and not the scratch copy; the
        // tileset records after it carry the edits.
        const auto image = state.image.file_bytes(state.image_form);
        writer.number(static_cast<std::uint32_t>(image.size()));
        writer.bytes(image);
        write_workspace(writer, state.workspace);
    }
}

std::vector<std::uint8_t> recovery_file_bytes(const EditorState& state, const RecoveredImage& original, long process) {
    RecoveryScratch scratch;
    build_recovery_file(state, original, process, scratch);
    // A plain return does not move a member out of a local object, so without std::move the bytes
    // would be copied.
    return std::move(scratch.bytes);
}

io::FileWriteResult write_recovery_file(const EditorState& state, const RecoveredImage& original,
                                        const std::filesystem::path& file, long process, RecoveryScratch& scratch) {
    build_recovery_file(state, original, process, scratch);
    return io::replace_file(file, scratch.bytes);
}

std::optional<RecoveryHeader> read_recovery_header(std::span<const std::uint8_t> file) {
    Reader reader(file);
    return read_header(reader);
}

Status<> restore_recovery(EditorState& state, std::span<const std::uint8_t> file) {
    Reader reader(file);
    const std::optional<RecoveryHeader> header = read_header(reader);
    if (!header) return fail("it is no recovery file");
    const auto image = reader.bytes(reader.number());
    const bool with_workspace = header->content == RecoveryContent::image_and_workspace;
    // Without a workspace this asks for no bytes, which succeeds, and at_end() then demands that
    // the image be the last thing in the file.
    const auto tilesets = reader.bytes(with_workspace ? kTilesetRecordSize * kTilesetCount : 0);
    if (!reader.at_end()) return fail("it is cut short or longer than it should be");

    // Opening can still refuse the image, so the records go into the state only afterwards. Their
    // size is settled by the check above, which lets the loop cut them up without further tests.
    const OpenResult opened = open_rom_image(state, image);
    if (opened.outcome != OpenOutcome::loaded) return fail(open_failure_message(opened));
    if (with_workspace) {
        for (std::size_t t = 0; t < kTilesetCount; ++t) {
            read_tileset(tilesets.subspan(t * kTilesetRecordSize, kTilesetRecordSize), state.workspace.tilesets[t]);
        }
    }
    state.note_in_no_file();
    return {};
}

std::string unsaved_image_recovery_file_name(long process) {
    return std::string(kUnsavedImageName) + std::to_string(process);
}

std::string recovery_file_name(const std::filesystem::path& image) {
    std::string name;
    for (const char c : image.string()) {
        if (c == '/') {
            name += "%2F";
        } else if (c == '%') {
            // The percent sign has to be escaped too: otherwise the paths a/b and a%2Fb would both
            // give a%2Fb. As it is, the second gives a%252Fb.
            name += "%25";
        } else {
            name += c;
        }
    }
    if (name.size() <= kLongestName) return name;
    char hash[24];
    std::snprintf(hash, sizeof hash, "%016llx-", static_cast<unsigned long long>(stable_hash(image.string())));
    // 16 hex digits, a hyphen and the kept 160 bytes make 177, within the limit of 200. The hash
    // is of the path before escaping, and the kept end may begin in the middle of an escape.
    return hash + name.substr(name.size() - kKeptEnd);
}

}  // namespace tessaloon::workspace
