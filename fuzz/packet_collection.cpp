// Message bodies come from the other device. Decoding any bytes must end in a
// body or an error, and a decoded body must survive its own round trip.
#include "multiplayer/PacketCollection.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zorbel::PacketCollection body;
    if (!body.ConstructFromIncoming({data, size}).ok()) return 0;
    zorbel::PacketCollection again;
    if (!again.ConstructFromIncoming(body.ConvertForOutgoing()).ok() || !(again == body)) __builtin_trap();
    return 0;
}
