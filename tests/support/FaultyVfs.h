#pragma once
// FaultyVfs: a SQLite file layer over the real one that fails on request, the way a full disk, a
// read-only or unreadable file or a failing disk would. Tests install it as SQLite's default while
// a FaultyVfs::Scope lives; with no fault set, every call goes straight through. Root ignores file
// permissions and a small full disk needs a mount, so faults are made here instead.
#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <cstring>

class FaultyVfs {
 public:
  enum class Fault {
    None,
    DiskFull,    // every write and every growth of a file (or of the log's shared index) fails
    CannotOpen,  // the database cannot be opened at all (no permission to read it)
    ReadOnly,    // the database file opens, but only for reading (a read-only file)
    ReadError,   // reading the database fails with an I/O error
  };

  // Installs the layer for as long as the scope lives; faults start at None.
  class Scope {
   public:
    Scope() {
      Install();
      Set(Fault::None);
    }
    ~Scope() {
      Set(Fault::None);
      sqlite3_vfs_unregister(&Vfs());
      sqlite3_vfs_register(Real(), 1);
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
  };

  static void Set(Fault fault) {
    Later() = 0;
    Lasting() = 0;
    Current() = fault;
  }
  // The fault begins after this many more writes have gone through (a disk that fills up in play).
  static void SetAfterWrites(Fault fault, int writes) {
    Current() = Fault::None;
    Pending() = fault;
    Later() = writes;
  }
  // The same, and the fault clears by itself after failing this many writes (a disk that fills
  // up and then has room again).
  static void SetForWrites(Fault fault, int after, int failing) {
    SetAfterWrites(fault, after);
    Lasting() = failing;
  }
  static Fault Get() { return Current(); }

 private:
  struct File {
    sqlite3_file base;
    sqlite3_file* real;  // the real layer's file, allocated right after this one
  };

  static std::atomic<Fault>& Current() {
    static std::atomic<Fault> fault{Fault::None};
    return fault;
  }
  static std::atomic<Fault>& Pending() {
    static std::atomic<Fault> fault{Fault::None};
    return fault;
  }
  static std::atomic<int>& Later() {
    static std::atomic<int> writes{0};
    return writes;
  }
  static std::atomic<int>& Lasting() {
    static std::atomic<int> writes{0};
    return writes;
  }
  static sqlite3_vfs*& RealSlot() {
    static sqlite3_vfs* real = nullptr;
    return real;
  }
  static sqlite3_vfs* Real() { return RealSlot(); }
  static sqlite3_file* R(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
  // A real full disk leaves ENOSPC behind, which SQLite hands on as the failure's system error.
  static int Full(int code) {
    errno = ENOSPC;
    return code;
  }

  static void Install() {
    if (!RealSlot()) RealSlot() = sqlite3_vfs_find(nullptr);
    sqlite3_vfs& vfs = Vfs();
    vfs = *Real();
    vfs.zName = "faulty";
    vfs.szOsFile = static_cast<int>(sizeof(File)) + Real()->szOsFile;
    vfs.pAppData = nullptr;
    vfs.xOpen = Open;
    vfs.xDelete = [](sqlite3_vfs*, const char* name, int sync) { return Real()->xDelete(Real(), name, sync); };
    vfs.xAccess = [](sqlite3_vfs*, const char* name, int flags, int* out) {
      return Real()->xAccess(Real(), name, flags, out);
    };
    vfs.xFullPathname = [](sqlite3_vfs*, const char* name, int n, char* out) {
      return Real()->xFullPathname(Real(), name, n, out);
    };
    vfs.xDlOpen = [](sqlite3_vfs*, const char* name) { return Real()->xDlOpen(Real(), name); };
    vfs.xDlError = [](sqlite3_vfs*, int n, char* out) { Real()->xDlError(Real(), n, out); };
    vfs.xDlSym = [](sqlite3_vfs*, void* h, const char* s) { return Real()->xDlSym(Real(), h, s); };
    vfs.xDlClose = [](sqlite3_vfs*, void* h) { Real()->xDlClose(Real(), h); };
    vfs.xRandomness = [](sqlite3_vfs*, int n, char* out) { return Real()->xRandomness(Real(), n, out); };
    vfs.xSleep = [](sqlite3_vfs*, int us) { return Real()->xSleep(Real(), us); };
    vfs.xCurrentTime = [](sqlite3_vfs*, double* t) { return Real()->xCurrentTime(Real(), t); };
    vfs.xGetLastError = [](sqlite3_vfs*, int n, char* out) { return Real()->xGetLastError(Real(), n, out); };
    vfs.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* t) { return Real()->xCurrentTimeInt64(Real(), t); };
    vfs.xSetSystemCall = [](sqlite3_vfs*, const char* n, sqlite3_syscall_ptr p) {
      return Real()->xSetSystemCall(Real(), n, p);
    };
    vfs.xGetSystemCall = [](sqlite3_vfs*, const char* n) { return Real()->xGetSystemCall(Real(), n); };
    vfs.xNextSystemCall = [](sqlite3_vfs*, const char* n) { return Real()->xNextSystemCall(Real(), n); };
    sqlite3_vfs_register(&vfs, 1);
  }

