// Each row of docs/hostile-input.md, run against the game binary: the table says what the
// game does with input it did not write, and this keeps the table true.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_game.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, not an error. Binary mode keeps the bytes
// exact, which the before-and-after comparisons need.
std::string ReadAll(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Makes the parent folders first, so a setup can name a path like run/config/settings.json before
// anything else exists. The stream is a temporary that closes at the end of the statement, so the
// bytes have left its buffer before the game starts.
void Write(const fs::path& f, const std::string& bytes) {
    fs::create_directories(f.parent_path());
    std::ofstream(f, std::ios::binary) << bytes;
}

// The seed is fixed, so the same length gives the same bytes on every call. The navmesh row needs
// this: its setup writes Garbage(size), and its later check builds the same bytes again to see
// whether the file was replaced.
std::string Garbage(size_t n) {
    std::string s;
    unsigned x = 12345;
    for (size_t i = 0; i < n; ++i) s += static_cast<char>((x = x * 1103515245u + 12345u) >> 16);
    return s;
}

// Every row of a store, in key order, as text.
std::string DumpStore(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string out;
    // Read-only, so a dump neither creates a missing store nor alters one. If the open fails the
    // result is an empty string.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        sqlite3_exec(
            db, "SELECT key || '=' || value FROM prefs ORDER BY key",
            [](void* o, int, char** v, char**) {
                *static_cast<std::string*>(o) += std::string(v[0] ? v[0] : "") + "\n";
                // A non-zero return would make sqlite3_exec stop after this row.
                return 0;
            },
            &out, nullptr);
    // SQLite usually hands back a handle even when the open fails, so it is closed on both paths;
    // closing null does nothing.
    sqlite3_close(db);
    return out;
}

// One case, used in this order: setup builds the files and the arguments, the game runs, its exit
// code and output are compared, then `after` inspects the folder. surface and input must match the
// document's first two cells letter for letter, backquotes included.
struct Row {
    std::string surface, input;
    // Makes what the row needs under `dir` and returns the game's arguments.
    std::function<std::string(const fs::path& dir)> setup;
    // In the rows below, 2 goes with arguments that cannot be used, a script path with no file
    // included; 1 with bad content or an unknown scene; 0 with damage the game carries on past.
    int code;
    // Looked for as a substring, so an empty string accepts whatever the game prints.
    std::string says;  // in the game's output
    // Checks what is left afterwards; empty when all is well.
    std::function<std::string(const fs::path& dir)> after = {};
    // Such a row leaves --headless out of its arguments and needs a display.
    bool windowed = false;
};

// Ends with the --data-dir flag and a space, so the folder has to be appended first, before
// further flags.
const std::string kHeadless = "--headless --frames 3 --data-dir ";

