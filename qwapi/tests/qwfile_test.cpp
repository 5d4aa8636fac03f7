#include "fixtures/container_builder.h"
#include "qwfile.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#endif

using namespace container_builder;

namespace {

Bytes const kTen = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};

}  // namespace

TEST(QWFile, SeekWhenceCountsFromTheStartTheCurrentPositionOrTheEnd)
{
    TempFolder folder;
    writeFile(folder / "ten", kTen);
    QWFile file;
    ASSERT_TRUE(file.open(qwPath(folder / "ten"), QWFile::kQWReadOnly));
    struct Step {
        int64_t offset;
        int whence;
        int64_t expected;
    };
    Step const steps[] = {{0, 3, 10}, {0, 1, 0}, {4, 1, 4}, {0, 2, 4}, {3, 2, 7}, {-2, 3, 8}, {-1, 7, 9}};
    for (Step const& s : steps) EXPECT_EQ(file.seek(s.offset, s.whence), s.expected) << s.offset << "/" << s.whence;
    char c = 0;
    EXPECT_EQ(file.read(&c, 1), 1);
    EXPECT_EQ(c, '9');
}

TEST(QWFile, AShortReadDoesNotStopTheNextAccess)
{
    TempFolder folder;
    writeFile(folder / "ten", kTen);
    QWFile file;
    ASSERT_TRUE(file.open(qwPath(folder / "ten"), QWFile::kQWReadOnly));
    char buffer[8] = {};
    ASSERT_EQ(file.seek(7, 1), 7);
    EXPECT_EQ(file.read(buffer, 8), 3);
    EXPECT_EQ(file.read(buffer, 1), 0);
    EXPECT_EQ(file.seek(2, 1), 2);
    EXPECT_EQ(file.read(buffer, 2), 2);
    EXPECT_EQ(std::string(buffer, 2), "23");
    EXPECT_EQ(file.seek(0, 2), 4);
}

TEST(QWFile, CallsInTheWrongModeDoNothing)
{
    TempFolder folder;
    writeFile(folder / "ten", kTen);
    QWFile reader;
    ASSERT_TRUE(reader.open(qwPath(folder / "ten"), QWFile::kQWReadOnly));
    EXPECT_FALSE(reader.write("x", 1));
    reader.close();
    EXPECT_EQ(readFile(folder / "ten"), kTen);

    QWFile writer;
    ASSERT_TRUE(writer.open(qwPath(folder / "ten"), QWFile::kQWWriteOnly));
    char c;
    EXPECT_EQ(writer.read(&c, 1), 0);
    EXPECT_EQ(writer.getOpenMode(), QWFile::kQWWriteOnly);
}

TEST(QWFile, OpenFailsForAMissingFileAndKeepsThePath)
{
    TempFolder folder;
    QWFile file;
    qwstring const path = qwPath(folder / "missing");
    EXPECT_FALSE(file.open(path, QWFile::kQWReadOnly));
    EXPECT_FALSE(file.isOpen());
    EXPECT_TRUE(file.getPath() == path);
    EXPECT_FALSE(file.open(qwPath(folder / "no-folder" / "x"), QWFile::kQWWriteOnly));
    EXPECT_FALSE(std::filesystem::exists(folder / "no-folder"));
}

TEST(QWFile, ANewFileReplacesTheOldOneOnlyAtClose)
{
    TempFolder folder;
    std::filesystem::path const path = folder / "data";
    writeFile(path, kTen);
    QWFile file;
    ASSERT_TRUE(file.open(qwPath(path), QWFile::kQWWriteOnly));
    EXPECT_TRUE(file.write("new", 3));
    EXPECT_EQ(file.seek(1, 1), 1);
    EXPECT_TRUE(file.write("E", 1));
    EXPECT_EQ(readFile(path), kTen);  // readers still see the old file
    EXPECT_TRUE(file.close());
    EXPECT_EQ(readFile(path), (Bytes{'n', 'E', 'w'}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), std::filesystem::directory_iterator()), 1);

    // Opening for writing and closing empties the file, as truncation would.
    ASSERT_TRUE(file.open(qwPath(path), QWFile::kQWWriteOnly));
    EXPECT_TRUE(file.close());
    EXPECT_TRUE(readFile(path).empty());
}

TEST(QWFile, DiscardKeepsTheOldFileAndLeavesNothingBehind)
{
    TempFolder folder;
    std::filesystem::path const path = folder / "data";
    writeFile(path, kTen);
    QWFile file;
    ASSERT_TRUE(file.open(qwPath(path), QWFile::kQWWriteOnly));
    EXPECT_TRUE(file.write("new", 3));
    file.discard();
    EXPECT_EQ(readFile(path), kTen);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), std::filesystem::directory_iterator()), 1);
}

TEST(QWFile, PathsOutsideAsciiWork)
{
    TempFolder folder;
    std::filesystem::path const sub = folder / "Wörterbücher ÆØÅ 辞書";
    std::filesystem::create_directories(sub);
    std::filesystem::path const path = sub / std::filesystem::u8path("ordbok-æøå.qwd");
    QWFile file;
    ASSERT_TRUE(file.open(qwPath(path), QWFile::kQWWriteOnly));
    EXPECT_TRUE(file.write("abc", 3));
    EXPECT_TRUE(file.close());
    ASSERT_TRUE(std::filesystem::exists(path));
    ASSERT_TRUE(file.open(qwPath(path), QWFile::kQWReadOnly));
    char buffer[3];
    EXPECT_EQ(file.read(buffer, 3), 3);
    EXPECT_EQ(std::string(buffer, 3), "abc");
}

#ifndef _WIN32
// A real failing write: the process may write no file longer than a few kilobytes.
TEST(QWFile, AFailedWriteKeepsTheOldFile)
{
    TempFolder folder;
    std::filesystem::path const path = folder / "data";
    writeFile(path, kTen);

    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    void (*savedHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

    Bytes const big = randomBytes(64 * 1024, 3);
    QWFile file;
    bool const opened = file.open(qwPath(path), QWFile::kQWWriteOnly);
    bool wroteAll = true;
    for (size_t at = 0; opened && at < big.size(); at += 1024) wroteAll = file.write(&big[at], 1024) && wroteAll;
    bool const closed = file.close();

    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);

    ASSERT_TRUE(opened);
    EXPECT_FALSE(wroteAll && closed);
    EXPECT_FALSE(closed);
    EXPECT_EQ(readFile(path), kTen);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), std::filesystem::directory_iterator()), 1);
}
#endif
