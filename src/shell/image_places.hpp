#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "shell/settings.hpp"
#include "workspace/selection_place.hpp"

namespace tessaloon::shell {

// Where the user left off in each of the images last worked on, kept in the settings file so
// that reopening one, in this run or a later one, shows the lists as they were.
class ImagePlaces {
public:
    static constexpr std::size_t kMostImages = 20;

    explicit ImagePlaces(Settings& settings) : settings_(settings) {}

    std::optional<workspace::SelectionPlace> place(const std::filesystem::path& image) const;
    // Keeps the place as the image's, the newest of all, and forgets the places of the images
    // left longest ago beyond the last kMostImages.
    void remember(const std::filesystem::path& image, workspace::SelectionPlace place);
    int count() const { return static_cast<int>(settings_.images_with_places().size()); }
    void forget_all();

private:
    // Each image with a place, with when it was left.
    std::vector<std::pair<std::int64_t, QString>> kept_places() const;

    Settings& settings_;
};

}  // namespace tessaloon::shell
