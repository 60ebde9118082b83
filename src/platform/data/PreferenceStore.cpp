#include "platform/data/PreferenceStore.h"

#include <cerrno>
#include "platform/core/FrameLoop.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <thread>
#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"

namespace fs = std::filesystem;

namespace {

std::string Stamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &tm);
  return buffer;
}

// A name beside the database that no earlier move has taken.
std::string FreeAsideName(const std::string& path) {
  const std::string base = path + ".corrupt-" + Stamp();
  std::string candidate = base;
  std::error_code ec;
  for (int n = 2; fs::exists(candidate, ec); ++n) candidate = base + "-" + std::to_string(n);
  return candidate;
}

// Only a file that is not a database at all, or whose pages do not hold together, is moved aside.
// Every other failure (no permission, a full or read-only disk, an I/O error, a lock) says nothing
// about the progress in the file, which must stay where it is.
bool IsNotADatabase(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// What went wrong, in words. SQLite reports a disk that has run out of room while it grows the
// log's shared index (or a file it cannot extend) as a plain "disk I/O error"; the error number
// underneath says what it was, and a full disk is worth saying as such.
std::string Describe(sqlite3* db) {
  if (!db) return "out of memory";
  const int primary = sqlite3_extended_errcode(db) & 0xff;
  const int system = sqlite3_system_errno(db);
  if ((primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN) && (system == ENOSPC || system == EDQUOT))
    return "disk full";
  return sqlite3_errmsg(db);
}

// A URI naming the file for SQLite, with the characters a URI gives meaning to escaped.
std::string FileUri(const std::string& path, const char* query) {
  std::string uri = "file:";
  for (const char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
      uri += escaped;
    } else {
      uri += c;
    }
  }
  return uri + "?" + query;
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

// Reads every record of the database at uri without writing a byte: a connection opened with the
// given flags, one SELECT.
bool SelectAll(const std::string& uri, int flags, std::map<std::string, std::string>& out, std::string& error) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open_v2(uri.c_str(), &db, flags | SQLITE_OPEN_URI, nullptr) == SQLITE_OK;
  sqlite3_stmt* all = nullptr;
  ok = ok && sqlite3_prepare_v2(db, "SELECT key, value FROM preferences", -1, &all, nullptr) == SQLITE_OK;
  std::map<std::string, std::string> values;
  int rc = SQLITE_DONE;
  while (ok && (rc = sqlite3_step(all)) == SQLITE_ROW) {
    const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
    const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(all, 1));
    values[k ? k : ""] = v ? v : "";
  }
  ok = ok && rc == SQLITE_DONE;
  if (!ok) error = Describe(db);
  sqlite3_finalize(all);
  sqlite3_close(db);
  if (ok) out = std::move(values);
  return ok;
}

// Past this many pages in the write-ahead log, the store folds the log into the database itself
// after a commit, so the next commit starts the log from the beginning again. Under the usual
// saving the checkpointer's thread gets there first; this bounds the log when saves never pause.
constexpr int kLogPagesLimit = 1024;
constexpr int64_t kLogBytesLimit = 1 << 20;

}  // namespace

// Moves committed pages from the write-ahead log into the database file on a thread of its own,
// with its own connection: the main thread's saves then only ever append to the log, and the
// disk syncs a checkpoint needs never hold up a frame.
class PreferenceStore::Checkpointer {
 public:
  explicit Checkpointer(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &m_Db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
      sqlite3_close(m_Db);
      m_Db = nullptr;
      return;
    }
    sqlite3_busy_timeout(m_Db, 100);
    m_Thread = std::thread([this] { Run(); });
  }
  ~Checkpointer() {
    {
      std::lock_guard lock(m_Mutex);
      m_Stop = true;
    }
    m_Wake.notify_one();
    if (m_Thread.joinable()) m_Thread.join();
    if (m_Db) sqlite3_close(m_Db);
  }
  bool IsRunning() const { return m_Db != nullptr; }
  // Called after each commit; wakes the thread once enough has piled up.
  void Committed() {
    if (++m_Pending < kCommitsPerCheckpoint) return;
    m_Pending = 0;
    m_Wake.notify_one();
  }

 private:
  static constexpr int kCommitsPerCheckpoint = 200;
  void Run() {
    std::unique_lock lock(m_Mutex);
    while (!m_Stop) {
      m_Wake.wait_for(lock, std::chrono::seconds(2));
      if (m_Stop) break;
      lock.unlock();
      sqlite3_wal_checkpoint_v2(m_Db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
      lock.lock();
    }
  }
  sqlite3* m_Db = nullptr;
  std::thread m_Thread;
  std::mutex m_Mutex;
  std::condition_variable m_Wake;
  int m_Pending = 0;  // main thread only
  bool m_Stop = false;
};

