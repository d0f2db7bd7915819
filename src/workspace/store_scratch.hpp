#pragma once

#include "rom/encoder.hpp"
#include "workspace/property_bank.hpp"
#include "workspace/relocated_streams.hpp"

namespace tessaloon::workspace {

// What a save works out before it changes anything: the arrangement counts, the encoded
// streams and the property bank's layout. Held by the editor state, so saving allocates nothing.
struct StoreScratch {
    StreamEncoders encoders;
    ArrangementCounts counts{};
    RelocatedStreams streams;
    PropertyBankLayout bank;
};

}  // namespace tessaloon::workspace
