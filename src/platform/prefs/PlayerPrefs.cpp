#include "platform/prefs/PlayerPrefs.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/core/Log.h"
#include "platform/prefs/Storage.h"
#include <variant>

namespace {

constexpr int kLogInfo = 0;
constexpr int kLogWarning = 1;
constexpr int kLogError = 2;

}  // namespace

// Every message of the store leaves through here, so it can be pointed at the engine log in one place.
static void PrefsLog(int level, const std::string& msg) {
    const LogLevel l = level == kLogInfo ? LogLevel::Info : level == kLogWarning ? LogLevel::Warning : LogLevel::Error;
    Log::Write(l, "PlayerPrefs: " + msg);
}

namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK(kind IN "
    "('int','string')), value)";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";
constexpr const char* kSelectAll = "SELECT key, kind, value FROM prefs";

// Long enough to ride out a checkpoint by another connection, short enough not to freeze a frame for long.
constexpr int kBusyTimeoutMs = 1000;

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, DbCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Leaves a kept statement reset and unbound whichever way its use ends, so bound views never outlive a call.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement_;
};

struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};

using Value = std::variant<int, std::string>;

struct Entry {
    Value value;
    // False while the file lacks this value because its write failed; Save retries it.
    bool persisted = true;
};

using Cache = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;
using KeySet = std::unordered_set<std::string, KeyHash, std::equal_to<>>;

struct Connection {
    Database db;
    Statement upsert;
    Statement remove;
    Statement removeAll;
};

struct Store {
    std::mutex mutex;
    Cache cache;
    // Deletes that did not reach the file; Save retries them.
    KeySet pendingDeletes;
    bool pendingDeleteAll = false;
    // Set after a failed write so a full disk logs once, not once per frame.
    bool writesFailing = false;
    // The file could not be opened for writing: its saved values were read (when it could be read at all)
    // and new writes stay in memory on top of them until a reopen for writing succeeds.
    bool readOnly = false;
    std::chrono::steady_clock::time_point nextReopen{};
    // Raised once a run when progress cannot be saved; the game takes it to tell the player.
    bool cannotSaveNotice = false;
    bool cannotSaveTold = false;
    std::filesystem::path file;
    Connection connection;
};

Store& TheStore() {
    static Store store;
    return store;
}

std::string ErrorText(sqlite3* db) {
    return db != nullptr ? sqlite3_errmsg(db) : "out of memory";
}

