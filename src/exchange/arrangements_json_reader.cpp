// The arrangements file read as the parser's stream of events, each value checked where it
// lands, with no document built: a full tileset's file is some 100,000 values, and building
// them into a document and freeing it took most of an import's time. The checks and their
// order are those of reading the file's document: a syntax error or a limit anywhere comes
// first, then the file's shape, its version, and the first arrangement that is wrong.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "exchange/arrangements_json.hpp"
#include "exchange/arrangements_json_format.hpp"
#include "exchange/json_events.hpp"

namespace tessaloon::exchange {

namespace {

using namespace arrangements_file;
using workspace::kArrangementsPerTileset;
using workspace::kEntriesPerArrangement;
using workspace::TilemapEntry;

// The kinds of value the checks tell apart.
enum class Shape { null, flag, whole_number, other_number, text, object, array, other };

// A value as its event brings it.
struct Value {
    Shape shape = Shape::null;
    std::int64_t number = 0;  // a whole number as a signed one, as the library hands it out
    bool flag = false;
    const std::string* text = nullptr;

    bool container() const { return shape == Shape::object || shape == Shape::array; }
};

// A member kept for the checks at the end of its object: the last one of its name counts,
// as in a document.
struct Member {
    bool present = false;
    Value value;

    void take(const Value& v) {
        present = true;
        value = v;
        value.text = nullptr;
    }
};

// The members whose names the checks know, at the places they are read.
enum class Field {
    other,
    arrangements,
    version,
    number,
    entries,
    properties,
    tile,
    palette,
    subpalette,
    priority,
    flip_x,
    flip_y
};

// How deep among the containers that are read the next value lies.
enum Level { kOutside, kFile, kList, kArrangement, kEntries, kEntry };

Field field_named(std::string_view name, int level) {
    switch (level) {
    case kFile:
        if (name == "arrangements") return Field::arrangements;
        if (name == "version") return Field::version;
        break;
    case kArrangement:
        if (name == "number") return Field::number;
        if (name == "entries") return Field::entries;
        if (name == "properties") return Field::properties;
        break;
    case kEntry:
        if (name == "tile") return Field::tile;
        if (name == kPaletteField) return Field::palette;
        if (name == kFirstVersionPaletteField) return Field::subpalette;
        if (name == "priority") return Field::priority;
        if (name == "flip_x") return Field::flip_x;
        if (name == "flip_y") return Field::flip_y;
        break;
    default: break;
    }
    return Field::other;
}

std::string arrangement_place(int a) { return "arrangement " + std::to_string(a); }
std::string cell_place(int a, int cell) { return arrangement_place(a) + ", cell " + std::to_string(cell); }
std::string item_place(int a) { return "item " + std::to_string(a) + " of \"arrangements\""; }

// The problem with a member that must be a whole number 0..largest; `owner` makes the
// place's words, only when there is a problem.
template <typename Owner>
Status<> check_number(const Member& member, std::string_view name, const Owner& owner, int largest) {
    if (!member.present) return fail("lacks " + member_text(name, owner()));
    if (member.value.shape != Shape::whole_number) return fail(member_text(name, owner()) + " is not a whole number");
    if (member.value.number < 0 || member.value.number > largest) {
        return fail(member_text(name, owner()) + " is " + std::to_string(member.value.number) + "; it takes 0.." +
                    std::to_string(largest));
    }
    return {};
}

template <typename Owner>
Status<> check_flag(const Member& member, std::string_view name, const Owner& owner) {
    if (!member.present) return fail("lacks " + member_text(name, owner()));
    if (member.value.shape != Shape::flag) return fail(member_text(name, owner()) + " is not true or false");
    return {};
}

// The members of one entry.
struct EntryMembers {
    Member tile;
    Member palette;
    Member subpalette;
    Member priority;
    Member flip_x;
    Member flip_y;
};

Status<> read_entry(const EntryMembers& members, int a, int cell, std::string_view palette_field, TilemapEntry& out) {
    const auto owner = [a, cell] { return cell_place(a, cell); };
    const bool first_version = palette_field == kFirstVersionPaletteField;
    if (!first_version && !members.palette.present && members.subpalette.present)
        return fail(member_text(kFirstVersionPaletteField, owner()) +
                    " is the field of version 1; version 2 names the palette number 0..7 \"palette\" "
                    "(subpalette = palette − 2)");
    const Member& palette = first_version ? members.subpalette : members.palette;
    if (Status<> checked = check_number(members.tile, "tile", owner, kTileBits); !checked) return checked;
    if (Status<> checked = check_number(palette, palette_field, owner, kPaletteBits); !checked) return checked;
    if (Status<> checked = check_flag(members.priority, "priority", owner); !checked) return checked;
    if (Status<> checked = check_flag(members.flip_x, "flip_x", owner); !checked) return checked;
    if (Status<> checked = check_flag(members.flip_y, "flip_y", owner); !checked) return checked;
    out = TilemapEntry{static_cast<std::uint16_t>(members.tile.value.number | palette.value.number << kPaletteShift |
                                                  (members.priority.value.flag ? kPriorityBit : 0) |
                                                  (members.flip_x.value.flag ? kFlipXBit : 0) |
                                                  (members.flip_y.value.flag ? kFlipYBit : 0))};
    return {};
}

std::optional<int> hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

// The 32 hexadecimal digits of an arrangement's property bytes, or nothing.
std::optional<workspace::PropertyBlock> property_bytes(const Value& value) {
    if (value.shape != Shape::text || value.text->size() != std::size_t{kPropertyDigits}) return std::nullopt;
    const std::string& digits = *value.text;
    workspace::PropertyBlock block{};
    for (std::size_t i = 0; i < block.size(); ++i) {
        const auto high = hex_digit(digits[2 * i]);
        const auto low = hex_digit(digits[2 * i + 1]);
        if (!high || !low) return std::nullopt;
        block[i] = static_cast<std::uint8_t>(*high << 4 | *low);
    }
    return block;
}

// The members of one arrangement, and the first problem among its entries.
struct ArrangementMembers {
    Member number;
    bool has_entries = false;
    bool entries_listed = false;  // "entries" is a list
    int cells = 0;
    std::optional<std::string> cell_problem;
    bool has_properties = false;
    std::optional<workspace::PropertyBlock> properties;
};

// The name of the palette number's field in the file's version.
Result<std::string_view> palette_field_of(const std::optional<Json>& version) {
    if (!version) return kPaletteField;
    if (*version == kFirstVersion) return kFirstVersionPaletteField;
    if (*version == kFormatVersion) return kPaletteField;
    return fail("\"version\" is " + version->dump() + "; this program reads arrangements files of version 1 and 2");
}

// The field the version seen so far names; a wrong version is refused once the file is read.
std::string_view palette_field_so_far(const std::optional<Json>& version) {
    const auto field = palette_field_of(version);
    return field ? *field : kPaletteField;
}

// Receives the events of an arrangements file and checks each value where it lands. A
// problem found is kept until the whole text has been read, since a syntax error after it
// is what a reader of the document would have said.
class ArrangementsReader {
public:
    // `palette_field`, when given, is the one every entry is read with, whatever the version.
    explicit ArrangementsReader(std::optional<std::string_view> palette_field) : chosen_field_(palette_field) {}

