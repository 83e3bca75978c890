#pragma once
// The app store's in-app review flow: a request that answers the review
// information or an error, then the launch of the flow with that information.
// Both complete asynchronously; the caller polls them once per frame. No store
// is reached here: the recorded stand-in completes each in the next frame.
#include "engine/sdk/StandIn.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {

struct ReviewOperation {
    bool done = false;
    std::optional<std::string> error;  // set when it failed
    std::string review_info;           // what the request gave, opaque to the game
};

class StoreReview {
public:
    virtual ~StoreReview() = default;
    virtual std::shared_ptr<const ReviewOperation> RequestReviewFlow() = 0;
    virtual std::shared_ptr<const ReviewOperation> LaunchReviewFlow(const std::string& review_info) = 0;
};

class RecordedStoreReview : public StoreReview, public SdkStandIn {
public:
    explicit RecordedStoreReview(World& world) : SdkStandIn(world) {}

    // The script: the error the next requests answer with, if any.
    std::optional<std::string> request_error;

    std::shared_ptr<const ReviewOperation> RequestReviewFlow() override;
    std::shared_ptr<const ReviewOperation> LaunchReviewFlow(const std::string& review_info) override;

private:
    std::shared_ptr<const ReviewOperation> CompleteNextFrame(ReviewOperation outcome);
};

}  // namespace engine
