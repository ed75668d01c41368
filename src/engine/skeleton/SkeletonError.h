#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// Raised by the skeletal-animation runtime for requests the skeleton cannot satisfy (an
// animation or bone it lacks, a skeleton without data). Callers catch it and carry on.
class SkeletonError : public std::runtime_error {
  public:
    explicit SkeletonError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace engine