// Only builds the list: no file is touched until a row's setup is called with its folder. The
// order counts too, because it is compared with the order of the document.
std::vector<Row> Rows() {
    // The inner lambda holds its own copy of the text, since the parameter is gone by the time the
    // row runs.
    auto script = [](const std::string& text) {
        return [text](const fs::path& d) {
            Write(d / "in.jsonl", text);
            return kHeadless + (d / "run").string() + " --input " + (d / "in.jsonl").string();
        };
    };
    // The store file as the test left it, to compare after the run.
    auto untouched = [](const fs::path& d) -> std::string {
        // Works only for rows whose setup also saved the store's bytes as before.bin.
        return ReadAll(d / "run/data/prefs.sqlite3") == ReadAll(d / "before.bin")
                   ? ""
                   : "the store file was changed";
    };
    return {
        {"command line", "an unknown flag",
         [](const fs::path& d) { return "--bogus --data-dir " + (d / "run").string(); }, 2,
         "--bogus",
         [](const fs::path& d) { return fs::exists(d / "run") ? "a data folder was made" : ""; }},
        {"command line", "`--fixed-dt 0`",
         [](const fs::path& d) { return kHeadless + (d / "run").string() + " --fixed-dt 0"; }, 2,
         "--fixed-dt"},
        {"command line", "`--set-pref` without `=`",
         [](const fs::path& d) { return kHeadless + (d / "run").string() + " --set-pref Level"; },
         2, "KEY=VALUE"},
        {"command line", "`--scene 99` (no such build index)",
         [](const fs::path& d) { return kHeadless + (d / "run").string() + " --scene 99"; }, 1,
         "cannot start in scene 99"},
        {"input script", "a line that is not JSON", script("{\"t\": 0, \"tap\": \"A\"}\n{oops\n"),
         1, "in.jsonl:2"},
        {"input script", "time going backwards",
         script("{\"t\": 1, \"tap\": \"A\"}\n{\"t\": 0.5, \"tap\": \"B\"}\n"), 1, "in.jsonl:2"},
        {"input script", "a number beyond a double (`1e999`)",
         script("{\"t\": 1e999, \"tap\": \"A\"}\n"), 1, "a number too large to read: 1e999"},
        {"input script", "a missing file",
         [](const fs::path& d) {
             return kHeadless + (d / "run").string() + " --input " + (d / "none.jsonl").string();
         },
         2, "none.jsonl"},
        {"game settings", "`settings.json` of the data root is not JSON",
         [](const fs::path& d) {
             // A copy of the bundled data with only the settings broken.
             fs::copy(CV_SOURCE_DIR "/assets", d / "assets", fs::copy_options::recursive);
             // Cut off after the key, so the parser runs out of text before it finds a value.
             Write(d / "assets/settings.json", "{\"physics\": ");
             return kHeadless + (d / "run").string() + " --assets " + (d / "assets").string();
         },
         1, "settings.json"},
        {"player's settings",
         "`config/settings.json` is not JSON (windowed run)",
         [](const fs::path& d) {
             Write(d / "run/config/settings.json", "{\"input\": [");
             return "--frames 3 --data-dir " + (d / "run").string();
         },
         0,
         "config/settings.json: /: line 1",
         {},
         true},
        {"store", "`data/prefs.sqlite3` holds random bytes",
         [](const fs::path& d) {
             // The bytes go to before.bin first and are copied from there, so the two files start
             // out identical.
             Write(d / "before.bin", Garbage(4096));
             Write(d / "run/data/prefs.sqlite3", ReadAll(d / "before.bin"));
             return kHeadless + (d / "run").string();
         },
         1, "prefs.sqlite3", untouched},
        {"store", "`data/prefs.sqlite3` is another program's SQLite database",
         [](const fs::path& d) {
             fs::create_directories(d / "run/data");
             sqlite3* db = nullptr;
             sqlite3_open((d / "run/data/prefs.sqlite3").c_str(), &db);
             // A valid database, but with no prefs table and no application id set, unlike the one
             // in the next row.
             sqlite3_exec(db, "CREATE TABLE notes(body TEXT); INSERT INTO notes VALUES('mine');",
                          nullptr, nullptr, nullptr);
             // Closed before the copy is taken, so before.bin records the finished file with no
             // connection open on it.
             sqlite3_close(db);
             Write(d / "before.bin", ReadAll(d / "run/data/prefs.sqlite3"));
             return kHeadless + (d / "run").string();
         },
         1, "prefs.sqlite3", untouched},
        {"store", "`data/prefs.sqlite3` is ours with a damaged page",
         [](const fs::path& d) {
             fs::create_directories(d / "run/data");
             const fs::path file = d / "run/data/prefs.sqlite3";
             sqlite3* db = nullptr;
             sqlite3_open(file.c_str(), &db);
             // Unlike the previous row, this store has an application id, a user version and a
             // prefs table. The recursive query adds 300 rows (key0 to key299) with 40-character
             // values, over 12000 bytes in all, so the table cannot fit in one 4096-byte page and
             // gets separate leaves.
             sqlite3_exec(db,
                          "PRAGMA application_id=1129730118; PRAGMA user_version=1;"
                          "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)"
                          " WITHOUT ROWID;"
                          "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n"
                          " WHERE i < 299) INSERT INTO prefs SELECT 'key' || i,"
                          " printf('%.40c', 'v') FROM n;",
                          nullptr, nullptr, nullptr);
             sqlite3_close(db);
             // A leaf's cell aimed at the page's own header: the rows still read.
             std::string bytes = ReadAll(file);
             // With 4096-byte pages, page 3 starts at 8192. Its 8-byte leaf header is followed by
             // 2-byte cell pointers, so bytes 8210 and 8211 are the pointer at index 5 (10 / 2),
             // and zeroing both turns it into offset 0. at() throws if the file is shorter than
             // this layout expects.
             bytes.at(2 * 4096 + 8 + 10) = bytes.at(2 * 4096 + 8 + 11) = '\0';
             Write(file, bytes);
             // Saved after the damage, so even a repair by the game would count as a change.
             Write(d / "before.bin", bytes);
             return kHeadless + (d / "run").string();
         },
         1, "damaged", untouched},
        {"navmesh cache", "a cache file of the level damaged",
         [](const fs::path& d) {
             // The same arguments serve both runs, so the second one wants the same level's mesh
             // from the same cache folder.
             const std::string args =
                 "--headless --frames 5 --scene 2 --data-dir " + (d / "run").string();
             cvtest::RunGame(args);  // bakes the level's mesh into the cache
             // The size is read before Write truncates the file, so the garbage is as long as the
             // original. The iterator throws if the first run made no cache folder.
             for (const auto& e : fs::directory_iterator(d / "run/cache/navmesh"))
                 Write(e.path(), Garbage(static_cast<size_t>(fs::file_size(e.path()))));
             return args;
         },
         0, "",
         [](const fs::path& d) -> std::string {
             // Counted because an empty folder would otherwise pass: the loop would find nothing
             // to object to.
             int files = 0;
             for (const auto& e : fs::directory_iterator(d / "run/cache/navmesh")) {
                 ++files;
                 // An untouched file of size s still equals Garbage(s); a freshly baked one does
                 // not.
                 if (ReadAll(e.path()) == Garbage(static_cast<size_t>(fs::file_size(e.path()))))
                     return "the damaged cache file was kept";
             }
             return files ? "" : "no cache file";
         }},
        {"progress import", "`--import-progress` of a damaged snapshot",
         [](const fs::path& d) {
             // This first run creates the store and puts a known value in it.
             cvtest::RunGame(kHeadless + (d / "run").string() + " --set-pref GlobleMoney=77");
             // Rows are compared here, not file bytes, so a new file layout with the same values
             // passes.
             Write(d / "before.txt", DumpStore(d / "run/data/prefs.sqlite3"));
             Write(d / "snap.txt", "GPv3:1:2:x");
             return kHeadless + (d / "run").string() + " --import-progress " +
                    (d / "snap.txt").string();
         },
         1, "nothing changed",
         [](const fs::path& d) -> std::string {
             const std::string now = DumpStore(d / "run/data/prefs.sqlite3");
             // Checked first, because a store that was empty both before and after would pass the
             // comparison below.
             if (now.find("GlobleMoney=77") == std::string::npos)
                 return "the store lost its values";
             return now == ReadAll(d / "before.txt") ? "" : "the store changed";
         }},
    };
}

