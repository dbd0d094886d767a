// Settings store: typed values, durability across a killed process and a reopen, unreadable files
// kept aside, keys that look like SQL, and the process-wide default store.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <thread>

#include "StorageTempFolder.h"
#include "platform/engine/Log.h"
#include "platform/storage/AppDataFolder.h"
#include "platform/storage/KeyValueStore.h"

namespace engine {
namespace {

using storage_test::ReadBytes;
using storage_test::StorageTempFolder;
using storage_test::WriteBytes;

// The tests drive a store through its public calls against files in a fresh folder: they write,
// close the store or kill the process holding it, open the path again and compare what comes back.
// The fixture supplies one store already open on settings.db, and tests about other files open
// their own beside it. Tests of failures set up a LogCapture before the call they watch, then
// check the log, the values and the files left in the folder. The maker functions further down
// each leave a broken store at a path, and one parameterized test runs the same recovery check
// over them.
class KeyValueStoreTest : public ::testing::Test {
protected:
    // Closes the old store before opening the new one; with the assignment alone, Open would run
    // while the old store still held the file. A reference from an earlier call dangles after the
    // next one.
    KeyValueStore& Reopen() {
        _store.reset();
        _store = KeyValueStore::Open(_path);
        return *_store;
    }

    // Files the store moved aside from `fileName`, without their WAL companions.
    std::vector<std::string> AsideFiles(const std::string& fileName) const {
        std::vector<std::string> names;
        // rfind with position 0 can match only at the start, so this is a prefix test: for
        // damaged.db, "damaged.db.corrupt-x" is taken and "damaged.db.corrupt-x-wal" is not.
        for (const std::string& name : _folder.Entries())
            if (name.rfind(fileName + ".corrupt-", 0) == 0 && !name.ends_with("-wal")) names.push_back(name);
        // Directory iteration has no defined order, so the names are sorted to give callers a
        // stable one.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Both texts must stand in the same error line. Two lines naming one file each would not tell
    // a reader where the original went.
    static bool LoggedErrorNaming(const LogCapture& capture, const std::string& first,
                                  const std::string& second) {
        return std::any_of(capture.Lines().begin(), capture.Lines().end(), [&](const LogCapture::Line& line) {
            return line.level == LogLevel::Error && line.text.find(first) != std::string::npos &&
                   line.text.find(second) != std::string::npos;
        });
    }

    // The order of these three matters: each initializer uses the member above it, and destruction
    // runs backwards, so the store closes before its folder is removed.
    StorageTempFolder _folder;
    std::string _path = _folder.File("settings.db");
    std::unique_ptr<KeyValueStore> _store = KeyValueStore::Open(_path);
};

TEST_F(KeyValueStoreTest, ValuesRoundTripExactlyAndSurviveReopen) {
    // The extremes catch a value narrowed or widened on its way through the database. No value in
    // these tables equals the default used when reading, so a lost key cannot pass as a stored
    // one.
    const std::pair<const char*, int> ints[] = {
        {"zero", 0}, {"lowest", INT_MIN}, {"highest", INT_MAX}, {"hintCount", -1}};
    const std::pair<const char*, float> floats[] = {{"tenth", 0.1f},
                                                    {"lowest", std::numeric_limits<float>::lowest()},
                                                    {"denormal", std::numeric_limits<float>::denorm_min()},
                                                    {"infinite", -std::numeric_limits<float>::infinity()},
                                                    {"negativeZero", -0.0f}};
    // embeddedNul is built with an explicit length of 3; from a plain literal the string would end
    // at the zero byte and hold only "a".
    const std::pair<const char*, std::string> strings[] = {
        {"empty", ""},
        {"ALLDATA", R"({"coin":0,"level":1,"MAXLEVEL":250})"},
        {"utf8", "niveau ✓ уровень"},
        {"embeddedNul", std::string("a\0b", 3)},
        {"long", std::string(100000, 'x')}};
    // Each type gets its own key names so no write replaces another.
    auto intKey = [](const char* name) { return std::string("int.") + name; };
    auto floatKey = [](const char* name) { return std::string("float.") + name; };
    for (const auto& [name, value] : ints) EXPECT_TRUE(_store->SetInt(intKey(name), value));
    for (const auto& [name, value] : floats) EXPECT_TRUE(_store->SetFloat(floatKey(name), value));
    for (const auto& [key, value] : strings) EXPECT_TRUE(_store->SetString(key, value));
    // NaN stands apart from the table because only its being NaN is required, not its exact bits.
    EXPECT_TRUE(_store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN()));

