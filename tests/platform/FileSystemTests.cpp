#include "TemporaryFolder.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cstring>
#include <functional>
#include <set>
#include <utility>

// JUCE's file and folder helpers as this build compiles them, checked against the files each
// test makes itself. On 32-bit x86 they need the C library's 64-bit file offsets, inode
// numbers and times: its 32-bit readdir and stat fail with EOVERFLOW as soon as the kernel
// hands out a value that does not fit (every directory offset on ext4 under qemu-i386, inode
// numbers on XFS or btrfs, times after January 2038), and JUCE then sees empty folders and
// missing files: the editor, for one, finds no fonts.

namespace
{
    std::set<juce::String> namesIn (const juce::File& root, const juce::Array<juce::File>& files)
    {
        std::set<juce::String> names;

        for (const auto& file : files)
            names.insert (file.getRelativePathFrom (root));

        return names;
    }

    void makeFile (const juce::File& file)
    {
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithText (file.getFileName()));
    }

    /** 2040-01-01 and 2100-01-01, 00:00:00 UTC: past the end of a 32-bit time_t. */
    constexpr juce::int64 timesPast2038Ms[] = { 2208988800000LL, 4102444800000LL };
}

TEST (FileSystem, ListsTheFilesOfAFolder)
{
    brenmark_test::TemporaryFolder temporary ("brenmark-files");
    const auto& root = temporary.getFolder();

    for (auto* name : { "a.txt", "b.txt", "c.dat", "sub/d.txt", "sub/deeper/e.dat" })
        makeFile (root.getChildFile (name));

    struct Case
    {
        const char* what;
        int types;
        bool recursive;
        const char* pattern;
        std::set<juce::String> expected;
    };

    const Case cases[] = {
        { "files",              juce::File::findFiles,                false, "*",     { "a.txt", "b.txt", "c.dat" } },
        { "folders",            juce::File::findDirectories,          false, "*",     { "sub" } },
        { "everything, deep",   juce::File::findFilesAndDirectories,  true,  "*",     { "a.txt", "b.txt", "c.dat", "sub", "sub/d.txt",
                                                                                        "sub/deeper", "sub/deeper/e.dat" } },
        { "text files, deep",   juce::File::findFiles,                true,  "*.txt", { "a.txt", "b.txt", "sub/d.txt" } },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (namesIn (root, root.findChildFiles (c.types, c.recursive, c.pattern)), c.expected) << c.what;

        if (! c.recursive)
            EXPECT_EQ (root.getNumberOfChildFiles (c.types, c.pattern), (int) c.expected.size()) << c.what;
    }

    std::set<juce::String> iterated;

    for (const auto& entry : juce::RangedDirectoryIterator (root, true, "*", juce::File::findFilesAndDirectories))
    {
        iterated.insert (entry.getFile().getRelativePathFrom (root));
        EXPECT_EQ (entry.isDirectory(), entry.getFile().getFileName().indexOfChar ('.') < 0) << entry.getFile().getFullPathName();

        if (! entry.isDirectory())
            EXPECT_EQ (entry.getFileSize(), entry.getFile().getFileName().length());
    }

    EXPECT_EQ (iterated, cases[2].expected);
    EXPECT_TRUE (root.containsSubDirectories());

    EXPECT_TRUE (root.deleteRecursively());
    EXPECT_FALSE (root.exists());
}

TEST (FileSystem, SeesFilesAndFoldersDatedPast2038)
{
    // Dated by JUCE, and by the system's touch command: a file that some other program dated
    // must be seen as well, whatever time this build can write.
    struct Dating
    {
        const char* how;
        std::function<bool (const juce::File&, juce::int64)> setTime;
    };

    const Dating datings[] = {
        { "JUCE", [] (const juce::File& f, juce::int64 ms) { return f.setLastModificationTime (juce::Time (ms)); } },
        { "touch", [] (const juce::File& f, juce::int64 ms)
                   {
                       juce::ChildProcess touch;
                       return touch.start (juce::StringArray { "touch", "-m", "-d", "@" + juce::String (ms / 1000),
                                                               f.getFullPathName() }, 0)
                           && touch.waitForProcessToFinish (60000) && touch.getExitCode() == 0;
                   } },
    };

    for (const auto ms : timesPast2038Ms)
    {
        for (const auto& dating : datings)
        {
            SCOPED_TRACE ("dated " + std::to_string (ms) + " ms after 1970 by " + dating.how);

            brenmark_test::TemporaryFolder temporary ("brenmark-files");
            const auto folder = temporary.getFolder().getChildFile ("folder");
            const auto file = folder.getChildFile ("file.txt");
            makeFile (file);

            ASSERT_TRUE (dating.setTime (file, ms));
            ASSERT_TRUE (dating.setTime (folder, ms));

            EXPECT_EQ (file.getLastModificationTime().toMilliseconds(), ms);
            EXPECT_EQ (folder.getLastModificationTime().toMilliseconds(), ms);

            EXPECT_TRUE (file.existsAsFile());
            EXPECT_EQ (file.getSize(), (juce::int64) file.getFileName().length());
            EXPECT_TRUE (folder.isDirectory());
            EXPECT_EQ (file.loadFileAsString(), file.getFileName());

            EXPECT_EQ (namesIn (temporary.getFolder(), temporary.getFolder().findChildFiles (juce::File::findDirectories, false)),
                       std::set<juce::String> { "folder" });
            EXPECT_EQ (namesIn (folder, folder.findChildFiles (juce::File::findFiles, false)),
                       std::set<juce::String> { "file.txt" });
        }
    }
}

TEST (FileSystem, ReadsAndWritesPast4GiB)
{
    brenmark_test::TemporaryFolder temporary ("brenmark-files");
    const auto file = temporary.getFolder().getChildFile ("large.bin");

    // Past the end of a signed and of an unsigned 32-bit offset; written sparsely, the file
    // takes next to no disk space.
    constexpr juce::int64 past2GiB = 3LL << 30, past4GiB = 5LL << 30;

    {
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());

        for (const auto offset : { past2GiB, past4GiB })
        {
            ASSERT_TRUE (out.setPosition (offset));
            ASSERT_TRUE (out.write ("tail", 4));
        }
    }

    EXPECT_EQ (file.getSize(), past4GiB + 4);

    {
        // Opening an existing file appends at its end.
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        EXPECT_EQ (out.getPosition(), past4GiB + 4);
        ASSERT_TRUE (out.write ("more", 4));
    }

    juce::FileInputStream in (file);
    ASSERT_TRUE (in.openedOk());
    EXPECT_EQ (in.getTotalLength(), past4GiB + 8);

    for (const auto [offset, expected] : { std::pair { past2GiB, "tail" }, std::pair { past4GiB, "tailmore" } })
    {
        char text[9] = {};
        ASSERT_TRUE (in.setPosition (offset));
        EXPECT_EQ (in.read (text, (int) std::strlen (expected)), (int) std::strlen (expected));
        EXPECT_STREQ (text, expected);
    }

    // Mapped past 2 GiB only: qemu-i386 7 passes a 32-bit file offset on to the kernel.
    const juce::MemoryMappedFile mapped (file, { past2GiB, past2GiB + 4 }, juce::MemoryMappedFile::readOnly);
    ASSERT_NE (mapped.getData(), nullptr);
    EXPECT_EQ (std::string (static_cast<const char*> (mapped.getData()), 4), "tail");

    EXPECT_TRUE (file.deleteFile());
}