// The table rows of the document: (surface, input) with the backquotes kept.
std::vector<std::pair<std::string, std::string>> DocRows() {
    // If the document cannot be opened no line is read, and the empty result fails the comparison
    // with Rows().
    std::ifstream in(CV_SOURCE_DIR "/docs/hostile-input.md");
    std::vector<std::pair<std::string, std::string>> out;
    // A cell of spaces only becomes empty: the first erase clears it, and in the second npos + 1
    // wraps to 0.
    auto trim = [](std::string s) {
        s.erase(0, s.find_first_not_of(' '));
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    };
    bool inTable = false;
    for (std::string line; std::getline(in, line);) {
        // The separator comes after the header, so the header is never taken for a row. The flag
        // is not cleared again: later lines that start with a bar and have enough cells count as
        // rows.
        if (line.rfind("|---", 0) == 0) {
            inTable = true;
            continue;
        }
        if (!inTable || line.empty() || line[0] != '|') continue;
        std::vector<std::string> cells;
        // Dropping the leading bar keeps the first cell from being empty. `| a | b | c |` then
        // splits into a, b and c; the closing bar adds no fourth cell.
        std::stringstream ss(line.substr(1));
        for (std::string c; std::getline(ss, c, '|');) cells.push_back(trim(c));
        if (cells.size() >= 3) out.emplace_back(cells[0], cells[1]);
    }
    return out;
}

// Compares ordered lists, so a row that is missing, added, reworded or moved on either side fails.
// No game is started.
TEST(HostileInput, TheDocumentListsEveryRowThisTestRuns) {
    std::vector<std::pair<std::string, std::string>> mine;
    for (const Row& r : Rows()) mine.emplace_back(r.surface, r.input);
    EXPECT_EQ(DocRows(), mine);
}

TEST(HostileInput, EveryRowDoesWhatTheTableSays) {
    // The process id keeps test runs that happen at the same time out of each other's folders.
    const fs::path base = fs::temp_directory_path() / ("cv_hostile_" + std::to_string(::getpid()));
    int n = 0;
    for (const Row& row : Rows()) {
        SCOPED_TRACE(row.surface + ": " + row.input);
        // A missing display is a failure, not a skip, so the row cannot drop out unnoticed; the
        // remaining rows still run.
        if (row.windowed && !std::getenv("DISPLAY")) {
            ADD_FAILURE() << "needs a display (run the suite under xvfb-run)";
            continue;
        }
        const fs::path dir = base / std::to_string(n++);
        // Removes what an earlier process with the same id may have left, so each row starts from
        // an empty folder.
        fs::remove_all(dir);
        fs::create_directories(dir);
        const cvtest::GameRun r = cvtest::RunGame(row.setup(dir));
        EXPECT_EQ(r.code, row.code) << r.out;
        EXPECT_NE(r.out.find(row.says), std::string::npos) << r.out;
        // A row without a check holds an empty function, which tests false; calling it would
        // throw.
        if (row.after) {
            EXPECT_EQ(row.after(dir), "");
        }
    }
    fs::remove_all(base);
}

}  // namespace
