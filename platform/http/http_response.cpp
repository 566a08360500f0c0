/*
 * Gives each request outcome a fixed lower-case text with static lifetime.
 */
#include "platform/http/http_response.hpp"

namespace platform {

const char* HttpOutcomeName(HttpOutcome outcome) {
    switch (outcome) {
    case HttpOutcome::Completed:
        return "completed";
    case HttpOutcome::TimedOut:
        return "timed out";
    case HttpOutcome::BodyTooLarge:
        return "body too large";
    case HttpOutcome::Cancelled:
        return "cancelled";
    case HttpOutcome::Failed:
        return "failed";
    }
    // Reached only by a value outside the enumerators, which is reported as a failure.
    return "failed";
}

} // namespace platform
