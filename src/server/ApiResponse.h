#pragma once
#include <string>

struct ApiResponse {
    int status = 200;
    std::string body;           // JSON
    int retryAfterSeconds = 0;  // sent as Retry-After when above 0
};
