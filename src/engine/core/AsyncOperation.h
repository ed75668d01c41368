#pragma once

namespace engine {

// Progress of an asynchronous stage load; done once the new stage's objects exist.
struct AsyncOperation {
    bool isDone = false;
};

}  // namespace engine
