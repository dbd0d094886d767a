// Persistent key-value settings store: typed int, float and string values by key in one SQLite file.
// Every write is committed before it returns; WAL checkpoints run on a thread of the store's own.
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class KeyValueStore {
public:
    static constexpr const char* DEFAULT_FILE_NAME = "settings.db";

    // Never returns null. A file that is not a readable store (damaged, or a database without the
    // settings table) is renamed aside (the error log names both paths) and a fresh one is started;
    // an empty file is replaced with a warning. A store that can be read but not written (a
    // read-only folder or file) is copied into memory: its values read as stored, and changes last
    // for this run only. A path that cannot be opened at all gives a store that keeps its values in
    // memory for this run only.
    static std::unique_ptr<KeyValueStore> Open(const std::string& path);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Reads are typed: a key holding a value of another type reads as the default, and that value
    // is moved to the key AsideKey(key, its type) with a warning, so the next write of the key
    // cannot overwrite it unseen.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool HasKey(std::string_view key) const;

    // Each returns once the change is committed (it survives the process being killed) and false,
    // with an error logged, when it could not be written. A write replaces the key's type too.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    // Copies the WAL into the database file and empties it, so the file alone holds every value
    // (for when the app goes to the background, where it may be ended without notice). Blocks for
    // up to the busy time-out; false, with a warning, when another connection kept it from
    // finishing. Closing the store does the same.
    bool Checkpoint();

    // Where a value of the type named ("int", "float", "text") that was read as another type is kept.
    static std::string AsideKey(std::string_view key, std::string_view typeName);

    const std::string& Path() const { return _path; }
    // False when the file could not be used and the values live in memory only.
    bool IsPersistent() const { return _persistent; }

    // The process-wide store, opened on first use at the set path, or DEFAULT_FILE_NAME in the app
    // data folder when none (or "") is set. SetDefaultPath and CloseDefault close the open default
    // store, so references to it must not be kept across them; call CloseDefault before exit.
    static KeyValueStore& Default();
    static void SetDefaultPath(const std::string& path);
    static void CloseDefault();

private:
    enum class ValueType : int { Int = 1, Float = 2, String = 3 };
    enum Statement : int {
        SELECT_VALUE,
        SELECT_EXISTS,
        UPSERT,
        DELETE_KEY,
        DELETE_ALL,
        RENAME_KEY,
        STATEMENT_COUNT
    };
    enum class OpenResult { Ready, Unreadable, Failed };

    explicit KeyValueStore(std::string path);
    void Start();
    OpenResult OpenFile(std::string& error);
    OpenResult Configure(std::string& error);
    int Prepare();
    bool OpenInMemory(std::string& error);
    // A copy in memory of a file that can only be read; false (with `error`) when it cannot be read.
    bool OpenReadOnlyCopy(std::string& error);
    bool MoveAside(std::string& aside, std::string& error) const;
    void CloseDatabase();
    void StartCheckpoints();
    void StopCheckpoints();
    void RunCheckpoints();
    static int OnWalCommit(void* store, sqlite3* db, const char* name, int frames);
    void OnCommit(int frames);
    sqlite3_stmt* FindValue(std::string_view key, ValueType type) const;
    void SetAside(std::string_view key, int storedType) const;
    bool Execute(sqlite3_stmt* stmt, int bindResult, std::string_view key, std::string_view action);

    std::string _path;
    bool _persistent = false;
    sqlite3* _db = nullptr;
    std::array<sqlite3_stmt*, STATEMENT_COUNT> _statements{};
    mutable std::mutex _mutex;

    sqlite3* _checkpointDb = nullptr;
    std::thread _checkpointThread;
    std::mutex _checkpointMutex;
    std::condition_variable _checkpointWake;
    bool _checkpointWanted = false;
    bool _checkpointRunning = false;
    std::uint64_t _checkpointsDone = 0;
    bool _stopCheckpoints = false;

    static std::mutex s_defaultMutex;
    static std::unique_ptr<KeyValueStore> s_default;
    static std::string s_defaultPath;
};

}  // namespace engine
