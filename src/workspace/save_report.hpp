#pragma once

#include <string>

#include "workspace/save_rom_image.hpp"

namespace tessaloon::workspace {

// The lines beneath "Stored from 3A0200 to ..." after a save, each starting with a line
// break: which tilesets were re-compressed, how much of the relocation area they use and how
// much of the property bank the rebuilt bank uses. The editor's report and the companion's
// resave both show them.
std::string saved_report(const SaveResult& result);

}  // namespace tessaloon::workspace
