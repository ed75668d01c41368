#pragma once
#include <string>
#include <vector>

// Files written beside their final name and renamed into place, so that a reader never finds
// half a file under that name. Temporary files still pending are removed by Abandon and by the
// destructor.
class AtomicFiles {
  public:
    AtomicFiles() = default;
    AtomicFiles(const AtomicFiles&) = delete;
    AtomicFiles& operator=(const AtomicFiles&) = delete;
    ~AtomicFiles() { Abandon(); }

    // The temporary name to write `final` under (remembered until Commit or Abandon).
    std::string Begin(const std::string& final);
    // Moves the temporary file into place; false with `why` (and the temporary removed).
    bool Commit(const std::string& final, std::string& why);
    // Writes `text` to `final` through a temporary file.
    bool WriteText(const std::string& final, const std::string& text, std::string& why);
    void Abandon();

  private:
    struct Pending {
        std::string final, temp;
    };
    std::vector<Pending> _pending;
};
