#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <elf.h>
#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

// The i386 module must reach the C library's files and clocks through its 64-bit calls only.
// The 32-bit ones fail with EOVERFLOW as soon as a value does not fit 32 bits: a directory
// offset or inode number (readdir on ext4 under emulation, on XFS or btrfs), a file size or
// position past 2 GiB, a time after January 2038. Checked in the module's dynamic symbol
// table, where a single source file built without the 64-bit settings would show.

using namespace host;

namespace
{
    /** The calls that glibc replaces on 32-bit x86 once _FILE_OFFSET_BITS=64 and _TIME_BITS=64
        are set (readdir by readdir64, stat64 by __stat64_time64, time by __time64, ...), as
        glibc 2.36's headers name them: found by building a program that calls each
        declared file and time function with and without the two settings. __xstat and its
        kin are the stat entry points of glibc before 2.33.
    */
    const std::set<std::string> narrowCalls {
        "__fxstat", "__fxstat64", "__fxstatat", "__fxstatat64", "__lxstat", "__lxstat64", "__xstat", "__xstat64",
        "adjtime", "alphasort", "clock_getres", "clock_gettime", "clock_nanosleep", "clock_settime", "creat",
        "ctime", "ctime_r", "difftime", "epoll_pwait2", "fallocate", "fcntl", "fcntl64", "fgetpos", "fopen",
        "freopen", "fseeko", "fsetpos", "fstat", "fstat64", "fstatat", "fstatat64", "fstatfs", "fstatvfs",
        "ftello", "ftruncate", "ftw", "ftw64", "futimens", "futimes", "getitimer", "getrlimit", "getrusage",
        "getsockopt", "gettimeofday", "glob", "glob64", "globfree", "globfree64", "gmtime", "gmtime_r", "ioctl",
        "localtime", "localtime_r", "lockf", "lseek", "lstat", "lstat64", "lutimes", "mkostemp", "mkstemp",
        "mkstemps", "mktime", "mmap", "nanosleep", "nftw", "nftw64", "open", "openat", "posix_fadvise",
        "posix_fallocate", "ppoll", "pread", "preadv", "prlimit", "pselect", "pthread_clockjoin_np",
        "pthread_cond_clockwait", "pthread_cond_timedwait", "pthread_mutex_clocklock", "pthread_mutex_timedlock",
        "pthread_rwlock_timedrdlock", "pthread_rwlock_timedwrlock", "pthread_timedjoin_np", "pwrite", "pwritev",
        "readdir", "readdir_r", "recvmmsg", "recvmsg", "scandir", "sched_rr_get_interval", "select",
        "sem_clockwait", "sem_timedwait", "sendfile", "sendmsg", "setitimer", "setrlimit", "setsockopt",
        "settimeofday", "shmctl", "sigtimedwait", "stat", "stat64", "statfs", "statvfs", "time", "timegm",
        "timer_gettime", "timer_settime", "timerfd_gettime", "timerfd_settime", "tmpfile", "truncate", "utime",
        "utimensat", "utimes", "versionsort", "wait3", "wait4"
    };

    template <typename T>
    bool readAt (const std::vector<uint8_t>& file, size_t offset, T& result)
    {
        if (offset > file.size() || file.size() - offset < sizeof (T))
            return false;

        std::memcpy (&result, file.data() + offset, sizeof (T));
        return true;
    }

    /** The names of the undefined symbols in a 32-bit ELF file's dynamic symbol table: what it
        takes from other libraries. Empty when the file is no 32-bit ELF file.
    */
    std::vector<std::string> importedSymbols (const std::vector<uint8_t>& file)
    {
        Elf32_Ehdr header {};

        if (! readAt (file, 0, header) || std::memcmp (header.e_ident, ELFMAG, SELFMAG) != 0
            || header.e_ident[EI_CLASS] != ELFCLASS32 || header.e_shentsize != sizeof (Elf32_Shdr))
            return {};

        auto section = [&] (size_t index)
        {
            Elf32_Shdr s {};
            return readAt (file, header.e_shoff + index * sizeof (Elf32_Shdr), s) ? s : Elf32_Shdr {};
        };

        std::vector<std::string> names;

        for (size_t i = 0; i < header.e_shnum; ++i)
        {
            const auto symbols = section (i);

            if (symbols.sh_type != SHT_DYNSYM || symbols.sh_entsize != sizeof (Elf32_Sym))
                continue;

            const auto strings = section (symbols.sh_link);

            for (size_t offset = 0; offset + sizeof (Elf32_Sym) <= symbols.sh_size; offset += sizeof (Elf32_Sym))
            {
                Elf32_Sym symbol {};

                if (! readAt (file, symbols.sh_offset + offset, symbol)
                    || symbol.st_shndx != SHN_UNDEF || symbol.st_name == 0 || symbol.st_name >= strings.sh_size)
                    continue;

                const auto start = (size_t) strings.sh_offset + symbol.st_name;
                const auto end = std::min ((size_t) strings.sh_offset + strings.sh_size, file.size());

                if (start < end)
                    names.emplace_back (reinterpret_cast<const char*> (file.data() + start),
                                        strnlen (reinterpret_cast<const char*> (file.data() + start), end - start));
            }
        }

        return names;
    }
}

TEST (ModuleImports, I386ModuleCallsOnlyTheWideFileAndTimeFunctions)
{
    const auto path = bundlePath() + "/Contents/i386-linux/Quelvar Brenmark.so";
    const auto module = readFile (path);

    if (module.empty())
        GTEST_SKIP() << "the bundle holds no i386 module: " << path;

    const auto imports = importedSymbols (module);
    ASSERT_NE (std::find (imports.begin(), imports.end(), "malloc"), imports.end())
        << "no dynamic symbol table read from " << path;

    std::string narrow;

    for (const auto& name : imports)
        if (narrowCalls.count (name) != 0)
            narrow += " " + name;

    EXPECT_TRUE (narrow.empty()) << "the i386 module calls the C library's 32-bit file or time functions:" << narrow;
}
