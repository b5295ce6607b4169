// Builds a database file from SQL files, in the order given. The file is
// written under a temporary name and renamed into place only when every
// statement ran, so a broken SQL file never leaves a half-built database.
#include <sqlite3.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

// Runs all files in one transaction, opened before the loop and committed after it, so a SQL file
// must not hold its own BEGIN or COMMIT. The first failure sets rc, which skips the remaining
// steps and removes the part file. Returns 2 for wrong usage, 1 for a failure.
int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: mkdb OUTPUT.mdb SCHEMA_VERSION FILE.sql...\n");
        return 2;
    }
    const std::string out = argv[1];
    const std::string part = out + ".part";
    // A part file left by an interrupted run would be opened as an existing database, and its
    // tables would clash with the new ones.
    std::remove(part.c_str());
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(part.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "mkdb: cannot create %s\n", part.c_str());
        return 1;
    }
    int rc = 0;
    char *err = nullptr;
    if (sqlite3_exec(db, "PRAGMA journal_mode=DELETE; BEGIN;", nullptr, nullptr, &err) != SQLITE_OK)
        rc = 1;
    for (int i = 3; i < argc && rc == 0; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "mkdb: cannot read %s\n", argv[i]);
            rc = 1;
            break;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        if (sqlite3_exec(db, ss.str().c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            std::fprintf(stderr, "mkdb: %s: %s\n", argv[i], err ? err : "error");
            rc = 1;
        }
    }
    if (rc == 0) {
        const std::string version = "PRAGMA user_version=" + std::to_string(std::atoi(argv[2])) + ";";
        if (sqlite3_exec(db, version.c_str(), nullptr, nullptr, &err) != SQLITE_OK)
            rc = 1;
    }
    if (rc == 0 && sqlite3_exec(db, "COMMIT;", nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "mkdb: commit: %s\n", err ? err : "error");
        rc = 1;
    }
    if (err)
        sqlite3_free(err);
    // Closed before the file is removed or renamed, which Windows refuses while it is open.
    sqlite3_close(db);
    if (rc != 0) {
        std::remove(part.c_str());
        return rc;
    }
    if (std::rename(part.c_str(), out.c_str()) != 0) {
        std::fprintf(stderr, "mkdb: cannot rename to %s\n", out.c_str());
        return 1;
    }
    return 0;
}
