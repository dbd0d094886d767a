// Settings store on SQLite: one row per key with its type, each write its own committed transaction
// on the caller's connection; a second connection checkpoints the WAL on a background thread.
#include "platform/storage/KeyValueStore.h"

#include <sqlite3.h>

#include <cctype>
#include <climits>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

#include "platform/engine/Log.h"
#include "platform/storage/AppDataFolder.h"

namespace engine {

std::mutex KeyValueStore::s_defaultMutex;
std::unique_ptr<KeyValueStore> KeyValueStore::s_default;
std::string KeyValueStore::s_defaultPath;

namespace {

// The checkpoint thread is woken once the WAL holds this many pages (about half a megabyte): often
// enough to keep it short, rarely enough that checkpoints stay cheap.
constexpr int CHECKPOINT_AFTER_FRAMES = 128;
// A WAL this long (about 4 MB, where SQLite checkpoints by itself) means writes have not paused long
// enough for the thread to catch up; the writer then waits for it once.
constexpr int WAL_FRAMES_LIMIT = 1000;
// Only another process using the same file holds locks that a write meets.
constexpr int BUSY_TIMEOUT_MS = 1000;

constexpr const char* SCHEMA_SQL =
    "CREATE TABLE IF NOT EXISTS settings("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";

// In the order of KeyValueStore::Statement.
constexpr const char* STATEMENT_SQL[] = {
    "SELECT type, value FROM settings WHERE key = ?1",
    "SELECT 1 FROM settings WHERE key = ?1",
    ("INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3) "
     "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"),
    "DELETE FROM settings WHERE key = ?1",
    "DELETE FROM settings",
    "UPDATE OR REPLACE settings SET key = ?2 WHERE key = ?1",
};

// Leaves a cached statement ready for its next use and ends the read it may hold open, which would
// otherwise keep checkpoints from finishing.
void Rewind(sqlite3_stmt* stmt) {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
}

struct ResetOnExit {
    sqlite3_stmt* stmt;
    ~ResetOnExit() {
        if (stmt) Rewind(stmt);
    }
};

// The caller's text stays alive for the whole call, so SQLite need not copy it.
int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    if (text.size() > static_cast<std::size_t>(INT_MAX)) return SQLITE_TOOBIG;
    // An empty view may have no data pointer, which SQLite would bind as NULL instead of "".
    return sqlite3_bind_text(stmt, index, text.data() ? text.data() : "", static_cast<int>(text.size()),
                             SQLITE_STATIC);
}

int BindKeyAndType(sqlite3_stmt* stmt, std::string_view key, int type) {
    const int rc = BindText(stmt, 1, key);
    return rc == SQLITE_OK ? sqlite3_bind_int(stmt, 2, type) : rc;
}

int QueryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            out = text ? reinterpret_cast<const char*>(text) : "";
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(stmt);
    return rc;
}

bool IsUnreadable(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

const char* TypeName(int type) {
    switch (type) {
        case 1:
            return "int";
        case 2:
            return "float";
        case 3:
            return "text";
        default:
            return "unknown";
    }
}

// A path as a file: URI names it, for opening a file read-only.
std::string FileUri(const std::string& path, const char* parameters) {
    std::string uri = "file:";
    for (const char c : path) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += c;
        } else {
            uri += fmt::format("%{:02X}", u);
        }
    }
    return uri + "?" + parameters;
}

bool IsEmptyFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) == 0 && !ec;
}

std::string AsideStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

}  // namespace

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::string& path) {
    std::unique_ptr<KeyValueStore> store(new KeyValueStore(path));
    store->Start();
    return store;
}

KeyValueStore::KeyValueStore(std::string path) : _path(std::move(path)) {}

KeyValueStore::~KeyValueStore() {
    StopCheckpoints();
    // Closing the last connection would copy the WAL back too, but not while another process has
    // the file open; this way the file alone is up to date whenever it can be.
    if (_persistent && _db)
        sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    CloseDatabase();
}