    // Floats are compared by their bits, since -0.0f == 0.0f would hide a lost sign.
    auto expectAll = [&](const KeyValueStore& store) {
        for (const auto& [name, value] : ints) EXPECT_EQ(store.GetInt(intKey(name), 7), value) << name;
        for (const auto& [name, value] : floats)
            EXPECT_EQ(std::bit_cast<std::uint32_t>(store.GetFloat(floatKey(name), 7.0f)),
                      std::bit_cast<std::uint32_t>(value))
                << name;
        for (const auto& [key, value] : strings) EXPECT_EQ(store.GetString(key, "default"), value) << key;
        EXPECT_TRUE(std::isnan(store.GetFloat("nan", 7.0f)));
    };
    // Checking before the reopen as well separates a value stored wrongly from one that was right
    // but did not reach the file.
    expectAll(*_store);
    expectAll(Reopen());
}

TEST_F(KeyValueStoreTest, MissingKeysAndValuesOfAnotherTypeReadAsTheDefault) {
    EXPECT_EQ(_store->GetInt("absent", -1), -1);
    EXPECT_EQ(_store->GetFloat("absent", -1.0f), -1.0f);
    EXPECT_EQ(_store->GetString("absent", "default"), "default");

    // Each value read as the type it has, then as another: the default, with a warning, and the
    // value moved to its aside key, where a read of its own type still finds it.
    struct Row {
        const char* key;
        // The type name as AsideKey takes it, which for strings is "text".
        const char* type;
        void (*write)(KeyValueStore&, const char*);
        // Takes a std::string because it is called with the original key first and with the
        // computed aside key later.
        bool (*readsAsStored)(const KeyValueStore&, const std::string&);
        // Reads with a getter of another type and a default that differs from the stored value:
        // the int 5 read as a string must give "default", not "5".
        bool (*readAsOtherIsDefault)(const KeyValueStore&, const char*);
    };
    const Row rows[] = {
        {"int", "int", [](KeyValueStore& s, const char* k) { s.SetInt(k, 5); },
         [](const KeyValueStore& s, const std::string& k) { return s.GetInt(k, -1) == 5; },
         [](const KeyValueStore& s, const char* k) { return s.GetString(k, "default") == "default"; }},
        {"float", "float", [](KeyValueStore& s, const char* k) { s.SetFloat(k, 2.5f); },
         [](const KeyValueStore& s, const std::string& k) { return s.GetFloat(k, -1.0f) == 2.5f; },
         [](const KeyValueStore& s, const char* k) { return s.GetInt(k, -1) == -1; }},
        {"string", "text", [](KeyValueStore& s, const char* k) { s.SetString(k, "5"); },
         [](const KeyValueStore& s, const std::string& k) { return s.GetString(k, "default") == "5"; },
         [](const KeyValueStore& s, const char* k) { return s.GetFloat(k, -1.0f) == -1.0f; }},
    };
    for (const Row& row : rows) {
        row.write(*_store, row.key);
        EXPECT_TRUE(row.readsAsStored(*_store, row.key)) << row.key;
        LogCapture capture;
        EXPECT_TRUE(row.readAsOtherIsDefault(*_store, row.key)) << row.key;
        const std::string aside = KeyValueStore::AsideKey(row.key, row.type);
        EXPECT_TRUE(capture.Contains(aside, LogLevel::Warning)) << row.key;
        // The mistyped read itself moved the value, although the getters take a const store:
        // reading with the wrong type changes what is on disk.
        EXPECT_FALSE(_store->HasKey(row.key)) << row.key;
        // Reopening first shows that the move was written to the file. It also replaces the store,
        // which is why each round goes through _store again and keeps no reference.
        EXPECT_TRUE(row.readsAsStored(Reopen(), aside)) << aside;
    }

    // A write of another type replaces the type as well as the value.
    _store->SetString("string", "5");
    _store->SetInt("string", 9);
    EXPECT_EQ(_store->GetInt("string", -1), 9);
}

TEST_F(KeyValueStoreTest, ACheckpointOrAClosedStoreLeavesTheFileAloneComplete) {
    // A copy of the file without its WAL, as a backup or a user copying the folder would take.
    auto copyAlone = [this](const char* name) {
        const std::string copy = _folder.File(name);
        // copy_file throws when the target exists, so each call needs a name of its own.
        std::filesystem::copy_file(_path, copy);
        return KeyValueStore::Open(copy);
    };
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(_store->SetInt("key" + std::to_string(i), i));
    ASSERT_TRUE(_store->Checkpoint());
    // A checkpoint may copy the pages and still leave the WAL at its old length; size 0 shows that
    // it was truncated too.
    EXPECT_EQ(std::filesystem::file_size(_path + "-wal"), 0u);
    EXPECT_EQ(copyAlone("after-checkpoint.db")->GetInt("key199", -1), 199);

    // This change comes after the checkpoint, so the copy taken below can hold 1000 only if
    // closing the store brought it into the main file.
    ASSERT_TRUE(_store->SetInt("key0", 1000));
    _store.reset();
    EXPECT_EQ(copyAlone("after-close.db")->GetInt("key0", -1), 1000);
}

TEST_F(KeyValueStoreTest, AnEmptyFileIsReportedAndStartsAFreshStore) {
    const std::string path = _folder.File("empty.db");
    WriteBytes(path, "");
    LogCapture capture;
    std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(path);
    EXPECT_TRUE(capture.Contains(path + " is an empty file", LogLevel::Warning));
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_TRUE(store->SetInt("level", 2));
    // Closed before the second capture starts, so what `again` sees comes from opening a file that
    // by now holds a real store.
    store.reset();
    LogCapture again;
    EXPECT_EQ(KeyValueStore::Open(path)->GetInt("level", 0), 2);
    EXPECT_EQ(again.Count(LogLevel::Warning), 0) << "a fresh store is not reported";
}

TEST_F(KeyValueStoreTest, AStoreThatCanOnlyBeReadKeepsItsValuesAndChangesInMemory) {
    ASSERT_TRUE(_store->SetString("ALLDATA", R"({"level":7})"));
    // Closed while the file and folder can still be written, so the value is in the main file
    // before the permissions change.
    _store.reset();
    std::filesystem::permissions(_path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                            std::filesystem::perms::others_read);
    // The folder loses its write permission too, so no WAL or other companion file can be created
    // beside the store.
    std::filesystem::permissions(_folder.Path(), std::filesystem::perms::owner_read |
                                                     std::filesystem::perms::owner_exec |
                                                     std::filesystem::perms::others_read |
                                                     std::filesystem::perms::others_exec);
    // Runs on each way out of the test, a failed ASSERT included. Without write permission on the
    // folder, the fixture could not delete what is in it.
    struct RestoreFolder {
        const std::filesystem::path& folder;
        ~RestoreFolder() { std::filesystem::permissions(folder, std::filesystem::perms::owner_all); }
    } restore{_folder.Path()};
    // The superuser writes anywhere; the child plays an ordinary user who cannot.
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    // The child leaves only through _exit, so it runs no destructors: otherwise it would restore
    // the permissions and remove the folder under the parent. Its gtest failures would not reach
    // the parent either, so results travel in the exit status.
    if (child == 0) {
        // The group goes first, because a process that has given up the superuser's id may no
        // longer change its group.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(10);
        LogCapture capture;
        std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(_path);
        int result = 0;
        if (store->GetString("ALLDATA") != R"({"level":7})") result |= 1;
        if (store->IsPersistent()) result |= 2;
        // Writes must still succeed and read back, though nothing can reach the disk.
        if (!store->SetInt("hintCount", 3) || store->GetInt("hintCount", 0) != 3) result |= 4;
        if (!capture.Contains("its settings are read", LogLevel::Error)) result |= 8;
        ::_exit(result);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 10) GTEST_SKIP() << "cannot act as an ordinary user here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: value not read, 2: claims to persist, 4: no memory writes, 8: no log";
}

TEST_F(KeyValueStoreTest, DeletedKeysAreGoneAlsoAfterReopen) {
    EXPECT_FALSE(_store->HasKey("RateCount"));
    // Zero is a stored value like others; HasKey must not take it for a missing key.
    _store->SetInt("RateCount", 0);
    _store->SetString("ALLDATA", "{}");
    _store->SetFloat("volume", 0.5f);
    EXPECT_TRUE(_store->HasKey("RateCount"));

    EXPECT_TRUE(_store->DeleteKey("RateCount"));
    // Deleting a key that was never there counts as success.
    EXPECT_TRUE(_store->DeleteKey("never-written"));
    EXPECT_FALSE(_store->HasKey("RateCount"));
    EXPECT_EQ(_store->GetInt("RateCount", 3), 3);
    EXPECT_TRUE(_store->HasKey("ALLDATA"));

    // Reopened right after the single delete, so the deletion is read from the file and not from
    // the state of the store that made it.
    EXPECT_FALSE(Reopen().HasKey("RateCount"));
    EXPECT_TRUE(_store->DeleteAll());
    EXPECT_FALSE(_store->HasKey("ALLDATA"));
    // volume was not touched by the earlier DeleteKey, so its absence after another reopen shows
    // that DeleteAll is durable too.
    EXPECT_FALSE(Reopen().HasKey("volume"));
    // DeleteAll must leave a store that still takes writes.
    EXPECT_TRUE(_store->SetInt("after", 1));
}

TEST_F(KeyValueStoreTest, KeysThatLookLikeSqlAreOnlyKeys) {
    const std::string keys[] = {
        "it's", "\"quoted\"", "x'); DROP TABLE settings; --", "' OR '1'='1", "%", "_", "", "key with spaces",
        "?1",
    };
    // Each key stores its own index, so two keys treated as one would show up as a wrong number.
    for (std::size_t i = 0; i < std::size(keys); ++i)
        ASSERT_TRUE(_store->SetInt(keys[i], static_cast<int>(i))) << keys[i];

    // Spliced into the statement as text, this key would make the condition true for each row and
    // empty the store. As a bound key it removes only index 3.
    EXPECT_TRUE(_store->DeleteKey("' OR '1'='1"));
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        const int expected = keys[i] == "' OR '1'='1" ? -1 : static_cast<int>(i);
        EXPECT_EQ(Reopen().GetInt(keys[i], -1), expected) << keys[i];
    }
    // No pattern matching on keys.
    EXPECT_FALSE(_store->HasKey("it_s"));
    EXPECT_FALSE(_store->HasKey("%s"));
}

TEST_F(KeyValueStoreTest, WriteSurvivesTheProcessBeingKilledRightAfterItReturns) {
    _store->SetInt("level", 1);
    // Closed before the fork because an SQLite connection must not be carried into a child
    // process. The value 1 stays behind as the old state, so reading 1 at the end would mean the
    // child's last write was lost.
    _store.reset();

    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(_path);
        bool written = true;
        // Enough writes to set the checkpoint thread going, so the kill may land in a checkpoint.
        for (int i = 0; i < 300; ++i) written = store->SetInt("counter", i) && written;
        written = store->SetFloat("timeStart", 12.5f) && written;
        written = store->SetString("ALLDATA", R"({"level":2})") && written;
        written = store->SetInt("level", 2) && written;
        // A failed write ends the child with a normal exit, which the parent tells apart from the
        // kill. SIGKILL cannot be caught, so no destructor closes the store and what the parent
        // finds was saved by the writes alone.
        if (!written) ::_exit(1);
        ::kill(::getpid(), SIGKILL);
        ::_exit(2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended with status " << status;

    KeyValueStore& store = Reopen();
    EXPECT_EQ(store.GetInt("level", 0), 2);
    // The loop ends at 299, so a lower number would mean that writes already reported as done were
    // lost.
    EXPECT_EQ(store.GetInt("counter", -1), 299);
    EXPECT_EQ(store.GetFloat("timeStart", 0.0f), 12.5f);
    EXPECT_EQ(store.GetString("ALLDATA"), R"({"level":2})");
}

TEST_F(KeyValueStoreTest, CheckpointsRunOnTheirOwnThread) {
    // The store stays open until the test ends, since closing it would also bring pages into the
    // file and hide a checkpoint thread that never ran.
    const auto sizeAtStart = std::filesystem::file_size(_path);
    for (int i = 0; i < 300; ++i) ASSERT_TRUE(_store->SetInt("key" + std::to_string(i), i));
    // Only checkpoints write the database file itself, and writes this few never make the caller
    // run one.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Polls, since the checkpoint comes at no fixed moment. The deadline only bounds a failing
    // run; a passing one stops as soon as the file grows.
    while (std::filesystem::file_size(_path) <= sizeAtStart && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_GT(std::filesystem::file_size(_path), sizeAtStart);
}

TEST_F(KeyValueStoreTest, ManyWritesWhileCheckpointsRunAreAllKeptAndTheWalStaysSmall) {
    constexpr int KEYS = 500;
    constexpr int WRITES = 20000;
    for (int i = 0; i < WRITES; ++i) {
        const std::string key = "key" + std::to_string(i % KEYS);
        // Even rounds write ints and odd ones strings. KEYS is even, so i and i + KEYS agree in
        // parity and each key keeps one type through its 40 writes.
        ASSERT_TRUE(i % 2 == 0 ? _store->SetInt(key, i) : _store->SetString(key, std::to_string(i))) << i;
    }
    // Without checkpoints, or with ones that never let the WAL start over under writes that do not
    // pause, these writes leave a WAL of about 80 MB; the store keeps it at about 4 MB.
    EXPECT_LT(std::filesystem::file_size(_path + "-wal"), 16u << 20);

    KeyValueStore& store = Reopen();
    for (int k = 0; k < KEYS; ++k) {
        // The last round that wrote key k. For k = 3 it is 20000 - 500 + 3 = 19503, which is odd,
        // so key3 must hold the string "19503".
        const int last = WRITES - KEYS + k;
        const std::string key = "key" + std::to_string(k);
        if (last % 2 == 0)
            EXPECT_EQ(store.GetInt(key, -1), last) << key;
        else
            EXPECT_EQ(store.GetString(key), std::to_string(last)) << key;
    }
}

struct UnreadableFile {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    // Leaves the unreadable store at `path` (and any WAL beside it); returns the bytes of the store.
    std::string (*make)(const std::string& path);
};

std::string TextFile(const std::string& path) {
    std::string text;
    // The text does not begin with the header of an SQLite database, so the file fails as a whole
    // and not at a damaged page.
    for (int i = 0; i < 200; ++i) text += "this is not a settings store\n";
    WriteBytes(path, text);
    return text;
}

// A real store whose pages after the first are overwritten, as a failing disk might leave it. With
// `withWal`, a WAL of later writes is left beside it, as a crash would leave it.
std::string DamagedStore(const std::string& path, bool withWal) {
    {
        std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(path);
        // 400 values of 100 bytes come to about 40 KB, so most of the data lies beyond the first
        // 4096 bytes, where the damage is done.
        for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(i), std::string(100, 'v'));
    }
    std::string wal;
    if (withWal) {
        std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(path);
        store->SetInt("key0", 1);
        // Read while the store is open, because closing it moves the WAL into the main file. The
        // saved bytes are put back after the damage.
        wal = ReadBytes(path + "-wal");
    }
    std::string bytes = ReadBytes(path);
    // The first 4096 bytes stay whole, so the file still starts like a database and the damage
    // shows only further in. The min keeps the start of the range inside a shorter file.
    std::fill(bytes.begin() + std::min<std::ptrdiff_t>(4096, std::ssize(bytes)), bytes.end(), '\x5a');
    WriteBytes(path, bytes);
    if (withWal) WriteBytes(path + "-wal", wal);
    return bytes;
}

// A store that lost its table, with all its pages still in the file.
std::string TableDropped(const std::string& path) {
    {
        std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(path);
        for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(i), std::string(100, 'v'));
    }
    // A plain SQLite connection drops the table behind the store's back, after the store has
    // closed.
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "DROP TABLE settings", nullptr, nullptr, nullptr);
    // Closing the last connection brings a WAL into the main file, so the bytes read next include
    // the drop.
    sqlite3_close(db);
    return ReadBytes(path);
}