PreferenceStore::PreferenceStore() = default;
PreferenceStore::~PreferenceStore() {
  if (s_Current == this) s_Current = nullptr;
  Close();
}

PreferenceStore& PreferenceStore::Current() {
  static PreferenceStore fallback;
  return s_Current ? *s_Current : fallback;
}
void PreferenceStore::SetCurrent(PreferenceStore* store) { s_Current = store; }

bool PreferenceStore::Exec(const char* sql, std::string& error, int* code) {
  char* message = nullptr;
  if (sqlite3_exec(m_Db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  error = Describe(m_Db);
  if (error != "disk full" && message) error = message;
  if (code) *code = sqlite3_extended_errcode(m_Db);
  sqlite3_free(message);
  return false;
}

bool PreferenceStore::TryOpen(const std::string& path, std::string& error, int& code) {
  m_Values.clear();
  m_Dirty.clear();
  m_DeleteAll = false;
  m_Read = false;
  code = SQLITE_OK;
  if (sqlite3_open_v2(path.c_str(), &m_Db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    error = Describe(m_Db);
    code = m_Db ? sqlite3_extended_errcode(m_Db) : SQLITE_NOMEM;
    return false;
  }
  sqlite3_busy_timeout(m_Db, 2000);
  if (sqlite3_db_readonly(m_Db, "main") == 1) {
    error = "the file may only be read";
    code = SQLITE_READONLY;
    return false;
  }
  // Small pages: a save rewrites one page of the log, and our records are small.
  if (!Exec("PRAGMA page_size=1024;", error, &code)) return false;
  if (!Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", error, &code)) return false;
  // A log that has been folded in and starts over is cut back to this size.
  const std::string limit = "PRAGMA journal_size_limit=" + std::to_string(kLogBytesLimit) + ";";
  if (!Exec(limit.c_str(), error, &code)) return false;
  if (!Exec("CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)",
            error, &code))
    return false;

  sqlite3_stmt* check = nullptr;
  if (sqlite3_prepare_v2(m_Db, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) {
    error = Describe(m_Db);
    code = sqlite3_extended_errcode(m_Db);
    return false;
  }
  std::string verdict;
  const int rc = sqlite3_step(check);
  if (rc == SQLITE_ROW) {
    verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
  } else {
    error = Describe(m_Db);
    code = sqlite3_extended_errcode(m_Db);
  }
  sqlite3_finalize(check);
  if (rc != SQLITE_ROW) return false;  // the check could not run: that says nothing of the file
  if (verdict != "ok") {
    error = "integrity check failed: " + verdict;
    code = SQLITE_CORRUPT;
    return false;
  }

  sqlite3_stmt* all = nullptr;
  if (sqlite3_prepare_v2(m_Db, "SELECT key, value FROM preferences", -1, &all, nullptr) != SQLITE_OK) {
    error = Describe(m_Db);
    code = sqlite3_extended_errcode(m_Db);
    return false;
  }
  int step;
  while ((step = sqlite3_step(all)) == SQLITE_ROW) {
    const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
    const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(all, 1));
    m_Values[k ? k : ""] = v ? v : "";
  }
  sqlite3_finalize(all);
  if (step != SQLITE_DONE) {
    error = Describe(m_Db);
    code = sqlite3_extended_errcode(m_Db);
    m_Values.clear();
    return false;
  }
  if (sqlite3_prepare_v2(m_Db,
                         "INSERT INTO preferences (key, value) VALUES (?1, ?2) "
                         "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                         -1, &m_Upsert, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(m_Db, "DELETE FROM preferences WHERE key = ?1", -1, &m_Delete, nullptr) !=
          SQLITE_OK ||
      sqlite3_prepare_v2(m_Db, "BEGIN IMMEDIATE", -1, &m_Begin, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(m_Db, "COMMIT", -1, &m_Commit, nullptr) != SQLITE_OK) {
    error = Describe(m_Db);
    code = sqlite3_extended_errcode(m_Db);
    return false;
  }
  m_Read = true;
  // Checkpoints run on the checkpointer's thread; the log's length is watched after each commit
  // (this hook also stands in for SQLite's own checkpoints as it commits).
  m_Checkpointer = std::make_unique<Checkpointer>(path);
  if (!m_Checkpointer->IsRunning()) m_Checkpointer.reset();
  sqlite3_wal_hook(
      m_Db,
      [](void* self, sqlite3*, const char*, int pages) {
        static_cast<PreferenceStore*>(self)->m_LogPages = pages;
        return SQLITE_OK;
      },
      this);
  return true;
}

PreferenceStore::LockResult PreferenceStore::TakeLock(const std::string& path) {
  // One running copy per data folder: the lock lasts as long as the store is open and goes with
  // the process, however it ends.
  const std::string lockPath = path + ".lock";
  m_LockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (m_LockFd < 0) {
    // Something that is not a file in the lock's place (a folder, say) would leave the folder
    // unguarded: two copies of the game could then save over each other.
    std::error_code ec;
    if (fs::exists(lockPath, ec) && !fs::is_regular_file(lockPath, ec)) return LockResult::NotAFile;
    return LockResult::Taken;  // a folder we cannot write to: opening the database will say more
  }
  if (flock(m_LockFd, LOCK_EX | LOCK_NB) == 0) return LockResult::Taken;
  ::close(m_LockFd);
  m_LockFd = -1;
  return LockResult::HeldElsewhere;
}

bool PreferenceStore::Open(const std::string& path) {
  Close();
  m_Path = path;
  m_MovedAside.clear();
  m_NotKept.clear();
  m_InUseElsewhere = false;
  m_UnkeptSaves = 0;
  m_Commits = 0;
  m_Failing = false;
  m_SaveError.clear();
  m_Values.clear();
  std::error_code ec;
  if (fs::path(path).has_parent_path()) fs::create_directories(fs::path(path).parent_path(), ec);
  switch (TakeLock(path)) {
    case LockResult::Taken:
      break;
    case LockResult::HeldElsewhere:
      m_InUseElsewhere = true;
      RunInMemory("the data folder is in use by another running copy of the game");
      return false;
    case LockResult::NotAFile:
      RunInMemory(path + ".lock is not a file, so the game cannot make sure it is the only copy saving here; "
                  "remove it to save again");
      return false;
  }
  // Something that is not a file where the database belongs is no database of ours.
  if (fs::exists(path, ec) && !fs::is_regular_file(path, ec)) {
    MoveAside("it is not a file");
    std::string error;
    int code = SQLITE_OK;
    if (!m_MovedAside.empty() && TryOpen(path, error, code)) return false;
    CloseDatabase();
    RunInMemory(m_MovedAside.empty() ? "it is not a file and could not be moved aside" : error);
    return false;
  }
  std::string error;
  int code = SQLITE_OK;
  if (TryOpen(path, error, code)) return true;
  CloseDatabase();
  if (IsNotADatabase(code)) {
    MoveAside(error);
    std::string again;
    if (!m_MovedAside.empty() && TryOpen(path, again, code)) return false;
    CloseDatabase();
    if (!m_MovedAside.empty()) error = again;
  }
  RunInMemory(error);
  return false;
}

bool PreferenceStore::ReadOnly(const std::string& path, bool mayReadImmutable) {
  std::string error;
  if (SelectAll(FileUri(path, "mode=ro"), SQLITE_OPEN_READONLY, m_Values, error)) return true;
  // An ordinary read needs the log's shared index beside the file, which a full disk may not let
  // SQLite make. With nobody else writing the file (this copy holds the folder), it can be read as
  // it stands; only what is still in the write-ahead log, and not yet in the file, is missed.
  if (!mayReadImmutable) return false;
  if (!SelectAll(FileUri(path, "immutable=1"), SQLITE_OPEN_READONLY, m_Values, error)) return false;
  std::error_code ec;
  if (fs::file_size(path + "-wal", ec) > 0 && !ec)
    Log::Warning("The preference store at " + path + " was read without its write-ahead log (" + path +
                 "-wal): the last saves before the game closed may not show.");
  return true;
}

std::optional<std::map<std::string, std::string>> PreferenceStore::ReadRecords(const std::string& path,
                                                                               std::string& error) {
  std::error_code ec;
  const fs::path file(path);
  if (file.has_parent_path() && !fs::is_directory(file.parent_path(), ec)) {
    error = "there is no data folder " + file.parent_path().string();
    return std::nullopt;
  }
  if (!fs::exists(file, ec)) {
    error = "there is no saved progress at " + path;
    return std::nullopt;
  }
  if (!fs::is_regular_file(file, ec)) {
    error = path + " is not a file";
    return std::nullopt;
  }
  std::map<std::string, std::string> records;
  // A game running on the folder (or one that ended without closing) has the log and its index
  // beside the file: read with them, for its latest saves. Without them, an ordinary read would
  // create both; the file alone holds everything then, and is read as it stands.
  // When the ordinary read fails all the same (a full disk gives its index no room), the file as it
  // stands is better than nothing.
  const bool logBeside = Exists(path + "-wal") || Exists(path + "-shm");
  if (logBeside && SelectAll(FileUri(path, "mode=ro"), SQLITE_OPEN_READONLY, records, error)) return records;
  std::string asItStands;
  if (!SelectAll(FileUri(path, "immutable=1"), SQLITE_OPEN_READONLY, records, asItStands)) {
    if (!logBeside) error = asItStands;
    return std::nullopt;
  }
  return records;
}

void PreferenceStore::RunInMemory(const std::string& reason) {
  m_Values.clear();
  m_Dirty.clear();
  m_DeleteAll = false;
  m_NotKept = reason;
  std::error_code ec;
  // Play on with what the file holds, if it can be read at all; it is never written.
  m_Read = m_MovedAside.empty() && fs::is_regular_file(m_Path, ec) && ReadOnly(m_Path, m_LockFd >= 0);
  if (!m_Read) m_Values.clear();
  Log::Error("The preference store at " + m_Path + " cannot be used (" + reason + "). " +
             (m_MovedAside.empty() ? "The file is left as it is. " : "") +
             (m_Read ? "This session plays on the progress saved there, in memory only: nothing it does is saved."
                     : "Progress is kept in memory only for this session: nothing is saved."));
}

void PreferenceStore::MoveAside(const std::string& reason) {
  std::error_code ec;
  if (!fs::exists(m_Path, ec)) return;
  const std::string aside = FreeAsideName(m_Path);
  fs::rename(m_Path, aside, ec);
  if (ec) {
    Log::Error("The preference store at " + m_Path + " cannot be read (" + reason +
               ") and could not be moved aside (" + ec.message() + "); it is left untouched.");
    return;
  }
  // The journal files belong to the old database: keep them with it.
  for (const char* suffix : {"-wal", "-shm"}) {
    std::error_code ignored;
    if (fs::exists(m_Path + suffix, ignored)) fs::rename(m_Path + suffix, aside + suffix, ignored);
  }
  m_MovedAside = aside;
  Log::Error("The preference store at " + m_Path + " cannot be read (" + reason + "). It was moved to " +
             aside + " and the game starts with empty progress.");
}

bool PreferenceStore::Step(sqlite3_stmt* stmt, std::string& error) {
  const int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  if (rc == SQLITE_DONE) return true;
  error = Describe(m_Db);
  return false;
}

void PreferenceStore::CloseDatabase() {
  m_Checkpointer.reset();
  for (sqlite3_stmt* stmt : {m_Upsert, m_Delete, m_Begin, m_Commit})
    if (stmt) sqlite3_finalize(stmt);
  m_Upsert = m_Delete = m_Begin = m_Commit = nullptr;
  if (m_Db) sqlite3_close(m_Db);
  m_Db = nullptr;
}

void PreferenceStore::Close() {
  // A save that failed is tried once more before the file is let go.
  if (m_Db && m_Failing && !Save())
    Log::Error("Progress since the last save that worked is not kept: the preference store at " + m_Path +
               " could not be written.");
  CloseDatabase();
  if (m_LockFd >= 0) ::close(m_LockFd);
  m_LockFd = -1;
}

std::optional<std::string> PreferenceStore::Get(const std::string& key) const {
  auto it = m_Values.find(key);
  if (it == m_Values.end()) return std::nullopt;
  return it->second;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& fallback) const {
  auto it = m_Values.find(key);
  return it == m_Values.end() ? fallback : it->second;
}

void PreferenceStore::SetString(const std::string& key, std::string value) {
  m_Values[key] = std::move(value);
  m_Dirty.insert(key);
}

void PreferenceStore::DeleteKey(const std::string& key) {
  if (m_Values.erase(key)) m_Dirty.insert(key);
}

void PreferenceStore::DeleteAll() {
  m_Values.clear();
  m_Dirty.clear();
  m_DeleteAll = true;
}

std::vector<std::string> PreferenceStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(m_Values.size());
  for (auto& [k, v] : m_Values) keys.push_back(k);
  return keys;
}

uint64_t PreferenceStore::LogBytes() const {
  std::error_code ec;
  const auto size = fs::file_size(m_Path + "-wal", ec);
  return ec ? 0 : size;
}

bool PreferenceStore::Write(std::string& error) {
  // The common save is one record (the wallet, after a pickup or a payment): one statement is its
  // own transaction, committed as it ends or not at all, without a BEGIN and a COMMIT around it.
  const bool alone = !m_DeleteAll && m_Dirty.size() == 1;
  if (!alone && !Step(m_Begin, error)) return false;
  bool ok = !m_DeleteAll || Exec("DELETE FROM preferences", error);
  for (auto it = m_Dirty.begin(); ok && it != m_Dirty.end(); ++it) {
    auto value = m_Values.find(*it);
    sqlite3_stmt* stmt = value == m_Values.end() ? m_Delete : m_Upsert;
    sqlite3_reset(stmt);
    sqlite3_bind_text(stmt, 1, it->data(), static_cast<int>(it->size()), SQLITE_STATIC);
    if (value != m_Values.end())
      sqlite3_bind_text(stmt, 2, value->second.data(), static_cast<int>(value->second.size()),
                        SQLITE_STATIC);
    if (sqlite3_step(stmt) != SQLITE_DONE) {
      error = Describe(m_Db);
      ok = false;
    }
    sqlite3_reset(stmt);
  }
  if (alone) return ok;
  if (ok && Step(m_Commit, error)) return true;
  std::string ignored;
  if (!sqlite3_get_autocommit(m_Db)) Exec("ROLLBACK", ignored);
  return false;
}

void PreferenceStore::SaveFailed(const std::string& error) {
  ++m_UnkeptSaves;
  if (m_Failing) return;  // said once; the rest are counted
  m_Failing = true;
  if (m_SaveError.empty()) m_SaveError = error;
  Log::Error("Saving progress to " + m_Path + " failed (" + error +
             "). The game goes on and tries again at every save; until one works, progress is not kept.");
}

bool PreferenceStore::Save() {
  if (!m_Db) {
    if (!m_NotKept.empty() && HasPendingChanges()) ++m_UnkeptSaves;
    m_Dirty.clear();
    m_DeleteAll = false;
    return true;
  }
  std::string error;
  if (!Write(error)) {
    SaveFailed(error);
    return false;
  }
  if (m_Failing) {
    m_Failing = false;
    Log::Warning("Saving progress to " + m_Path + " works again after " + std::to_string(m_UnkeptSaves) +
                 " failed saves; everything is on disk now.");
  }
  m_Dirty.clear();
  m_DeleteAll = false;
  ++m_Commits;
  FrameLoop::FilesChanged();
  if (m_Checkpointer) m_Checkpointer->Committed();
  // The checkpointer never caught up with the saves: fold the log in here, so that the next commit
  // starts it over.
  if (m_LogPages > kLogPagesLimit) {
    m_LogPages = 0;
    sqlite3_wal_checkpoint_v2(m_Db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  }
  return true;
}
