#include "patch/patch_fault.hpp"

namespace tessaloon::patch {

const char* format_name(PatchFormat format) { return format == PatchFormat::bps ? "BPS" : "IPS"; }

}  // namespace tessaloon::patch
