#pragma once
#include <cstdlib>
#include <string>

// Sets or unsets one environment variable for as long as it lives, then puts it back.
class ScopedEnv {
  public:
    explicit ScopedEnv(const char* name) : _name(name) {
        if (const char* value = std::getenv(name)) _old = value, _had = true;
    }
    ~ScopedEnv() { _had ? ::setenv(_name, _old.c_str(), 1) : ::unsetenv(_name); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    void Set(const char* value) { value ? ::setenv(_name, value, 1) : ::unsetenv(_name); }

  private:
    const char* _name;
    std::string _old;
    bool _had = false;
};