bool IsCorruption(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

enum class OpenStatus { Ok, Corrupt, Failed };

struct OpenResult {
    OpenStatus status = OpenStatus::Failed;
    std::string reason;
};

OpenResult Fail(OpenStatus status, std::string reason) {
    return {status, std::move(reason)};
}

OpenResult FailFrom(sqlite3* db, int rc, const std::string& what) {
    return Fail(IsCorruption(rc) ? OpenStatus::Corrupt : OpenStatus::Failed, what + ": " + ErrorText(db));
}

Statement Prepare(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* raw = nullptr;
    rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    return Statement(raw);
}

// Runs a statement that yields at most one text; `text` is empty when it yields none.
int QueryText(sqlite3* db, const char* sql, std::string& text) {
    text.clear();
    int rc = SQLITE_OK;
    Statement statement = Prepare(db, sql, rc);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(statement.get());
    if (rc == SQLITE_ROW) {
        if (const unsigned char* column = sqlite3_column_text(statement.get(), 0)) {
            text.assign(reinterpret_cast<const char*>(column), sqlite3_column_bytes(statement.get(), 0));
        }
        return SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string ColumnString(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    if (text == nullptr) return {};
    return std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(statement, column));
}

bool SameNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && sqlite3_strnicmp(a.data(), b.data(), static_cast<int>(a.size())) == 0;
}

// Checks an existing "prefs" object is a table with our three columns, the key being the primary key.
OpenResult CheckShape(sqlite3* db, bool& exists) {
    exists = false;
    std::string type;
    int rc = QueryText(db, "SELECT type FROM sqlite_master WHERE name = 'prefs' COLLATE NOCASE", type);
    if (rc != SQLITE_OK) return FailFrom(db, rc, "reading the schema");
    if (type.empty()) return {OpenStatus::Ok, {}};
    if (type != "table") return Fail(OpenStatus::Corrupt, "'prefs' is a " + type + ", not a table");
    exists = true;

    struct Column {
        const char* name;
        const char* type;
        bool primaryKey;
    };
    static constexpr Column kExpected[] = {
        {"key", "TEXT", true}, {"kind", "TEXT", false}, {"value", "", false}};

    Statement info = Prepare(db, "PRAGMA table_info(prefs)", rc);
    if (rc != SQLITE_OK) return FailFrom(db, rc, "reading the table shape");
    size_t count = 0;
    bool matches = true;
    while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
        if (count < std::size(kExpected)) {
            const Column& expected = kExpected[count];
            matches = matches && ColumnString(info.get(), 1) == expected.name &&
                      SameNoCase(ColumnString(info.get(), 2), expected.type) &&
                      (sqlite3_column_int(info.get(), 5) != 0) == expected.primaryKey;
        }
        ++count;
    }
    if (rc != SQLITE_DONE) return FailFrom(db, rc, "reading the table shape");
    if (!matches || count != std::size(kExpected)) {
        return Fail(OpenStatus::Corrupt, "the prefs table has the wrong columns");
    }
    return {OpenStatus::Ok, {}};
}

OpenResult LoadCache(sqlite3* db, Cache& cache) {
    int rc = SQLITE_OK;
    Statement select = Prepare(db, kSelectAll, rc);
    if (rc != SQLITE_OK) return FailFrom(db, rc, "reading the prefs");
    int skipped = 0;
    sqlite3_stmt* row = select.get();
    while ((rc = sqlite3_step(row)) == SQLITE_ROW) {
        if (sqlite3_column_type(row, 0) != SQLITE_TEXT) {
            ++skipped;
            continue;
        }
        std::string key = ColumnString(row, 0);
        const std::string kind = ColumnString(row, 1);
        const int valueType = sqlite3_column_type(row, 2);
        if (kind == "int" && valueType == SQLITE_INTEGER) {
            const sqlite3_int64 value = sqlite3_column_int64(row, 2);
            if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) {
                cache.insert_or_assign(std::move(key), Entry{static_cast<int>(value)});
                continue;
            }
        } else if (kind == "string" && valueType == SQLITE_TEXT) {
            cache.insert_or_assign(std::move(key), Entry{ColumnString(row, 2)});
            continue;
        }
        ++skipped;
    }
    if (rc != SQLITE_DONE) return FailFrom(db, rc, "reading the prefs");
    if (skipped > 0) {
        // Left in the file untouched: a later Set of the key overwrites it.
        PrefsLog(kLogWarning,
                 "ignored " + std::to_string(skipped) + " row(s) whose value does not match its kind");
    }
    return {OpenStatus::Ok, {}};
}