void KeyValueStore::Start() {
    // SQLite takes an empty file for an empty database; only a WAL beside it could hold anything.
    if (IsEmptyFile(_path) && (!std::filesystem::exists(_path + "-wal") || IsEmptyFile(_path + "-wal")))
        Log::Warningf("Settings store {} is an empty file (0 bytes); starting a fresh store in it", _path);
    std::string error;
    OpenResult result = OpenFile(error);
    if (result == OpenResult::Unreadable) {
        std::string aside;
        std::string moveError;
        if (MoveAside(aside, moveError)) {
            Log::Errorf(
                "Settings store {} is not a readable database ({}); kept it as {} and started a fresh store",
                _path, error, aside);
            result = OpenFile(error);
        } else {
            error = fmt::format("{}; it could not be moved aside: {}", error, moveError);
        }
    }
    if (result == OpenResult::Ready) {
        _persistent = true;
        return;
    }
    std::error_code ec;
    if (result == OpenResult::Failed && std::filesystem::is_regular_file(_path, ec)) {
        std::string readError;
        if (OpenReadOnlyCopy(readError)) {
            Log::Errorf(
                "Settings store {} cannot be written ({}); its settings are read, and this run's changes "
                "are kept in memory only",
                _path, error);
            return;
        }
        error += "; reading it failed too: " + readError;
    }
    Log::Errorf("Settings store {} cannot be used ({}); this run keeps its settings in memory only", _path,
                error);
    if (!OpenInMemory(error)) Log::Errorf("Settings store {}: no in-memory store either ({})", _path, error);
}

KeyValueStore::OpenResult KeyValueStore::OpenFile(std::string& error) {
    const std::filesystem::path parent = std::filesystem::path(_path).parent_path();
    std::error_code ignored;
    if (!parent.empty()) std::filesystem::create_directories(parent, ignored);

    OpenResult result = OpenResult::Failed;
    const int rc = sqlite3_open_v2(_path.c_str(), &_db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) {
        // Closing the last connection copies the WAL into the file; a file found unreadable must be
        // set aside as it was, with its WAL untouched beside it.
        sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        result = Configure(error);
    } else {
        error = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
    }
    if (result != OpenResult::Ready) {
        CloseDatabase();
        return result;
    }
    sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return result;
}

