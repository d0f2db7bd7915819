#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/synthetic_rom.hpp"
#include "support/temporary_directory.hpp"
#include "workspace/editor_state.hpp"
#include "workspace/open_rom_image.hpp"

extern char** environ;

// What a user waits for before a companion command does its work: `info` of a full image
// against its floor, the same open in this process plus a bare start of the companion
// (`--help`, which makes no editor state). TESSALOON_TILES_BEFORE may name another build of
// the companion, which is then timed in the same run for comparison.
namespace {

using namespace tessaloon;

struct ImageOnDisk {
    testing::TemporaryDirectory folder;
    std::filesystem::path path = folder / "full.smc";
    std::string output = (folder / "output").string();

    ImageOnDisk() {
        const auto rom = testing::build_synthetic_rom({.seed = 9, .every_arrangement_used = true});
        if (!rom.write_to(path)) std::abort();
    }
};

const ImageOnDisk& image_on_disk() {
    static const ImageOnDisk image;
    return image;
}

// Runs the program to its end with its output in a file; false when it did not exit with 0.
bool run_to_end(std::vector<std::string> words) {
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string& output = image_on_disk().output;
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void time_runs(benchmark::State& run, const std::vector<std::string>& words) {
    for (auto _ : run) {
        if (!run_to_end(words)) run.SkipWithError("the companion failed");
    }
}

void BM_CompanionInfo(benchmark::State& run, const std::string& program) {
    time_runs(run, {program, "info", image_on_disk().path.string()});
}

void BM_CompanionBareStart(benchmark::State& run, const std::string& program) { time_runs(run, {program, "--help"}); }

// The floor's other half: a fresh editor state and the open, as `info` makes them, in process.
void BM_FreshStateOpen(benchmark::State& run) {
    const auto& image = image_on_disk();
    for (auto _ : run) {
        auto state = std::make_unique<workspace::EditorState>();
        const auto result = workspace::open_rom_image(*state, image.path);
        if (result.outcome != workspace::OpenOutcome::loaded) run.SkipWithError("the image did not open");
        benchmark::DoNotOptimize(state->workspace.tilesets[19].graphics[0]);
    }
}
BENCHMARK(BM_FreshStateOpen)->Unit(benchmark::kMillisecond);

// The open into a state that is already in use, as the editor's later opens are.
void BM_OpenIntoUsedState(benchmark::State& run) {
    const auto& image = image_on_disk();
    auto state = std::make_unique<workspace::EditorState>();
    for (auto _ : run) {
        const auto result = workspace::open_rom_image(*state, image.path);
        if (result.outcome != workspace::OpenOutcome::loaded) run.SkipWithError("the image did not open");
        benchmark::DoNotOptimize(state->workspace.tilesets[19].graphics[0]);
    }
}
BENCHMARK(BM_OpenIntoUsedState)->Unit(benchmark::kMillisecond);

const bool registered = [] {
    std::vector<std::pair<std::string, std::string>> programs = {{"", TESSALOON_TILES_PROGRAM}};
    if (const char* before = std::getenv("TESSALOON_TILES_BEFORE")) programs.emplace_back("/before", before);
    for (const auto& [suffix, program] : programs) {
        benchmark::RegisterBenchmark(("BM_CompanionInfo" + suffix).c_str(), BM_CompanionInfo, program)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("BM_CompanionBareStart" + suffix).c_str(), BM_CompanionBareStart, program)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    return true;
}();

}  // namespace
