/*
 * Shared ground for the store tests: a fixture that gives each test its own temporary folder, and
 * a direct SQLite connection for looking at or preparing a file behind the store's back. The
 * fixture sets dir and file before the test body runs. RawDb reports its errors as test failures
 * that do not stop the test, so a caller carries on after a bad statement.
 */
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/prefs/PlayerPrefs.h"

// A fresh directory per test, removed afterwards; the store is detached from any file on both ends.
class PrefsDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::UseMemoryOnly();
        std::string pattern = (std::filesystem::temp_directory_path() / "coaster-prefs-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so the path has to sit in a string that can
        // be changed. Afterwards that string holds the real folder name.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        file = dir / "prefs.sqlite";
    }
    void TearDown() override {
        PlayerPrefs::UseMemoryOnly();
        std::error_code ignored;
        // With an error code passed in, a failed cleanup neither throws nor fails the test.
        std::filesystem::remove_all(dir, ignored);
    }

    // Files in the test directory whose names start with `prefix`.
    std::vector<std::filesystem::path> FilesStartingWith(const std::string& prefix) const {
        std::vector<std::filesystem::path> found;
        for (const auto& item : std::filesystem::directory_iterator(dir)) {
            // Searching backwards from position 0 can match only at the start of the name.
            if (item.path().filename().string().rfind(prefix, 0) == 0) found.push_back(item.path());
        }
        return found;
    }

    std::filesystem::path dir;
    // Just a path: SetUp does not create the file.
    std::filesystem::path file;
};

// A plain connection to a store file, as an outside tool would open it.
class RawDb {
public:
    explicit RawDb(const std::filesystem::path& path) {
        if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) ADD_FAILURE() << "cannot open " << path;
    }
    ~RawDb() { sqlite3_close(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    void Exec(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << (error ? error : "?");
        }
        // Frees the message SQLite allocated; after a success it is null, which sqlite3_free
        // accepts.
        sqlite3_free(error);
    }

    // Every row of a query, columns as text ("NULL" for null).
    std::vector<std::vector<std::string>> Rows(const std::string& sql) {
        std::vector<std::vector<std::string>> rows;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
            return rows;
        }
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                const auto* text = sqlite3_column_text(statement, c);
                // The length comes from SQLite, so text with a zero byte inside is not cut short.
                row.push_back(text ? std::string(reinterpret_cast<const char*>(text),
                                                 sqlite3_column_bytes(statement, c))
                                   : "NULL");
            }
            rows.push_back(std::move(row));
        }
        sqlite3_finalize(statement);
        return rows;
    }

    // The connection still belongs to this object and is closed with it, so callers must not close
    // it or keep it longer.
    sqlite3* Handle() { return db_; }

private:
    sqlite3* db_ = nullptr;
};