OpenResult TryOpen(const std::filesystem::path& file, Connection& out, Cache& cache) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Database db(raw);
    if (rc != SQLITE_OK)
        return Fail(OpenStatus::Failed, "cannot open " + file.string() + ": " + ErrorText(raw));
    sqlite3_extended_result_codes(raw, 1);
    if (sqlite3_db_readonly(raw, "main") == 1) {
        return Fail(OpenStatus::Failed, file.string() + " is read-only");
    }
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);

    auto failCorrupt = [&](OpenResult result) {
        // Keep a damaged file and its WAL exactly as found for whoever inspects them.
        if (result.status == OpenStatus::Corrupt) {
            sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        }
        return result;
    };

    std::string text;
    rc = QueryText(raw, "PRAGMA quick_check", text);
    if (rc != SQLITE_OK) return failCorrupt(FailFrom(raw, rc, "checking " + file.string()));
    if (text != "ok") return failCorrupt(Fail(OpenStatus::Corrupt, "integrity check failed: " + text));

    // Checked before anything is written, so a file we refuse is moved aside exactly as it was.
    bool exists = false;
    if (OpenResult shape = CheckShape(raw, exists); shape.status != OpenStatus::Ok) return failCorrupt(shape);

    rc = QueryText(raw, "PRAGMA journal_mode=WAL", text);
    if (rc != SQLITE_OK) return failCorrupt(FailFrom(raw, rc, "switching to WAL"));
    if (text != "wal") return Fail(OpenStatus::Failed, "journal mode stayed '" + text + "'");
    // With WAL, FULL syncs the log on every commit: a Set that returned survives a crash or power cut.
    if (sqlite3_exec(raw, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return Fail(OpenStatus::Failed, "setting synchronous: " + ErrorText(raw));
    }

    if (!exists && (rc = sqlite3_exec(raw, kCreateTable, nullptr, nullptr, nullptr)) != SQLITE_OK) {
        return failCorrupt(FailFrom(raw, rc, "creating the prefs table"));
    }

    Connection connection;
    connection.upsert = Prepare(raw, kUpsert, rc);
    if (rc == SQLITE_OK) connection.remove = Prepare(raw, kDelete, rc);
    if (rc == SQLITE_OK) connection.removeAll = Prepare(raw, kDeleteAll, rc);
    if (rc != SQLITE_OK) return failCorrupt(FailFrom(raw, rc, "preparing statements"));

    Cache loaded;
    if (OpenResult load = LoadCache(raw, loaded); load.status != OpenStatus::Ok) return failCorrupt(load);

    connection.db = std::move(db);
    out = std::move(connection);
    cache = std::move(loaded);
    return {OpenStatus::Ok, {}};
}

// "file:" URI of a path, with the characters a URI gives meaning to escaped.
std::string FileUri(const std::filesystem::path& file) {
    std::string uri = "file:";
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (unsigned char c : file.string()) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri;
}

// Reads the saved values of a file that cannot be opened for writing. A WAL store normally needs its
// -shm beside it even to read; where that cannot be made (a read-only folder) and there is no -wal to
// miss, the file is read as immutable instead.
OpenResult TryReadOnly(const std::filesystem::path& file, Cache& cache) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return Fail(OpenStatus::Failed, "there is no saved file to read");
    auto attempt = [&](const std::string& name, int flags) -> OpenResult {
        sqlite3* raw = nullptr;
        int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
        Database db(raw);
        if (rc != SQLITE_OK) return Fail(OpenStatus::Failed, "cannot read " + file.string() + ": " + ErrorText(raw));
        sqlite3_extended_result_codes(raw, 1);
        sqlite3_busy_timeout(raw, kBusyTimeoutMs);
        std::string text;
        rc = QueryText(raw, "PRAGMA quick_check", text);
        if (rc != SQLITE_OK) return FailFrom(raw, rc, "checking " + file.string());
        if (text != "ok") return Fail(OpenStatus::Corrupt, "integrity check failed: " + text);
        bool exists = false;
        if (OpenResult shape = CheckShape(raw, exists); shape.status != OpenStatus::Ok) return shape;
        Cache loaded;
        if (exists) {
            if (OpenResult load = LoadCache(raw, loaded); load.status != OpenStatus::Ok) return load;
        }
        cache = std::move(loaded);
        return {OpenStatus::Ok, {}};
    };
    OpenResult result = attempt(file.string(), SQLITE_OPEN_READONLY);
    // An empty -wal (left by the failed attempt to open for writing) holds nothing to miss.
    const auto walSize = std::filesystem::file_size(file.string() + "-wal", ec);
    if (result.status == OpenStatus::Failed && (ec || walSize == 0)) {
        result = attempt(FileUri(file) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    }
    return result;
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &utc);
    return buffer;
}

