// Reads the sources and checks the layering that docs/architecture.md describes: the engine
// includes nothing of the game, headers of different folders never include each other in a
// circle, and every folder-to-folder include of the game is one the document lists.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct SourceFile {
    std::vector<std::string> includes;  // the quoted includes, as written
};

// Every .h and .cpp under src, keyed by its path relative to src ("gameplay/Ball.cpp").
std::map<std::string, SourceFile> ReadSources(const fs::path& src) {
    std::map<std::string, SourceFile> files;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const fs::path& p = entry.path();
        if (!entry.is_regular_file() || (p.extension() != ".h" && p.extension() != ".cpp"))
            continue;
        SourceFile file;
        std::ifstream in(p);
        std::string line;
        while (std::getline(in, line)) {
            const size_t hash = line.find_first_not_of(" \t");
            if (hash == std::string::npos || line[hash] != '#') continue;
            const size_t word = line.find("include", hash);
            const size_t open = line.find('"', hash);
            if (word == std::string::npos || open == std::string::npos || open < word) continue;
            const size_t close = line.find('"', open + 1);
            if (close != std::string::npos)
                file.includes.push_back(line.substr(open + 1, close - open - 1));
        }
        files[fs::relative(p, src).generic_string()] = std::move(file);
    }
    return files;
}

// The folder a file belongs to: the game's top-level folders, and the engine's sub-folders.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.find('/');
    if (slash == std::string::npos) return "(root)";
    const std::string top = path.substr(0, slash);
    if (top != "engine") return top;
    const size_t second = path.find('/', slash + 1);
    return second == std::string::npos ? top : path.substr(0, second);
}

std::string TopFolderOf(const std::string& path) {
    const size_t slash = path.find('/');
    return slash == std::string::npos ? "main" : path.substr(0, slash);
}

bool IsHeader(const std::string& path) {
    return path.size() > 2 && path.substr(path.size() - 2) == ".h";
}

class LayeringTest : public ::testing::Test {
  protected:
    void SetUp() override {
        _root = KESTRONY_SOURCE_DIR;
        if (!fs::is_directory(_root / "src"))
            GTEST_SKIP() << "sources not readable here: " << _root;
        _files = ReadSources(_root / "src");
    }
    fs::path _root;
    std::map<std::string, SourceFile> _files;
};

TEST_F(LayeringTest, TheEngineIncludesNoGameHeader) {
    ASSERT_FALSE(_files.empty());
    for (const auto& [path, file] : _files) {
        if (path.rfind("engine/", 0) != 0) continue;
        for (const std::string& inc : file.includes)
            EXPECT_FALSE(_files.count(inc) && inc.rfind("engine/", 0) != 0)
                << "src/" << path << " includes the game header " << inc;
    }
}

// Folders as nodes, an edge where a header of one includes a header of another; a circle of
// folders would mean neither can be understood (or built) without the other.
TEST_F(LayeringTest, HeadersOfDifferentFoldersIncludeNoCircle) {
    std::map<std::string, std::map<std::string, std::string>> edges;  // from -> to -> example
    for (const auto& [path, file] : _files) {
        if (!IsHeader(path)) continue;
        for (const std::string& inc : file.includes) {
            if (!_files.count(inc) || !IsHeader(inc) || FolderOf(inc) == FolderOf(path)) continue;
            edges[FolderOf(path)].emplace(FolderOf(inc), path + " includes " + inc);
        }
    }
    // Depth-first search; a folder met again while still on the path closes a circle.
    std::map<std::string, int> state;  // 0 new, 1 on the path, 2 done
    std::vector<std::string> pathStack;
    std::function<void(const std::string&)> visit = [&](const std::string& folder) {
        state[folder] = 1;
        pathStack.push_back(folder);
        for (const auto& [next, example] : edges[folder]) {
            if (state[next] == 1) {
                std::string circle;
                for (auto it = pathStack.begin(); it != pathStack.end(); ++it)
                    if (*it == next || !circle.empty()) circle += *it + " -> ";
                ADD_FAILURE() << "header include circle: " << circle << next << " (" << example
                              << ")";
            } else if (state[next] == 0) {
                visit(next);
            }
        }
        pathStack.pop_back();
        state[folder] = 2;
    };
    for (const auto& [folder, unused] : edges)
        if (state[folder] == 0) visit(folder);
}

// The table under "## Folder dependencies": | `folder` | other, folders |
std::map<std::string, std::set<std::string>> DocumentedDependencies(const fs::path& doc) {
    std::map<std::string, std::set<std::string>> deps;
    std::ifstream in(doc);
    std::string line;
    bool inSection = false;
    while (std::getline(in, line)) {
        if (line.rfind("## ", 0) == 0) inSection = line == "## Folder dependencies";
        if (!inSection || line.rfind("| `", 0) != 0) continue;
        const size_t nameEnd = line.find('`', 3);
        const size_t cell = line.find('|', nameEnd);
        if (nameEnd == std::string::npos || cell == std::string::npos) continue;
        std::set<std::string>& uses = deps[line.substr(3, nameEnd - 3)];
        std::string rest = line.substr(cell + 1);
        for (char& c : rest)
            if (c == ',' || c == '|' || c == '`') c = ' ';
        std::istringstream words(rest);
        for (std::string w; words >> w;)
            if (w != "—" && w != "-") uses.insert(w);
    }
    return deps;
}

TEST_F(LayeringTest, EveryFolderDependencyOfTheGameIsDocumented) {
    const fs::path doc = _root / "docs" / "architecture.md";
    const auto documented = DocumentedDependencies(doc);
    ASSERT_FALSE(documented.empty()) << doc << " has no table under \"## Folder dependencies\"";
    std::map<std::string, std::map<std::string, std::string>> actual;
    for (const auto& [path, file] : _files) {
        const std::string from = TopFolderOf(path);
        if (from == "engine") continue;
        for (const std::string& inc : file.includes) {
            if (!_files.count(inc) || TopFolderOf(inc) == from) continue;
            actual[from].emplace(TopFolderOf(inc), "src/" + path + " includes " + inc);
        }
    }
    for (const auto& [from, tos] : actual) {
        const auto row = documented.find(from);
        for (const auto& [to, example] : tos)
            EXPECT_TRUE(row != documented.end() && row->second.count(to))
                << from << " -> " << to << " is not in " << doc << " (" << example
                << "): add it to the table if the dependency is meant";
    }
    for (const auto& [from, tos] : documented)
        for (const std::string& to : tos)
            if (!actual.count(from) || !actual[from].count(to))
                std::printf("note: %s -> %s is documented but no longer used\n", from.c_str(),
                            to.c_str());
}

}  // namespace