    bool null() {
        return value({}, [](Builder& builder) { return builder.null(); });
    }
    bool boolean(bool flag) {
        return value({.shape = Shape::flag, .flag = flag}, [flag](Builder& builder) { return builder.boolean(flag); });
    }
    bool number_integer(Json::number_integer_t number) {
        return value({.shape = Shape::whole_number, .number = number},
                     [number](Builder& builder) { return builder.number_integer(number); });
    }
    bool number_unsigned(Json::number_unsigned_t number) {
        return value({.shape = Shape::whole_number, .number = static_cast<std::int64_t>(number)},
                     [number](Builder& builder) { return builder.number_unsigned(number); });
    }
    bool number_float(Json::number_float_t number, const Json::string_t& text) {
        return value({.shape = Shape::other_number},
                     [number, &text](Builder& builder) { return builder.number_float(number, text); });
    }
    bool string(Json::string_t& text) {
        return value({.shape = Shape::text, .text = &text}, [&text](Builder& builder) { return builder.string(text); });
    }
    bool binary(Json::binary_t& bytes) {
        return value({.shape = Shape::other}, [&bytes](Builder& builder) { return builder.binary(bytes); });
    }
    bool start_object(std::size_t length) {
        return value({.shape = Shape::object}, [length](Builder& builder) { return builder.start_object(length); });
    }
    bool start_array(std::size_t length) {
        return value({.shape = Shape::array}, [length](Builder& builder) { return builder.start_array(length); });
    }
    bool key(Json::string_t& name) {
        if (version_builder_) return version_builder_->key(name);
        if (passed_over_ == 0) field_ = field_named(name, level_);
        return true;
    }
    bool end_object() {
        return end([](Builder& builder) { return builder.end_object(); });
    }
    bool end_array() {
        return end([](Builder& builder) { return builder.end_array(); });
    }

