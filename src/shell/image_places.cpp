/*
 * Keeps a bounded list of selection places in the settings, one for each image path. Age is a
 * counter and not a clock time: each remembered place gets a number above all those stored, and
 * the lowest numbers are dropped first.
 */
#include "shell/image_places.hpp"

#include <algorithm>
#include <limits>

#include "shell/stored_path.hpp"

namespace tessaloon::shell {

std::optional<workspace::SelectionPlace> ImagePlaces::place(const std::filesystem::path& image) const {
    const std::optional<ImagePlace> kept = settings_.image_place(stored_path(image));
    if (!kept) return std::nullopt;
    return kept->place;
}

void ImagePlaces::remember(const std::filesystem::path& image, workspace::SelectionPlace place) {
    // With 3 and 7 stored, the new place gets 8; with none it gets 1.
    std::int64_t newest = 0;
    for (const auto& [left, name] : kept_places()) newest = std::max(newest, left);
    settings_.set_image_place(stored_path(image), {place, newest + 1});

    std::vector<std::pair<std::int64_t, QString>> kept = kept_places();
    // Returning early also keeps the unsigned subtraction below from wrapping. Pairs sort by
    // number first, so with 22 images the loop removes the two left longest ago.
    if (kept.size() <= kMostImages) return;
    std::sort(kept.begin(), kept.end());
    for (std::size_t i = 0; i < kept.size() - kMostImages; ++i) settings_.remove_image_place(kept[i].second);
}

// A value that is no place counts as left before all others, so it is the first to go.
std::vector<std::pair<std::int64_t, QString>> ImagePlaces::kept_places() const {
    std::vector<std::pair<std::int64_t, QString>> kept;
    for (const QString& image : settings_.images_with_places()) {
        const std::optional<ImagePlace> stored = settings_.image_place(image);
        kept.emplace_back(stored ? stored->left : std::numeric_limits<std::int64_t>::min(), image);
    }
    return kept;
}

void ImagePlaces::forget_all() {
    for (const QString& image : settings_.images_with_places()) settings_.remove_image_place(image);
}

}  // namespace tessaloon::shell