// Renames the file and its -wal/-shm to "<name>.corrupt-<UTC time>", never overwriting an earlier one.
bool MoveAside(const std::filesystem::path& file, std::filesystem::path& movedTo) {
    namespace fs = std::filesystem;
    const std::string base = file.string();
    const std::string parts[] = {base, base + "-wal", base + "-shm"};
    const std::string stamp = ".corrupt-" + UtcStamp();

    std::string suffix = stamp;
    for (int attempt = 2;; ++attempt) {
        std::error_code ec;
        bool taken = false;
        for (const std::string& part : parts) taken = taken || fs::exists(part + suffix, ec);
        if (!taken) break;
        suffix = stamp + "-" + std::to_string(attempt);
    }

    bool ok = true;
    for (const std::string& part : parts) {
        std::error_code ec;
        if (!fs::exists(part, ec)) continue;
        fs::rename(part, part + suffix, ec);
        if (ec) {
            // Any part left in place would be read back into the fresh store, so this is a failure too.
            PrefsLog(kLogError, "cannot move " + part + " aside: " + ec.message());
            ok = false;
        }
    }
    movedTo = base + suffix;
    return ok;
}

void NoteCannotSave(Store& store) {
    if (!store.cannotSaveTold) store.cannotSaveNotice = true;
}

void ReportWrite(Store& store, bool ok, std::string_view what, std::string_view key) {
    if (ok) {
        Storage::Committed();
        if (store.writesFailing) PrefsLog(kLogInfo, "writes to " + store.file.string() + " work again");
        store.writesFailing = false;
        return;
    }
    NoteCannotSave(store);
    if (!store.writesFailing) {
        PrefsLog(kLogError, std::string("cannot ") + std::string(what) + " '" + std::string(key) + "' in " +
                                store.file.string() + ": " + ErrorText(store.connection.db.get()) +
                                " (the value is kept in memory for this run)");
    }
    store.writesFailing = true;
}

void SaveLocked(Store& store);

// While read-only, tries (at most every couple of seconds unless forced) to open the file for writing
// again; on success everything kept in memory is written.
void MaybeReopen(Store& store, bool force) {
    if (!store.readOnly || store.connection.db) return;
    const auto now = std::chrono::steady_clock::now();
    if (!force && now < store.nextReopen) return;
    store.nextReopen = now + std::chrono::seconds(2);
    Connection connection;
    Cache onDisk;  // what the file holds now; the values in memory are newer
    if (TryOpen(store.file, connection, onDisk).status != OpenStatus::Ok) return;
    store.connection = std::move(connection);
    store.readOnly = false;
    PrefsLog(kLogInfo, store.file.string() + " can be written again; saving the progress kept in memory");
    SaveLocked(store);
}

bool WriteEntry(Store& store, std::string_view key, const Value& value) {
    if (!store.connection.db) return !store.readOnly;
    sqlite3_stmt* statement = store.connection.upsert.get();
    StatementUse use(statement);
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const int* number = std::get_if<int>(&value)) {
        sqlite3_bind_text(statement, 2, "int", 3, SQLITE_STATIC);
        sqlite3_bind_int(statement, 3, *number);
    } else {
        const std::string& text = std::get<std::string>(value);
        sqlite3_bind_text(statement, 2, "string", 6, SQLITE_STATIC);
        sqlite3_bind_text(statement, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    const bool ok = sqlite3_step(statement) == SQLITE_DONE;
    ReportWrite(store, ok, "save", key);
    return ok;
}

bool DeleteRow(Store& store, std::string_view key) {
    if (!store.connection.db) return !store.readOnly;
    sqlite3_stmt* statement = store.connection.remove.get();
    StatementUse use(statement);
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const bool ok = sqlite3_step(statement) == SQLITE_DONE;
    ReportWrite(store, ok, "delete", key);
    return ok;
}

bool DeleteAllRows(Store& store) {
    if (!store.connection.db) return !store.readOnly;
    sqlite3_stmt* statement = store.connection.removeAll.get();
    StatementUse use(statement);
    const bool ok = sqlite3_step(statement) == SQLITE_DONE;
    ReportWrite(store, ok, "delete", "all keys");
    return ok;
}

void SetValue(std::string_view key, Value value) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    auto it = store.cache.find(key);
    // Callers write some keys every frame; an unchanged value already on disk costs no sync.
    if (it != store.cache.end() && it->second.persisted && it->second.value == value) return;
    if (it == store.cache.end()) it = store.cache.emplace(std::string(key), Entry{}).first;
    it->second.value = std::move(value);
    if (!store.pendingDeletes.empty()) {
        if (auto pending = store.pendingDeletes.find(key); pending != store.pendingDeletes.end()) {
            store.pendingDeletes.erase(pending);
        }
    }
    it->second.persisted = WriteEntry(store, key, it->second.value);
    if (!it->second.persisted) MaybeReopen(store, false);
}

