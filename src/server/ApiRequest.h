#pragma once
#include <map>
#include <string>

// One request as the API sees it, whatever carried it.
struct ApiRequest {
    std::string method;  // "GET", "POST"...
    std::string path;    // without the query
    std::map<std::string, std::string> query;
    std::string authorization;  // the Authorization header, as sent
    std::string address;        // the peer's address, the key of its rate limit
    std::string body;
};