    // After a text read without a syntax error: the field the file's version names, when its
    // entries were read with another, because the version came after them.
    std::optional<std::string_view> field_to_read_again() const {
        if (!listed() || items_ > kArrangementsPerTileset || chosen_field_) return std::nullopt;
        const auto field = palette_field_of(version_);
        if (!field || *field == field_read_with_) return std::nullopt;
        return *field;
    }

    Result<ArrangementTable> result() {
        if (!file_is_object_) return fail("is not a JSON object");
        if (!listed()) return fail("lacks the list \"arrangements\"");
        if (items_ > kArrangementsPerTileset)
            return fail("lists " + std::to_string(items_) + " arrangements; a tileset has 1024");
        if (const auto field = palette_field_of(version_); !field) return Failure{field.error()};
        if (problem_) return fail(std::move(*problem_));
        table_.count = items_;
        return std::move(table_);
    }

private:
    using Builder = nlohmann::detail::json_sax_dom_parser<Json>;

    bool listed() const { return has_list_ && list_is_array_; }

    // Every value, a container's start among them: to the version's document while one is
    // being built, past a container no check reads, or to its place.
    template <typename ToBuilder>
    bool value(const Value& v, const ToBuilder& to_builder) {
        if (passed_over_ == 0 && level_ == kFile && field_ == Field::version && !version_builder_) {
            version_.emplace();
            version_builder_.emplace(*version_);
        }
        if (version_builder_) {
            if (v.container()) ++version_depth_;
            const bool built = to_builder(*version_builder_);
            if (version_depth_ == 0) version_builder_.reset();
            return built;
        }
        if (passed_over_ > 0) {
            if (v.container()) ++passed_over_;
            return true;
        }
        if (!take(v) && v.container()) passed_over_ = 1;
        return true;
    }

    template <typename ToBuilder>
    bool end(const ToBuilder& to_builder) {
        if (version_builder_) {
            const bool built = to_builder(*version_builder_);
            if (--version_depth_ == 0) version_builder_.reset();
            return built;
        }
        if (passed_over_ > 0) {
            --passed_over_;
            return true;
        }
        leave();
        return true;
    }

    // Puts a value in its place; true when it is a container whose values are read next.
    bool take(const Value& v) {
        switch (level_) {
        case kOutside: file_is_object_ = v.shape == Shape::object; return file_is_object_ && enter();
        case kFile: return field_ == Field::arrangements && take_list(v);
        case kList: return take_item(v);
        case kArrangement: return take_arrangement_member(v);
        case kEntries: return take_cell(v);
        case kEntry: take_entry_member(v); return false;
        }
        return false;
    }

    bool enter() {
        ++level_;
        return true;
    }

    void leave() {
        if (level_ == kEntry) finish_entry();
        if (level_ == kArrangement) finish_arrangement();
        --level_;
    }

    // The last "arrangements" of the file is the one read.
    bool take_list(const Value& v) {
        has_list_ = true;
        list_is_array_ = v.shape == Shape::array;
        items_ = 0;
        problem_.reset();
        table_ = {};
        field_read_with_ = chosen_field_ ? *chosen_field_ : palette_field_so_far(version_);
        return list_is_array_ && enter();
    }

    bool take_item(const Value& v) {
        const int a = items_++;
        if (problem_ || a >= kArrangementsPerTileset) return false;
        if (v.shape != Shape::object) {
            problem_ = item_place(a) + " is not an object";
            return false;
        }
        arrangement_ = {};
        return enter();
    }

