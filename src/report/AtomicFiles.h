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
    // Writes `text` to the temporary of `final`, flushed to disk, and leaves it pending; false
    // with `why` (and every pending temporary removed).
    bool Stage(const std::string& final, const std::string& text, std::string& why);
    // Moves every pending temporary into place, in the order begun; false with `why` at the
    // first that fails (the ones after it removed).
    bool CommitAll(std::string& why);
    void Abandon();

  private:
    struct Pending {
        std::string final, temp;
    };
    std::vector<Pending> _pending;
};
