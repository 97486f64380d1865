#pragma once

// Which threads take a store's writers' lock or its log's write-back lock,
// seen from SQLite's file layer. For tests that link SQLiteCpp.

#include <sqlite3.h>

#include <atomic>
#include <thread>

namespace qbtest {

// While one exists, every store connection opened goes through it; it counts
// the tries at the two locks of a store's log, on the main thread (the one
// that made the probe) and on any other.
class StoreLockProbe
{
public:
    struct Counts {
        std::atomic<int> onMain{0};
        std::atomic<int> elsewhere{0};
    };
    Counts writes;       // the writers' lock: a transaction that writes
    Counts writeBacks;   // the checkpoint lock: the log written back into the store file

    StoreLockProbe()
    {
        self() = this;
        m_main = std::this_thread::get_id();
        m_real = sqlite3_vfs_find(nullptr);
        m_vfs = *m_real;
        m_vfs.zName = "qbtest-lock-probe";
        m_vfs.szOsFile = int(sizeof(File)) + m_real->szOsFile;
        m_vfs.pAppData = this;
        m_vfs.xOpen = &open;
        sqlite3_vfs_register(&m_vfs, 1);
    }
    ~StoreLockProbe()
    {
        sqlite3_vfs_register(m_real, 1);
        sqlite3_vfs_unregister(&m_vfs);
        self() = nullptr;
    }
    StoreLockProbe(const StoreLockProbe &) = delete;
    StoreLockProbe &operator=(const StoreLockProbe &) = delete;

    void clear()
    {
        for (Counts *c : {&writes, &writeBacks}) {
            c->onMain = 0;
            c->elsewhere = 0;
        }
    }

private:
    struct File {
        sqlite3_file base;
        sqlite3_file *real;
    };
    static StoreLockProbe *&self()
    {
        static StoreLockProbe *probe = nullptr;
        return probe;
    }
    static sqlite3_file *real(sqlite3_file *f) { return reinterpret_cast<File *>(f)->real; }

    void count(int offset)
    {
        // The log's first two locks: the writers' (0) and the checkpoint's (1).
        Counts *c = offset == 0 ? &writes : offset == 1 ? &writeBacks : nullptr;
        if (c)
            ++(std::this_thread::get_id() == m_main ? c->onMain : c->elsewhere);
    }

    static int open(sqlite3_vfs *vfs, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags)
    {
        auto *probe = static_cast<StoreLockProbe *>(vfs->pAppData);
        auto *f = reinterpret_cast<File *>(file);
        f->real = reinterpret_cast<sqlite3_file *>(f + 1);
        const int rc = probe->m_real->xOpen(probe->m_real, name, f->real, flags, outFlags);
        f->base.pMethods = f->real->pMethods ? &methods() : nullptr;
        return rc;
    }

    static const sqlite3_io_methods &methods()
    {
        static const sqlite3_io_methods m = {
            3,
            [](sqlite3_file *f) { return real(f)->pMethods->xClose(real(f)); },
            [](sqlite3_file *f, void *b, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), b, n, o); },
            [](sqlite3_file *f, const void *b, int n, sqlite3_int64 o) {
                return real(f)->pMethods->xWrite(real(f), b, n, o);
            },
            [](sqlite3_file *f, sqlite3_int64 s) { return real(f)->pMethods->xTruncate(real(f), s); },
            [](sqlite3_file *f, int flags) { return real(f)->pMethods->xSync(real(f), flags); },
            [](sqlite3_file *f, sqlite3_int64 *s) { return real(f)->pMethods->xFileSize(real(f), s); },
            [](sqlite3_file *f, int l) { return real(f)->pMethods->xLock(real(f), l); },
            [](sqlite3_file *f, int l) { return real(f)->pMethods->xUnlock(real(f), l); },
            [](sqlite3_file *f, int *r) { return real(f)->pMethods->xCheckReservedLock(real(f), r); },
            [](sqlite3_file *f, int op, void *a) { return real(f)->pMethods->xFileControl(real(f), op, a); },
            [](sqlite3_file *f) { return real(f)->pMethods->xSectorSize(real(f)); },
            [](sqlite3_file *f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); },
            [](sqlite3_file *f, int p, int s, int e, void volatile **m) {
                return real(f)->pMethods->xShmMap(real(f), p, s, e, m);
            },
            [](sqlite3_file *f, int offset, int n, int flags) {
                if (self() && (flags & SQLITE_SHM_LOCK) && (flags & SQLITE_SHM_EXCLUSIVE))
                    self()->count(offset);
                return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
            },
            [](sqlite3_file *f) { real(f)->pMethods->xShmBarrier(real(f)); },
            [](sqlite3_file *f, int d) { return real(f)->pMethods->xShmUnmap(real(f), d); },
            [](sqlite3_file *f, sqlite3_int64 o, int n, void **p) { return real(f)->pMethods->xFetch(real(f), o, n, p); },
            [](sqlite3_file *f, sqlite3_int64 o, void *p) { return real(f)->pMethods->xUnfetch(real(f), o, p); },
        };
        return m;
    }

    std::thread::id m_main;
    sqlite3_vfs *m_real = nullptr;
    sqlite3_vfs m_vfs{};
};

} // namespace qbtest
