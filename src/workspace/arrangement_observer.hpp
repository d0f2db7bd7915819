#pragma once

#include "workspace/ids.hpp"
#include "workspace/workspace.hpp"

namespace tessaloon::workspace {

// Arrangements first .. first + count − 1 of one tileset.
struct ArrangementSpan {
    ArrangementNumber first;
    int count = 0;
};

// Told of every change to the arrangements: by the entry edits, by byte replacements, by Undo
// and Redo, and by Open, which replaces the whole workspace. It learns of each change twice,
// before and after, so that it can take back what it knew of the old entries; it must not
// allocate, since edits allocate nothing.
class ArrangementObserver {
public:
    virtual void arrangements_changing(TilesetNumber t, const Tileset& tileset, ArrangementSpan span) = 0;
    virtual void arrangements_changed(TilesetNumber t, const Tileset& tileset, ArrangementSpan span) = 0;
    virtual void workspace_replaced(const Workspace& workspace) = 0;

protected:
    ~ArrangementObserver() = default;
};

// Tells the observer, if there is one, of a change to `span` of tileset t: before it, on
// construction, and after it, when the scope ends.
class ArrangementChange {
public:
    ArrangementChange(ArrangementObserver* observer, TilesetNumber t, const Tileset& tileset, ArrangementSpan span)
        : observer_(observer), t_(t), tileset_(tileset), span_(span) {
        if (observer_ != nullptr) observer_->arrangements_changing(t_, tileset_, span_);
    }
    ~ArrangementChange() {
        if (observer_ != nullptr) observer_->arrangements_changed(t_, tileset_, span_);
    }
    ArrangementChange(const ArrangementChange&) = delete;
    ArrangementChange& operator=(const ArrangementChange&) = delete;

private:
    ArrangementObserver* observer_;
    TilesetNumber t_;
    const Tileset& tileset_;
    ArrangementSpan span_;
};

// The arrangements that bytes offset .. offset + length − 1 of a tileset's arrangements touch.
constexpr ArrangementSpan arrangements_touched(std::uint32_t offset, std::uint32_t length) {
    constexpr std::uint32_t kArrangementBytes = kEntriesPerArrangement * kTilemapEntryBytes;
    if (length == 0) return {ArrangementNumber{int(offset / kArrangementBytes)}, 0};
    const std::uint32_t first = offset / kArrangementBytes;
    const std::uint32_t last = (offset + length - 1) / kArrangementBytes;
    return {ArrangementNumber{int(first)}, int(last - first + 1)};
}

}  // namespace tessaloon::workspace