void SaveLocked(Store& store) {
    MaybeReopen(store, true);
    if (!store.connection.db) return;
    if (store.pendingDeleteAll && DeleteAllRows(store)) {
        store.pendingDeleteAll = false;
        // Keys set since the failed delete may have reached the file before it; write them all again.
        for (auto& [key, entry] : store.cache) entry.persisted = false;
    }
    for (auto it = store.pendingDeletes.begin(); it != store.pendingDeletes.end();) {
        it = DeleteRow(store, *it) ? store.pendingDeletes.erase(it) : std::next(it);
    }
    for (auto& [key, entry] : store.cache) {
        if (!entry.persisted) entry.persisted = WriteEntry(store, key, entry.value);
    }
    const int rc = sqlite3_wal_checkpoint_v2(store.connection.db.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE,
                                             nullptr, nullptr);
    if (rc != SQLITE_OK) {
        // Not a loss: committed writes are safe in the WAL and the next checkpoint folds them in.
        PrefsLog(kLogWarning, "checkpoint of " + store.file.string() +
                                  " did not finish: " + ErrorText(store.connection.db.get()));
    }
}

void CloseLocked(Store& store) {
    if (store.readOnly) {
        SaveLocked(store);  // one last try to write what was kept in memory
        if (store.readOnly) {
            for (const auto& [key, entry] : store.cache) {
                if (!entry.persisted) {
                    PrefsLog(kLogError, store.file.string() + " could not be written; progress made this run, e.g. '" +
                                            key + "', is lost");
                    break;
                }
            }
            store.readOnly = false;
            store.pendingDeletes.clear();
            store.pendingDeleteAll = false;
            return;
        }
    }
    if (!store.connection.db) return;
    SaveLocked(store);
    if (store.pendingDeleteAll || !store.pendingDeletes.empty()) {
        PrefsLog(kLogError, "closing " + store.file.string() + " with deletes that never reached it");
    }
    for (const auto& [key, entry] : store.cache) {
        if (!entry.persisted) {
            PrefsLog(kLogError, "closing " + store.file.string() + " with unsaved keys, e.g. '" + key + "'");
            break;
        }
    }
    store.connection = Connection{};
    store.pendingDeletes.clear();
    store.pendingDeleteAll = false;
    store.writesFailing = false;
}

void ClearLocked(Store& store) {
    store.cache.clear();
    store.pendingDeletes.clear();
    store.pendingDeleteAll = false;
    store.writesFailing = false;
    store.readOnly = false;
    store.cannotSaveNotice = false;
    store.cannotSaveTold = false;
    store.file.clear();
}

}  // namespace

