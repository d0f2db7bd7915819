#pragma once

#include "rom/encoder.hpp"
#include "workspace/in_place_streams.hpp"
#include "workspace/property_bank.hpp"
#include "workspace/relocated_streams.hpp"

namespace tessaloon::workspace {

// What a save works out before it changes anything: the arrangement counts, the encoded
// streams, those written in place, and the property bank's layout. Held by the editor state,
// so saving allocates nothing.
struct StoreScratch {
    StreamEncoders encoders;
    ArrangementCounts counts{};
    PlannedStreams planned;
    RelocatedStreams streams;
    InPlaceScratch in_place_scratch;
    InPlaceWrites in_place;
    PropertyBankLayout bank;
};

}  // namespace tessaloon::workspace
