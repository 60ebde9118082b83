#pragma once
// PreferenceStore: the device's key-value store of text records, kept in a SQLite database (WAL).
// Reads come from memory; writes are held until Save(), which commits everything changed since the
// last Save() in one transaction, so a record is durable against a crash of the game once Save()
// has returned. A database that cannot be opened or read is moved aside (never deleted) and the game
// goes on with an empty store.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class PreferenceStore {
 public:
  PreferenceStore();  // an empty store in memory only; Save() keeps nothing
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // Opens (or creates) the database at path. False when the file could not be used: it was moved
  // aside (see MovedAsidePath) or, failing that, the store runs in memory for this session.
  bool Open(const std::string& path);
  void Close();
  bool IsPersistent() const { return m_Db != nullptr; }
  const std::string& Path() const { return m_Path; }
  const std::string& MovedAsidePath() const { return m_MovedAside; }

  bool HasKey(const std::string& key) const { return m_Values.count(key) != 0; }
  std::optional<std::string> Get(const std::string& key) const;
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  void SetString(const std::string& key, std::string value);
  void DeleteKey(const std::string& key);
  void DeleteAll();
  std::vector<std::string> Keys() const;  // in key order
  size_t Count() const { return m_Values.size(); }

  // Writes every change since the last Save() in one committed transaction. False (with the error
  // logged) when the write failed; the changes stay pending and the next Save() tries again.
  bool Save();
  bool HasPendingChanges() const { return m_DeleteAll || !m_Dirty.empty(); }

  // The store the game uses; set by the application at start-up, empty in memory until then.
  static PreferenceStore& Current();
  static void SetCurrent(PreferenceStore* store);

 private:
  bool TryOpen(const std::string& path, std::string& error);
  void MoveAside(const std::string& reason);
  bool Exec(const char* sql, std::string& error);

  std::map<std::string, std::string> m_Values;
  std::set<std::string> m_Dirty;  // keys set or deleted since the last save
  bool m_DeleteAll = false;
  std::string m_Path;
  std::string m_MovedAside;
  sqlite3* m_Db = nullptr;
  sqlite3_stmt* m_Upsert = nullptr;
  sqlite3_stmt* m_Delete = nullptr;
  sqlite3_stmt* m_Begin = nullptr;
  sqlite3_stmt* m_Commit = nullptr;
  bool Step(sqlite3_stmt* stmt, std::string& error);
  class Checkpointer;
  std::unique_ptr<Checkpointer> m_Checkpointer;
  static inline PreferenceStore* s_Current = nullptr;
};