KeyValueStore::OpenResult KeyValueStore::Configure(std::string& error) {
    auto failure = [&](int rc) {
        error = sqlite3_errmsg(_db);
        return IsUnreadable(rc) ? OpenResult::Unreadable : OpenResult::Failed;
    };
    sqlite3_busy_timeout(_db, BUSY_TIMEOUT_MS);

    std::string journalMode;
    int rc = QueryText(_db, "PRAGMA journal_mode=WAL", journalMode);
    if (rc != SQLITE_OK) return failure(rc);
    // synchronous=NORMAL: in WAL mode a commit is done once its frames are written to the WAL file,
    // so a killed or crashed process loses nothing it was told was written; only a power loss or an
    // OS crash can drop the last commits, and never corrupts the file. That is the durability the
    // settings need, and it keeps an fsync (milliseconds on phone flash) off every write; FULL would
    // sync every commit. Automatic checkpoints are off here: the checkpoint thread runs them.
    // journal_size_limit: a WAL that once grew past the usual size is cut back to 1 MB when it
    // starts over.
    rc = sqlite3_exec(_db,
                      "PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0; "
                      "PRAGMA journal_size_limit=1048576",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failure(rc);

    std::string check;
    rc = QueryText(_db, "PRAGMA quick_check", check);
    if (rc != SQLITE_OK) return failure(rc);
    if (check != "ok") {
        error = "integrity check: " + check;
        return OpenResult::Unreadable;
    }
    // A new file has at most its first page before the table is made; a file with more pages and
    // no settings table lost it (or belongs to something else), and is kept for whoever looks.
    std::string tables, pages;
    rc = QueryText(_db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'settings'",
                   tables);
    if (rc == SQLITE_OK && tables == "0") rc = QueryText(_db, "PRAGMA page_count", pages);
    if (rc != SQLITE_OK) return failure(rc);
    if (tables == "0" && pages != "0" && pages != "1") {
        error = "it holds no settings table";
        return OpenResult::Unreadable;
    }

    rc = Prepare();
    if (rc != SQLITE_OK) {
        const OpenResult result = failure(rc);
        // A readable database whose table is not shaped like ours is a file of something else.
        return (rc & 0xff) == SQLITE_ERROR ? OpenResult::Unreadable : result;
    }
    if (journalMode == "wal")
        StartCheckpoints();
    else
        Log::Warningf("Settings store {} runs without WAL (journal mode {})", _path, journalMode);
    return OpenResult::Ready;
}

int KeyValueStore::Prepare() {
    static_assert(std::size(STATEMENT_SQL) == STATEMENT_COUNT);
    int rc = sqlite3_exec(_db, SCHEMA_SQL, nullptr, nullptr, nullptr);
    for (int i = 0; i < STATEMENT_COUNT && rc == SQLITE_OK; ++i)
        rc = sqlite3_prepare_v3(_db, STATEMENT_SQL[i], -1, SQLITE_PREPARE_PERSISTENT, &_statements[i],
                                nullptr);
    return rc;
}

bool KeyValueStore::OpenInMemory(std::string& error) {
    int rc = sqlite3_open_v2(":memory:", &_db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) rc = Prepare();
    if (rc == SQLITE_OK) return true;
    error = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
    CloseDatabase();
    return false;
}

bool KeyValueStore::OpenReadOnlyCopy(std::string& error) {
    // Reading a WAL file read-only needs its shared-memory file; where that cannot be made, the
    // file alone is read (the store checkpoints on close, so it is complete after a clean exit).
    for (const char* parameters : {"mode=ro", "immutable=1"}) {
        sqlite3* source = nullptr;
        int rc = sqlite3_open_v2(FileUri(_path, parameters).c_str(), &source,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        std::string check;
        if (rc == SQLITE_OK) rc = QueryText(source, "PRAGMA quick_check", check);
        if (rc == SQLITE_OK && check != "ok") rc = SQLITE_CORRUPT;
        if (rc == SQLITE_OK)
            rc = sqlite3_open_v2(":memory:", &_db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_backup* backup = sqlite3_backup_init(_db, "main", source, "main");
            if (backup) {
                sqlite3_backup_step(backup, -1);
                rc = sqlite3_backup_finish(backup);
            } else {
                rc = sqlite3_errcode(_db);
            }
        }
        if (rc == SQLITE_OK) rc = Prepare();
        if (rc == SQLITE_OK) {
            sqlite3_close_v2(source);
            return true;
        }
        error = check.empty() || check == "ok" ? (source ? sqlite3_errmsg(source) : sqlite3_errstr(rc))
                                               : "integrity check: " + check;
        sqlite3_close_v2(source);
        CloseDatabase();
    }
    return false;
}

bool KeyValueStore::MoveAside(std::string& aside, std::string& error) const {
    namespace fs = std::filesystem;
    const std::string wal = _path + "-wal";
    const std::string base = _path + ".corrupt-" + AsideStamp();
    std::error_code ec;
    aside = base;
    for (int n = 2; fs::exists(aside, ec) || fs::exists(aside + "-wal", ec); ++n)
        aside = fmt::format("{}-{}", base, n);
    fs::rename(_path, aside, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    // The WAL may hold the damaged file's latest pages; it is kept with it for whoever looks into it.
    if (fs::exists(wal, ec)) {
        fs::rename(wal, aside + "-wal", ec);
        if (ec) fs::remove(wal, ec);
    }
    fs::remove(_path + "-shm", ec);
    return true;
}

void KeyValueStore::CloseDatabase() {
    for (sqlite3_stmt*& stmt : _statements) {
        sqlite3_finalize(stmt);
        stmt = nullptr;
    }
    sqlite3_close_v2(_db);
    _db = nullptr;
}

void KeyValueStore::StartCheckpoints() {
    int rc =
        sqlite3_open_v2(_path.c_str(), &_checkpointDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    // A connection learns that the file is in WAL mode only by reading it; until then a checkpoint
    // on it does nothing.
    std::string journalMode;
    if (rc == SQLITE_OK) rc = QueryText(_checkpointDb, "PRAGMA journal_mode", journalMode);
    if (rc == SQLITE_OK && journalMode == "wal") {
        // Replaces the automatic checkpoints: the hook sees the length of the WAL after every commit.
        sqlite3_wal_hook(_db, &KeyValueStore::OnWalCommit, this);
        try {
            _checkpointThread = std::thread([this] { RunCheckpoints(); });
            return;
        } catch (const std::system_error& e) {
            Log::Warningf("Settings store {}: no checkpoint thread ({}); checkpoints run on writes", _path,
                          e.what());
        }
    } else {
        const std::string why = rc != SQLITE_OK
                                    ? (_checkpointDb ? sqlite3_errmsg(_checkpointDb) : sqlite3_errstr(rc))
                                    : "journal mode " + journalMode;
        Log::Warningf("Settings store {}: no checkpoint connection ({}); checkpoints run on writes", _path,
                      why);
    }
    sqlite3_close_v2(_checkpointDb);
    _checkpointDb = nullptr;
    // An unbounded WAL would slow every read; checkpoints on the caller are the lesser cost.
    sqlite3_wal_autocheckpoint(_db, 1000);
}

void KeyValueStore::StopCheckpoints() {
    if (!_checkpointThread.joinable()) return;
    sqlite3_wal_hook(_db, nullptr, nullptr);
    {
        std::lock_guard lock(_checkpointMutex);
        _stopCheckpoints = true;
    }
    _checkpointWake.notify_all();
    _checkpointThread.join();
    sqlite3_close_v2(_checkpointDb);
    _checkpointDb = nullptr;
}

void KeyValueStore::RunCheckpoints() {
    std::unique_lock lock(_checkpointMutex);
    for (;;) {
        // A checkpoint the owner runs itself (Checkpoint) is waited for, not run alongside.
        _checkpointWake.wait(
            lock, [this] { return _stopCheckpoints || (_checkpointWanted && !_checkpointRunning); });
        if (_stopCheckpoints) return;
        _checkpointWanted = false;
        _checkpointRunning = true;
        lock.unlock();
        // PASSIVE never takes the write lock, so writes go on while pages are copied back.
        const int rc =
            sqlite3_wal_checkpoint_v2(_checkpointDb, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        if (rc != SQLITE_OK && rc != SQLITE_BUSY)
            Log::Warningf("Settings store {}: checkpoint failed: {}", _path, sqlite3_errmsg(_checkpointDb));
        lock.lock();
        _checkpointRunning = false;
        ++_checkpointsDone;
        _checkpointWake.notify_all();
    }
}

int KeyValueStore::OnWalCommit(void* store, sqlite3*, const char*, int frames) {
    static_cast<KeyValueStore*>(store)->OnCommit(frames);
    return SQLITE_OK;
}

void KeyValueStore::OnCommit(int frames) {
    if (frames < CHECKPOINT_AFTER_FRAMES) return;
    std::unique_lock lock(_checkpointMutex);
    // A checkpoint under way may have started before this commit; the one after it sees all of it.
    const std::uint64_t caughtUp = _checkpointsDone + (_checkpointRunning ? 2 : 1);
    if (!_checkpointWanted) {
        _checkpointWanted = true;
        _checkpointWake.notify_all();
    }
    if (frames <= WAL_FRAMES_LIMIT) return;
    // The WAL starts over only when a write begins after a checkpoint copied all of it, which writes
    // that never pause do not allow: it would grow without end. Waiting here, between writes, for
    // one whole checkpoint lets the next write start it over.
    _checkpointWake.wait(lock, [&] { return _checkpointsDone >= caughtUp || _stopCheckpoints; });
}

bool KeyValueStore::Checkpoint() {
    std::lock_guard lock(_mutex);
    if (!_persistent || !_db) return true;
    const bool threaded = _checkpointThread.joinable();
    if (threaded) {
        std::unique_lock checkpointLock(_checkpointMutex);
        _checkpointWake.wait(checkpointLock, [this] { return !_checkpointRunning; });
        _checkpointRunning = true;
    }
    const int rc = sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (threaded) {
        std::lock_guard checkpointLock(_checkpointMutex);
        _checkpointRunning = false;
        ++_checkpointsDone;
    }
    _checkpointWake.notify_all();
    if (rc == SQLITE_OK) return true;
    Log::Warningf("Settings store {}: the checkpoint did not finish: {}", _path, sqlite3_errmsg(_db));
    return false;
}

std::string KeyValueStore::AsideKey(std::string_view key, std::string_view typeName) {
    return fmt::format("{}.{}-aside", key, typeName);
}

void KeyValueStore::SetAside(std::string_view key, int storedType) const {
    sqlite3_stmt* stmt = _statements[RENAME_KEY];
    if (!stmt) return;
    const std::string aside = AsideKey(key, TypeName(storedType));
    ResetOnExit reset{stmt};
    int rc = BindText(stmt, 1, key);
    if (rc == SQLITE_OK) rc = BindText(stmt, 2, aside);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE)
        Log::Warningf(
            "Settings store {}: \"{}\" holds a value of type {}, not the type it is read as; kept "
            "under \"{}\", and the key reads as absent",
            _path, key, TypeName(storedType), aside);
    else
        Log::Errorf(
            "Settings store {}: \"{}\" holds a value of another type, which could not be set aside: {}",
            _path, key, sqlite3_errmsg(_db));
}

sqlite3_stmt* KeyValueStore::FindValue(std::string_view key, ValueType type) const {
    sqlite3_stmt* stmt = _statements[SELECT_VALUE];
    if (!stmt) return nullptr;
    int rc = BindText(stmt, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW && sqlite3_column_int(stmt, 0) == static_cast<int>(type)) return stmt;
    if (rc == SQLITE_ROW) {
        const int stored = sqlite3_column_int(stmt, 0);
        Rewind(stmt);
        SetAside(key, stored);
        return nullptr;
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        Log::Errorf("Settings store {}: reading \"{}\" failed: {}", _path, key, sqlite3_errmsg(_db));
    Rewind(stmt);
    return nullptr;
}

bool KeyValueStore::Execute(sqlite3_stmt* stmt, int bindResult, std::string_view key,
                            std::string_view action) {
    if (!stmt) return false;
    ResetOnExit reset{stmt};
    const int rc = bindResult == SQLITE_OK ? sqlite3_step(stmt) : bindResult;
    if (rc != SQLITE_DONE) {
        Log::Errorf("Settings store {}: {} \"{}\" failed: {}", _path, action, key, sqlite3_errmsg(_db));
        return false;
    }
    return true;
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    std::lock_guard lock(_mutex);
    sqlite3_stmt* stmt = FindValue(key, ValueType::Int);
    if (!stmt) return defaultValue;
    ResetOnExit reset{stmt};
    return sqlite3_column_int(stmt, 1);
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    std::lock_guard lock(_mutex);
    sqlite3_stmt* stmt = FindValue(key, ValueType::Float);
    if (!stmt) return defaultValue;
    ResetOnExit reset{stmt};
    // SQLite keeps a NaN as NULL.
    if (sqlite3_column_type(stmt, 1) == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(sqlite3_column_double(stmt, 1));
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::lock_guard lock(_mutex);
    sqlite3_stmt* stmt = FindValue(key, ValueType::String);
    if (!stmt) return std::string(defaultValue);
    ResetOnExit reset{stmt};
    const auto* text = static_cast<const char*>(sqlite3_column_blob(stmt, 1));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 1))) : std::string();
}

bool KeyValueStore::HasKey(std::string_view key) const {
    std::lock_guard lock(_mutex);
    sqlite3_stmt* stmt = _statements[SELECT_EXISTS];
    if (!stmt) return false;
    ResetOnExit reset{stmt};
    int rc = BindText(stmt, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        Log::Errorf("Settings store {}: reading \"{}\" failed: {}", _path, key, sqlite3_errmsg(_db));
    return rc == SQLITE_ROW;
}

bool KeyValueStore::SetInt(std::string_view key, int value) {
    std::lock_guard lock(_mutex);
    sqlite3_stmt* stmt = _statements[UPSERT];
    int rc = BindKeyAndType(stmt, key, static_cast<int>(ValueType::Int));
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(stmt, 3, value);
    return Execute(stmt, rc, key, "writing");
}

bool KeyValueStore::SetFloat(std::string_view key, float value) {
    std::lock_guard lock(_mutex);
    sqlite3_stmt* stmt = _statements[UPSERT];
    int rc = BindKeyAndType(stmt, key, static_cast<int>(ValueType::Float));
    if (rc == SQLITE_OK) rc = sqlite3_bind_double(stmt, 3, static_cast<double>(value));
    return Execute(stmt, rc, key, "writing");
}

bool KeyValueStore::SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(_mutex);
    sqlite3_stmt* stmt = _statements[UPSERT];
    int rc = BindKeyAndType(stmt, key, static_cast<int>(ValueType::String));
    if (rc == SQLITE_OK) rc = BindText(stmt, 3, value);
    return Execute(stmt, rc, key, "writing");
}

bool KeyValueStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(_mutex);
    sqlite3_stmt* stmt = _statements[DELETE_KEY];
    return Execute(stmt, BindText(stmt, 1, key), key, "deleting");
}

bool KeyValueStore::DeleteAll() {
    std::lock_guard lock(_mutex);
    return Execute(_statements[DELETE_ALL], SQLITE_OK, "*", "deleting");
}

KeyValueStore& KeyValueStore::Default() {
    std::lock_guard lock(s_defaultMutex);
    if (!s_default) {
        const std::string path =
            s_defaultPath.empty() ? (AppDataFolder::Root() / DEFAULT_FILE_NAME).string() : s_defaultPath;
        s_default = Open(path);
    }
    return *s_default;
}

void KeyValueStore::SetDefaultPath(const std::string& path) {
    std::lock_guard lock(s_defaultMutex);
    s_default.reset();
    s_defaultPath = path;
}

void KeyValueStore::CloseDefault() {
    std::lock_guard lock(s_defaultMutex);
    s_default.reset();
}

}  // namespace engine