bool PlayerPrefs::Open(const std::filesystem::path& file) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    CloseLocked(store);
    ClearLocked(store);

    Connection connection;
    Cache cache;
    OpenResult result = TryOpen(file, connection, cache);
    if (result.status == OpenStatus::Corrupt) {
        std::filesystem::path movedTo;
        if (MoveAside(file, movedTo)) {
            Storage::Committed();  // the damaged copy is kept under its new name
            PrefsLog(kLogError, file.string() + " is damaged (" + result.reason + "); moved it to " +
                                    movedTo.string() + " and started an empty store");
            result = TryOpen(file, connection, cache);
        } else {
            result = Fail(OpenStatus::Failed,
                          file.string() + " is damaged (" + result.reason + ") and could not be moved aside");
        }
    }
    if (result.status == OpenStatus::Failed) {
        // Not damaged, just not writable (a read-only disk or folder, a full disk): show what was saved and
        // keep new progress in memory until the file can be written.
        Cache saved;
        const OpenResult read = TryReadOnly(file, saved);
        if (read.status != OpenStatus::Corrupt) {
            store.file = file;
            store.cache = std::move(saved);
            store.readOnly = true;
            store.nextReopen = std::chrono::steady_clock::now() + std::chrono::seconds(2);
            NoteCannotSave(store);
            PrefsLog(kLogError, result.reason + (read.status == OpenStatus::Ok
                                                     ? "; read the saved progress from it read-only"
                                                     : "; " + read.reason) +
                                    ", and new progress is kept in memory until the file can be written");
            return false;
        }
        result = Fail(OpenStatus::Failed, result.reason + "; reading it: " + read.reason);
    }
    if (result.status != OpenStatus::Ok) {
        PrefsLog(kLogError, result.reason + "; progress will not be saved this run");
        return false;
    }
    store.file = file;
    store.connection = std::move(connection);
    store.cache = std::move(cache);
    Storage::Committed();  // a new store's table
    return true;
}

bool PlayerPrefs::OpenDefault(const std::filesystem::path& dataDir) {
    return Open(dataDir / "prefs.sqlite");
}

void PlayerPrefs::UseMemoryOnly() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    CloseLocked(store);
    ClearLocked(store);
}

void PlayerPrefs::Close() {
    {
        Store& store = TheStore();
        std::lock_guard lock(store.mutex);
        CloseLocked(store);
    }
    // The close's checkpoint rewrote the file.
    Storage::Committed();
    Storage::Flush();
}

bool PlayerPrefs::TakeCannotSaveNotice() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    if (!store.cannotSaveNotice) return false;
    store.cannotSaveNotice = false;
    store.cannotSaveTold = true;
    return true;
}

bool PlayerPrefs::IsPersistent() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    return store.connection.db != nullptr;
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    const auto it = store.cache.find(key);
    if (it == store.cache.end()) return defaultValue;
    const int* value = std::get_if<int>(&it->second.value);
    return value != nullptr ? *value : defaultValue;
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    SetValue(key, Value{value});
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    const auto it = store.cache.find(key);
    if (it != store.cache.end()) {
        if (const std::string* value = std::get_if<std::string>(&it->second.value)) return *value;
    }
    return std::string(defaultValue);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    SetValue(key, Value{std::in_place_type<std::string>, value});
}

bool PlayerPrefs::HasKey(std::string_view key) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    return store.cache.find(key) != store.cache.end();
}

std::vector<PlayerPrefs::Entry> PlayerPrefs::Entries() {
    Store& store = TheStore();
    std::vector<Entry> out;
    {
        std::lock_guard lock(store.mutex);
        out.reserve(store.cache.size());
        for (const auto& [key, entry] : store.cache) out.emplace_back(key, entry.value);
    }
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.first < b.first; });
    return out;
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    if (auto it = store.cache.find(key); it != store.cache.end()) store.cache.erase(it);
    // Issued even for keys not in the cache: the file may hold a row that failed to load.
    if (!DeleteRow(store, key)) store.pendingDeletes.emplace(key);
}

void PlayerPrefs::DeleteAll() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    store.cache.clear();
    store.pendingDeletes.clear();
    if (!DeleteAllRows(store)) store.pendingDeleteAll = true;
}

void PlayerPrefs::Save() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    SaveLocked(store);
}
