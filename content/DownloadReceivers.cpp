#include "content/DownloadReceivers.h"

namespace zorbel {

// Filled at start-up, before any World runs; only read afterwards.
DownloadReceivers& DownloadReceivers::Table() {
    static DownloadReceivers receivers;
    return receivers;
}

}  // namespace zorbel