// This wrapper and the next fix the flag, since UnreadableFile::make is a plain function pointer
// that passes only a path.
std::string DamagedPages(const std::string& path) {
    return DamagedStore(path, false);
}
std::string DamagedPagesAndWal(const std::string& path) {
    return DamagedStore(path, true);
}

class UnreadableFileTest : public KeyValueStoreTest, public ::testing::WithParamInterface<UnreadableFile> {};

TEST_P(UnreadableFileTest, IsKeptAsideAndAFreshStoreStarts) {
    const std::string path = _folder.File("damaged.db");
    const std::string bytes = GetParam().make(path);
    // Taken before Open, which moves the WAL away with its file. It is empty for makers that leave
    // no WAL.
    const std::optional<std::string> wal =
        std::filesystem::exists(path + "-wal") ? std::optional(ReadBytes(path + "-wal")) : std::nullopt;

    LogCapture capture;
    std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(path);
    const std::vector<std::string> aside = AsideFiles("damaged.db");
    ASSERT_EQ(aside.size(), 1u);
    // Compared inside EXPECT_TRUE, so a mismatch prints the message and not the whole binary
    // content.
    EXPECT_TRUE(ReadBytes(_folder.Path() / aside[0]) == bytes) << "the file kept aside was changed";
    EXPECT_TRUE(LoggedErrorNaming(capture, path, _folder.File(aside[0])));
    // The WAL may hold the latest pages of the damaged file, so it is kept with it.
    if (wal) {
        EXPECT_TRUE(ReadBytes(_folder.File(aside[0] + "-wal")) == *wal) << "the WAL kept aside was changed";
    }

    EXPECT_TRUE(store->IsPersistent());
    // The makers that start from a real store write key1 and key399, so finding either would mean
    // old data had leaked into the fresh store.
    EXPECT_FALSE(store->HasKey("key1"));
    EXPECT_FALSE(store->HasKey("key399"));
    EXPECT_TRUE(store->SetInt("level", 3));
    store.reset();
    // The capture already holds the error from the first open, so only growth of the count
    // matters: the second open must find nothing wrong.
    const int errorsBefore = capture.Count(LogLevel::Error);
    EXPECT_EQ(KeyValueStore::Open(path)->GetInt("level", 0), 3);
    EXPECT_EQ(capture.Count(LogLevel::Error), errorsBefore);
}