    bool take_arrangement_member(const Value& v) {
        switch (field_) {
        case Field::number: arrangement_.number.take(v); return false;
        case Field::entries:
            arrangement_.has_entries = true;
            arrangement_.entries_listed = v.shape == Shape::array;
            arrangement_.cells = 0;
            arrangement_.cell_problem.reset();
            return arrangement_.entries_listed && enter();
        case Field::properties:
            arrangement_.has_properties = true;
            arrangement_.properties = property_bytes(v);
            return false;
        default: return false;
        }
    }

    bool take_cell(const Value& v) {
        const int cell = arrangement_.cells++;
        if (arrangement_.cell_problem || cell >= kEntriesPerArrangement) return false;
        if (v.shape != Shape::object) {
            arrangement_.cell_problem = cell_place(items_ - 1, cell) + " is not an object";
            return false;
        }
        entry_ = {};
        return enter();
    }

    void take_entry_member(const Value& v) {
        switch (field_) {
        case Field::tile: entry_.tile.take(v); break;
        case Field::palette: entry_.palette.take(v); break;
        case Field::subpalette: entry_.subpalette.take(v); break;
        case Field::priority: entry_.priority.take(v); break;
        case Field::flip_x: entry_.flip_x.take(v); break;
        case Field::flip_y: entry_.flip_y.take(v); break;
        default: break;
        }
    }

    void finish_entry() {
        const int a = items_ - 1;
        const int cell = arrangement_.cells - 1;
        TilemapEntry entry;
        if (Status<> read = read_entry(entry_, a, cell, field_read_with_, entry); !read) {
            arrangement_.cell_problem = read.error().message;
            return;
        }
        const std::size_t at = (std::size_t(a) * kEntriesPerArrangement + std::size_t(cell)) * 2;
        table_.entries[at] = static_cast<std::uint8_t>(entry.value & 0xFF);
        table_.entries[at + 1] = static_cast<std::uint8_t>(entry.value >> 8);
    }

    void finish_arrangement() {
        const int a = items_ - 1;
        const ArrangementMembers& members = arrangement_;
        const auto owner = [a] { return arrangement_place(a); };
        if (Status<> checked = check_number(members.number, "number", owner, kArrangementsPerTileset - 1); !checked) {
            problem_ = checked.error().message;
            return;
        }
        if (members.number.value.number != a) {
            problem_ = item_place(a) + " is numbered " + std::to_string(members.number.value.number) +
                       "; arrangements are listed in order from 0";
            return;
        }
        if (!members.has_entries) {
            problem_ = "lacks " + member_text("entries", owner());
            return;
        }
        if (!members.entries_listed || members.cells != kEntriesPerArrangement) {
            problem_ = member_text("entries", owner()) + " must list 16 entries";
            return;
        }
        if ((problem_ = members.cell_problem)) return;
        if (!members.has_properties) {
            problem_ = "lacks " + member_text("properties", owner());
            return;
        }
        if (!members.properties) {
            problem_ = member_text("properties", owner()) +
                       " must be 32 hexadecimal digits, two for each of the 16 property bytes";
            return;
        }
        table_.properties.push_back(*members.properties);
    }

    const std::optional<std::string_view> chosen_field_;
    int level_ = kOutside;
    Field field_ = Field::other;  // of the member whose value comes next
    int passed_over_ = 0;         // how deep in a container no check reads

    bool file_is_object_ = false;
    std::optional<Json> version_;
    std::optional<Builder> version_builder_;
    int version_depth_ = 0;

    bool has_list_ = false;
    bool list_is_array_ = false;
    int items_ = 0;
    std::string_view field_read_with_ = kPaletteField;
    std::optional<std::string> problem_;  // the first arrangement that is wrong
    ArrangementTable table_;

    ArrangementMembers arrangement_;
    EntryMembers entry_;
};

Result<ArrangementTable> read_with(std::string_view text, std::optional<std::string_view> palette_field) {
    ArrangementsReader reader(palette_field);
    if (Status<> read = read_json_events(text, reader); !read) return Failure{read.error()};
    // A version written after the list names its field only once the list has been read.
    if (const auto field = reader.field_to_read_again()) return read_with(text, field);
    return reader.result();
}

}  // namespace

Result<ArrangementTable> read_arrangements_json(std::string_view text) {
    return refused_when_out_of_memory([text] { return read_with(text, std::nullopt); });
}

}  // namespace tessaloon::exchange
