// The preference store's rows as a damaged or hand-edited file may hold them: any kind, any value type,
// any key. The input is one row per line, "kind|type|key|value", type being i (integer), r (real),
// t (text), b (blob) or n (null); a key of "~" is NULL. The store is opened on them and every key read,
// texts also as the game decodes the ones it stores as JSON (ride statistics).
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "level/RideStats.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

struct Row {
    std::string kind, type, key, value;
};

std::vector<Row> Rows(std::string_view text) {
    std::vector<Row> rows;
    while (!text.empty() && rows.size() < 64) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        Row row;
        std::string* fields[] = {&row.kind, &row.type, &row.key};
        for (std::string* f : fields) {
            const std::size_t bar = line.find('|');
            *f = std::string(line.substr(0, bar));
            line = bar == std::string_view::npos ? std::string_view() : line.substr(bar + 1);
        }
        row.value = std::string(line);
        rows.push_back(std::move(row));
    }
    return rows;
}

// The store's table without its kind check, as an older or edited file may have it.
bool WriteStore(const std::filesystem::path& file, const std::vector<Row>& rows) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    sqlite3_exec(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)", nullptr, nullptr,
                 nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", -1, &insert,
                       nullptr);
    for (const Row& r : rows) {
        if (r.key == "~")
            sqlite3_bind_null(insert, 1);
        else
            sqlite3_bind_text(insert, 1, r.key.data(), static_cast<int>(r.key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, r.kind.data(), static_cast<int>(r.kind.size()), SQLITE_TRANSIENT);
        const char t = r.type.empty() ? 't' : r.type[0];
        if (t == 'i')
            sqlite3_bind_int64(insert, 3, std::strtoll(r.value.c_str(), nullptr, 10));
        else if (t == 'r')
            sqlite3_bind_double(insert, 3, std::strtod(r.value.c_str(), nullptr));
        else if (t == 'b')
            sqlite3_bind_blob(insert, 3, r.value.data(), static_cast<int>(r.value.size()), SQLITE_TRANSIENT);
        else if (t == 'n')
            sqlite3_bind_null(insert, 3);
        else
            sqlite3_bind_text(insert, 3, r.value.data(), static_cast<int>(r.value.size()), SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
        sqlite3_clear_bindings(insert);
    }
    sqlite3_finalize(insert);
    return sqlite3_close(db) == SQLITE_OK;
}

std::filesystem::path Scratch() {
    std::error_code ec;
    const std::filesystem::path shm = "/dev/shm";
    const auto base = std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
    return base / ("coaster-fuzz-prefs-" + std::to_string(::getpid()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path dir = Scratch();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
    const std::filesystem::path file = dir / "prefs.sqlite";
    const std::vector<Row> rows = Rows(AsText(data, size));
    if (!WriteStore(file, rows)) return 0;
    (void)PlayerPrefs::Open(file);
    for (const Row& r : rows) {
        (void)PlayerPrefs::HasKey(r.key);
        (void)PlayerPrefs::GetInt(r.key, -1);
        (void)RideStats::Statistics::FromJson(PlayerPrefs::GetString(r.key, "default"));
    }
    PlayerPrefs::Close();
    PlayerPrefs::UseMemoryOnly();
    return 0;
}