INSTANTIATE_TEST_SUITE_P(Files, UnreadableFileTest,
                         ::testing::Values(UnreadableFile{"TextFile", TextFile},
                                           UnreadableFile{"DamagedPages", DamagedPages},
                                           UnreadableFile{"DamagedPagesAndWal", DamagedPagesAndWal},
                                           UnreadableFile{"TableDropped", TableDropped}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyValueStoreTest, FilesKeptAsideNeverReplaceEachOther) {
    const std::string path = _folder.File("damaged.db");
    // Kept in alphabetical order, because the final comparison sorts what it finds and sets it
    // against this array as it stands.
    const std::string contents[] = {"first unreadable file", "second unreadable file",
                                    "third unreadable file"};
    LogCapture capture;
    for (const std::string& bytes : contents) {
        WriteBytes(path, bytes);
        // The temporary store closes at the end of this statement, so the next round overwrites a
        // file that nobody holds open.
        KeyValueStore::Open(path)->SetInt("level", 1);
    }
    const std::vector<std::string> aside = AsideFiles("damaged.db");
    ASSERT_EQ(aside.size(), std::size(contents));
    std::vector<std::string> kept;
    kept.reserve(aside.size());
    for (const std::string& name : aside) kept.push_back(ReadBytes(_folder.Path() / name));
    // Sorted by content, so the test does not depend on the aside names following the order in
    // which the files were moved.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, std::vector<std::string>(std::begin(contents), std::end(contents)));
}

TEST_F(KeyValueStoreTest, PathThatCannotBeOpenedKeepsValuesInMemoryAndIsLeftAlone) {
    WriteBytes(_folder.Path() / "plain-file", "not a folder");
    // Two ways to fail: the path is itself a folder, or its parent is a plain file, so that
    // nothing can exist below it.
    const std::string paths[] = {_folder.File("a-folder"), _folder.File("plain-file/settings.db")};
    std::filesystem::create_directory(paths[0]);
    for (const std::string& path : paths) {
        LogCapture capture;
        std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(path);
        EXPECT_TRUE(capture.Contains(path, LogLevel::Error)) << path;
        EXPECT_FALSE(store->IsPersistent()) << path;
        EXPECT_TRUE(store->SetInt("level", 4)) << path;
        EXPECT_EQ(store->GetInt("level", 0), 4) << path;
    }
    // Neither obstacle is moved aside or replaced: what stands at such a path is not taken for a
    // damaged store.
    EXPECT_TRUE(std::filesystem::is_directory(paths[0]));
    EXPECT_EQ(ReadBytes(_folder.Path() / "plain-file"), "not a folder");
    EXPECT_TRUE(AsideFiles("a-folder").empty());
}

TEST_F(KeyValueStoreTest, DefaultStoreOpensAtTheSetPathOrInTheDataFolder) {
    // The default path and the data root belong to the whole process. Resetting them here, also
    // after a failed check, keeps later tests from opening a store in a folder that has been
    // deleted.
    struct RestoreDefaults {
        ~RestoreDefaults() {
            KeyValueStore::SetDefaultPath("");
            AppDataFolder::SetRoot({});
        }
    } restore;

    const std::string path = _folder.File("default.db");
    KeyValueStore::SetDefaultPath(path);
    EXPECT_EQ(KeyValueStore::Default().Path(), path);
    KeyValueStore::Default().SetInt("hintCount", 4);
    // Drops the open default store, so the next Default() has to read the 4 back from the file.
    KeyValueStore::CloseDefault();
    EXPECT_EQ(KeyValueStore::Default().GetInt("hintCount", 1), 4);

    AppDataFolder::SetRoot(_folder.Path() / "data");
    // No CloseDefault comes before this call, so changing the path must by itself make Default()
    // stop handing out the store at default.db.
    KeyValueStore::SetDefaultPath("");
    EXPECT_EQ(KeyValueStore::Default().Path(),
              (_folder.Path() / "data" / KeyValueStore::DEFAULT_FILE_NAME).string());
    // Nothing here creates the data folder, so a persistent store means that it was made on the
    // way.
    EXPECT_TRUE(KeyValueStore::Default().IsPersistent());
    // The 4 was written to default.db; getting the default 1 shows that this is a different file.
    EXPECT_EQ(KeyValueStore::Default().GetInt("hintCount", 1), 1);
}

}  // namespace
}  // namespace engine
