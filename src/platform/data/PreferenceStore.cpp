#include "platform/data/PreferenceStore.h"

#include <sqlite3.h>

#include <chrono>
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

bool PreferenceStore::Exec(const char* sql, std::string& error) {
  char* message = nullptr;
  if (sqlite3_exec(m_Db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  error = message ? message : sqlite3_errmsg(m_Db);
  sqlite3_free(message);
  return false;
}

bool PreferenceStore::TryOpen(const std::string& path, std::string& error) {
  m_Values.clear();
  m_Dirty.clear();
  m_DeleteAll = false;
  if (sqlite3_open_v2(path.c_str(), &m_Db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    error = m_Db ? sqlite3_errmsg(m_Db) : "out of memory";
    return false;
  }
  sqlite3_busy_timeout(m_Db, 2000);
  // Small pages: a save rewrites one page of the log, and our records are small.
  if (!Exec("PRAGMA page_size=1024;", error)) return false;
  if (!Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", error)) return false;
  if (!Exec("CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)",
            error))
    return false;

  sqlite3_stmt* check = nullptr;
  if (sqlite3_prepare_v2(m_Db, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(m_Db);
    return false;
  }
  std::string verdict;
  if (sqlite3_step(check) == SQLITE_ROW)
    verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
  sqlite3_finalize(check);
  if (verdict != "ok") {
    error = "integrity check failed: " + (verdict.empty() ? std::string(sqlite3_errmsg(m_Db)) : verdict);
    return false;
  }

  sqlite3_stmt* all = nullptr;
  if (sqlite3_prepare_v2(m_Db, "SELECT key, value FROM preferences", -1, &all, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(m_Db);
    return false;
  }
  int rc;
  while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
    const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
    const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(all, 1));
    m_Values[k ? k : ""] = v ? v : "";
  }
  sqlite3_finalize(all);
  if (rc != SQLITE_DONE) {
    error = sqlite3_errmsg(m_Db);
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
    error = sqlite3_errmsg(m_Db);
    return false;
  }
  // Checkpoints run on the checkpointer's thread; without one, SQLite does them as it commits.
  m_Checkpointer = std::make_unique<Checkpointer>(path);
  if (m_Checkpointer->IsRunning())
    sqlite3_wal_autocheckpoint(m_Db, 0);
  else
    m_Checkpointer.reset();
  return true;
}

bool PreferenceStore::Open(const std::string& path) {
  Close();
  m_Path = path;
  m_MovedAside.clear();
  std::error_code ec;
  if (fs::path(path).has_parent_path()) fs::create_directories(fs::path(path).parent_path(), ec);
  std::string error;
  if (TryOpen(path, error)) return true;
  const int code = m_Db ? sqlite3_errcode(m_Db) & 0xff : SQLITE_CANTOPEN;
  Close();
  if (code == SQLITE_BUSY || code == SQLITE_LOCKED) {
    // Another running copy of the game holds it: a healthy file, never to be moved.
    m_Values.clear();
    Log::Error("The preference store at " + path + " is in use by another program (" + error +
               "); progress is kept in memory only for this session.");
    return false;
  }
  MoveAside(error);
  if (!m_MovedAside.empty() && TryOpen(path, error)) return false;
  Close();
  m_Values.clear();
  Log::Error("The preference store at " + path + " cannot be used (" + error +
             "); progress is kept in memory only for this session.");
  return false;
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
  error = sqlite3_errmsg(m_Db);
  return false;
}

void PreferenceStore::Close() {
  m_Checkpointer.reset();
  for (sqlite3_stmt* stmt : {m_Upsert, m_Delete, m_Begin, m_Commit})
    if (stmt) sqlite3_finalize(stmt);
  m_Upsert = m_Delete = m_Begin = m_Commit = nullptr;
  if (m_Db) sqlite3_close(m_Db);
  m_Db = nullptr;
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

bool PreferenceStore::Save() {
  if (!m_Db) {
    m_Dirty.clear();
    m_DeleteAll = false;
    return true;
  }
  std::string error;
  if (!Step(m_Begin, error)) {
    Log::Error("Saving preferences failed: " + error);
    return false;
  }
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
      error = sqlite3_errmsg(m_Db);
      ok = false;
    }
    sqlite3_reset(stmt);
  }
  if (ok && Step(m_Commit, error)) {
    if (m_Checkpointer) m_Checkpointer->Committed();
    m_Dirty.clear();
    m_DeleteAll = false;
    return true;
  }
  std::string ignored;
  Exec("ROLLBACK", ignored);
  Log::Error("Saving preferences failed: " + error);
  return false;
}
