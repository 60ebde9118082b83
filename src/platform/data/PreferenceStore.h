#pragma once
// PreferenceStore: the device's key-value store of text records, kept in a SQLite database (WAL).
// Reads come from memory; writes are held until Save(), which commits everything changed since the
// last Save() in one transaction, so a record is durable against a crash of the game once Save()
// has returned.
//
// What can go wrong, and what the store does about it:
// - the file is not a database, or fails its integrity check: it is moved aside (never deleted) and
//   the game goes on with an empty store;
// - any other trouble opening it (no permission, a read-only or full disk, an I/O error): the file
//   stays where it is, untouched; what can be read of it is played on in memory, nothing is saved,
//   and the log says so once (a full disk as "disk full"). Where an ordinary read cannot be had
//   (a full disk leaves no room for the log's index) the file is read as it stands;
// - another running copy of the game holds the data folder, or something that is not a file stands
//   where its lock file belongs: the same, in memory only;
// - a save fails (a full disk): the first failure is logged, later ones are counted; the changes
//   stay pending and every later Save() tries them again.
#include <map>
#include <memory>
#include <cstdint>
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
  // aside (see MovedAsidePath), or the store runs in memory for this session (see NotKeptReason).
  bool Open(const std::string& path);
  // Writes what is still pending (a save that failed), then lets go of the file.
  void Close();
  bool IsPersistent() const { return m_Db != nullptr; }
  const std::string& Path() const { return m_Path; }
  const std::string& MovedAsidePath() const { return m_MovedAside; }
  // Why this session's progress does not reach the disk: "" while it does (and for a store that
  // was never opened).
  const std::string& NotKeptReason() const { return m_NotKept; }
  // Another running copy of the game holds the data folder.
  bool InUseElsewhere() const { return m_InUseElsewhere; }
  // The records came from the file (also when the store then runs in memory).
  bool WasRead() const { return m_Read; }

  bool HasKey(const std::string& key) const { return m_Values.count(key) != 0; }
  std::optional<std::string> Get(const std::string& key) const;
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  void SetString(const std::string& key, std::string value);
  void DeleteKey(const std::string& key);
  void DeleteAll();
  std::vector<std::string> Keys() const;  // in key order
  size_t Count() const { return m_Values.size(); }

  // Writes every change since the last Save() in one committed transaction. False when the write
  // failed; the changes stay pending and the next Save() tries again. A store in memory only
  // answers true: there is nothing it could do better.
  bool Save();
  bool HasPendingChanges() const { return m_DeleteAll || !m_Dirty.empty(); }
  // Transactions committed since the store was opened.
  int Commits() const { return m_Commits; }
  // Saves that did not reach the disk in this session: failed writes, and every save of a store
  // that runs in memory because its file could not be used.
  int UnkeptSaves() const { return m_UnkeptSaves; }
  // The last save failed: what changed since the last save that worked is not on disk.
  bool IsFailing() const { return m_Failing; }
  // What the first of the failed saves said ("database or disk is full").
  const std::string& SaveError() const { return m_SaveError; }
  // The bytes of the write-ahead log beside the database now.
  uint64_t LogBytes() const;

  // The records of the database at path, read without taking the folder's lock and without
  // creating or changing anything (no folder, no file, no log): a look from outside, as
  // `pumped save dump` takes while a game may be playing. Nothing when there is no such folder or
  // file, or it cannot be read; error says which.
  static std::optional<std::map<std::string, std::string>> ReadRecords(const std::string& path, std::string& error);

  // The store the game uses; set by the application at start-up, empty in memory until then.
  static PreferenceStore& Current();
  static void SetCurrent(PreferenceStore* store);

 private:
  bool TryOpen(const std::string& path, std::string& error, int& code);
  void RunInMemory(const std::string& reason);
  // Reads the records without writing; an immutable read (the file as it stands, without its
  // write-ahead log) only when allowed, that is while no other copy can be writing the file.
  bool ReadOnly(const std::string& path, bool mayReadImmutable);
  void MoveAside(const std::string& reason);
  bool Exec(const char* sql, std::string& error, int* code = nullptr);
  bool Step(sqlite3_stmt* stmt, std::string& error);
  bool Write(std::string& error);
  void CloseDatabase();
  enum class LockResult { Taken, HeldElsewhere, NotAFile };
  LockResult TakeLock(const std::string& path);
  void SaveFailed(const std::string& error);

  std::map<std::string, std::string> m_Values;
  std::set<std::string> m_Dirty;  // keys set or deleted since the last save
  bool m_DeleteAll = false;
  std::string m_Path;
  std::string m_MovedAside;
  std::string m_NotKept;
  std::string m_SaveError;
  bool m_InUseElsewhere = false;
  bool m_Read = false;
  int m_UnkeptSaves = 0;
  int m_Commits = 0;
  bool m_Failing = false;  // the last save failed; the next success says so
  int m_LockFd = -1;
  int m_LogPages = 0;  // pages in the write-ahead log after the last commit
  sqlite3* m_Db = nullptr;
  sqlite3_stmt* m_Upsert = nullptr;
  sqlite3_stmt* m_Delete = nullptr;
  sqlite3_stmt* m_Begin = nullptr;
  sqlite3_stmt* m_Commit = nullptr;
  class Checkpointer;
  std::unique_ptr<Checkpointer> m_Checkpointer;
  static inline PreferenceStore* s_Current = nullptr;
};