  static sqlite3_vfs& Vfs() {
    static sqlite3_vfs vfs{};
    return vfs;
  }

  static const sqlite3_io_methods* Methods() {
    static const sqlite3_io_methods methods = {
        3,
        [](sqlite3_file* f) {
          const int rc = R(f)->pMethods ? R(f)->pMethods->xClose(R(f)) : SQLITE_OK;
          f->pMethods = nullptr;
          return rc;
        },
        [](sqlite3_file* f, void* out, int n, sqlite3_int64 at) {
          if (Get() == Fault::ReadError) return SQLITE_IOERR_READ;
          return R(f)->pMethods->xRead(R(f), out, n, at);
        },
        [](sqlite3_file* f, const void* in, int n, sqlite3_int64 at) {
          if (Later() > 0 && --Later() == 0) Current() = Pending().load();
          if (Get() == Fault::DiskFull) {
            if (Lasting() > 0 && --Lasting() == 0) Current() = Fault::None;
            return Full(SQLITE_FULL);
          }
          return R(f)->pMethods->xWrite(R(f), in, n, at);
        },
        [](sqlite3_file* f, sqlite3_int64 size) {
          if (Get() == Fault::DiskFull) return Full(SQLITE_FULL);
          return R(f)->pMethods->xTruncate(R(f), size);
        },
        [](sqlite3_file* f, int flags) { return R(f)->pMethods->xSync(R(f), flags); },
        [](sqlite3_file* f, sqlite3_int64* size) { return R(f)->pMethods->xFileSize(R(f), size); },
        [](sqlite3_file* f, int lock) { return R(f)->pMethods->xLock(R(f), lock); },
        [](sqlite3_file* f, int lock) { return R(f)->pMethods->xUnlock(R(f), lock); },
        [](sqlite3_file* f, int* out) { return R(f)->pMethods->xCheckReservedLock(R(f), out); },
        [](sqlite3_file* f, int op, void* arg) {
          // Size hints grow the file ahead of writes: on a full disk they fail too.
          if (op == SQLITE_FCNTL_SIZE_HINT && Get() == Fault::DiskFull) return Full(SQLITE_FULL);
          return R(f)->pMethods->xFileControl(R(f), op, arg);
        },
        [](sqlite3_file* f) { return R(f)->pMethods->xSectorSize(R(f)); },
        [](sqlite3_file* f) { return R(f)->pMethods->xDeviceCharacteristics(R(f)); },
        [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
          // The shared index beside a log in WAL mode cannot grow on a full disk either.
          if (extend && Get() == Fault::DiskFull) return Full(SQLITE_IOERR_SHMSIZE);
          return R(f)->pMethods->xShmMap(R(f), page, size, extend, out);
        },
        [](sqlite3_file* f, int offset, int n, int flags) { return R(f)->pMethods->xShmLock(R(f), offset, n, flags); },
        [](sqlite3_file* f) { R(f)->pMethods->xShmBarrier(R(f)); },
        [](sqlite3_file* f, int del) { return R(f)->pMethods->xShmUnmap(R(f), del); },
        [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
          // No memory-mapped reads: every read goes through xRead, where faults are made.
          *out = nullptr;
          (void)f;
          (void)at;
          (void)n;
          return SQLITE_OK;
        },
        [](sqlite3_file* f, sqlite3_int64 at, void* p) {
          (void)f;
          (void)at;
          (void)p;
          return SQLITE_OK;
        },
    };
    return &methods;
  }

  static int Open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = reinterpret_cast<File*>(f);
    file->base.pMethods = nullptr;
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    const bool mainDb = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    if (Get() == Fault::CannotOpen && mainDb) return SQLITE_CANTOPEN;
    if (Get() == Fault::ReadOnly && mainDb) {
      flags &= ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
      flags |= SQLITE_OPEN_READONLY;
    }
    const int rc = Real()->xOpen(Real(), name, file->real, flags, outFlags);
    if (file->real->pMethods) file->base.pMethods = Methods();
    return rc;
  }
};
