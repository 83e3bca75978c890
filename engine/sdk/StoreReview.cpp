/*
 * Answers each review call with an operation that is handed out unfinished and filled in later
 * through the shared pointer, which the queued answer holds as well.
 */
#include "engine/sdk/StoreReview.h"

namespace engine {

std::shared_ptr<const ReviewOperation> RecordedStoreReview::CompleteNextFrame(ReviewOperation outcome) {
    auto operation = std::make_shared<ReviewOperation>();
    Answer([operation, outcome] {
        *operation = outcome;
        // Set after the copy, which would otherwise overwrite it with the outcome's own `done`,
        // still false.
        operation->done = true;
    });
    return operation;
}

std::shared_ptr<const ReviewOperation> RecordedStoreReview::RequestReviewFlow() {
    Record("RequestReviewFlow");
    ReviewOperation outcome;
    outcome.error = request_error;
    if (!request_error) outcome.review_info = "review-info";
    return CompleteNextFrame(outcome);
}

std::shared_ptr<const ReviewOperation> RecordedStoreReview::LaunchReviewFlow(const std::string& review_info) {
    Record("LaunchReviewFlow", review_info);
    return CompleteNextFrame({});
}

}  // namespace engine
